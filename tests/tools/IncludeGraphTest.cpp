// The include lines of the source tree: the layers include only what lies below them, and the
// folders inside the engine and inside the game depend on each other one way, so that each can
// be read, built and changed without the ones above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = ORBFUSE_SOURCE_DIR;
const std::vector<std::string> kLayers = {"engine", "services", "platform", "game", "app"};

// One quoted include of a source file, both as paths from the source root.
struct Include {
    std::string from;
    std::string to;
};

// The file a quoted include names: from the source root when it starts with a layer's folder,
// else beside the including file. Null for a header of neither kind (a library's).
std::optional<std::string> Resolve(const fs::path& root, const std::string& from,
                                   const std::string& named) {
    const std::string first = named.substr(0, named.find('/'));
    if (std::find(kLayers.begin(), kLayers.end(), first) != kLayers.end())
        return named;
    const fs::path beside = fs::path(from).parent_path() / named;
    if (fs::exists(root / beside))
        return beside.lexically_normal().generic_string();
    return std::nullopt;
}

std::vector<Include> ReadIncludes(const fs::path& root) {
    static const std::regex kLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    for (const std::string& layer : kLayers) {
        if (!fs::exists(root / layer))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            const std::string from = entry.path().lexically_relative(root).generic_string();
            std::ifstream in(entry.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);) {
                if (std::regex_search(line, m, kLine)) {
                    if (auto to = Resolve(root, from, m[1].str()))
                        found.push_back({from, *to});
                }
            }
        }
    }
    return found;
}

// "game/play/PlayManager.cpp" -> "play" for the layer "game"; empty outside the layer.
std::string FolderIn(const std::string& layer, const std::string& path) {
    const std::string prefix = layer + "/";
    if (path.rfind(prefix, 0) != 0)
        return {};
    const std::string rest = path.substr(prefix.size());
    const auto slash = rest.find('/');
    return slash == std::string::npos ? std::string() : rest.substr(0, slash);
}

// Folder -> folder, with the includes that make each edge.
using FolderGraph = std::map<std::string, std::map<std::string, std::vector<Include>>>;

FolderGraph FoldersOf(const std::string& layer, const std::vector<Include>& includes) {
    FolderGraph graph;
    for (const Include& inc : includes) {
        const std::string from = FolderIn(layer, inc.from);
        const std::string to = FolderIn(layer, inc.to);
        if (!from.empty() && !to.empty() && from != to)
            graph[from][to].push_back(inc);
    }
    return graph;
}

// A cycle of the graph as the folders along it, the first repeated at the end; empty if none.
std::vector<std::string> FindCycle(const FolderGraph& graph) {
    enum class Mark { Unseen, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    auto visit = [&](auto&& self, const std::string& node) -> bool {
        marks[node] = Mark::OnPath;
        path.push_back(node);
        if (auto it = graph.find(node); it != graph.end()) {
            for (const auto& [next, unused] : it->second) {
                if (marks[next] == Mark::OnPath) {
                    cycle.assign(std::find(path.begin(), path.end(), next), path.end());
                    cycle.push_back(next);
                    return true;
                }
                if (marks[next] == Mark::Unseen && self(self, next))
                    return true;
            }
        }
        path.pop_back();
        marks[node] = Mark::Done;
        return false;
    };
    for (const auto& [node, unused] : graph) {
        if (marks[node] == Mark::Unseen && visit(visit, node))
            return cycle;
    }
    return {};
}

// The cycle path, then every include along it: what to cut to break it.
std::string Describe(const std::string& layer, const FolderGraph& graph,
                     const std::vector<std::string>& cycle) {
    std::string text = "the folders of " + layer + "/ form a cycle: ";
    for (std::size_t i = 0; i < cycle.size(); ++i)
        text += (i ? " -> " : "") + cycle[i];
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i) {
        text += "\n  " + cycle[i] + " -> " + cycle[i + 1] + ":";
        for (const Include& inc : graph.at(cycle[i]).at(cycle[i + 1]))
            text += "\n    " + inc.from + " includes " + inc.to;
    }
    return text;
}

std::string CycleIn(const std::string& layer, const std::vector<Include>& includes) {
    const FolderGraph graph = FoldersOf(layer, includes);
    const std::vector<std::string> cycle = FindCycle(graph);
    return cycle.empty() ? std::string() : Describe(layer, graph, cycle);
}

// Every include that reaches up or across the layers (app, at the top, may include them all).
std::string LayerBreaches(const std::vector<Include>& includes) {
    const std::map<std::string, std::set<std::string>> allowed = {
        {"engine", {"engine"}},
        {"services", {"services", "engine"}},
        {"platform", {"platform", "engine"}},
        {"game", {"game", "services", "engine"}},
    };
    std::string offending;
    for (const Include& inc : includes) {
        const std::string from = inc.from.substr(0, inc.from.find('/'));
        const std::string to = inc.to.substr(0, inc.to.find('/'));
        if (auto it = allowed.find(from); it != allowed.end() && !it->second.count(to))
            offending += "\n  " + inc.from + " includes " + inc.to;
    }
    return offending;
}

const std::vector<Include>& TreeIncludes() {
    static const std::vector<Include> includes = ReadIncludes(kSource);
    return includes;
}

TEST(IncludeGraphTest, TheSourceTreeIsRead) {
    // A path or pattern gone wrong would read nothing and let every rule below pass.
    const std::vector<Include>& includes = TreeIncludes();
    const auto from = [&](const char* file) {
        return std::count_if(includes.begin(), includes.end(),
                             [&](const Include& inc) { return inc.from == file; });
    };
    EXPECT_GT(from("game/main/GameManager.cpp"), 10);
    EXPECT_GT(from("engine/run/Runtime.cpp"), 0);
}

TEST(IncludeGraphTest, TheFoldersOfTheEngineAndOfTheGameFormNoCycle) {
    for (const char* layer : {"engine", "game"})
        EXPECT_EQ(CycleIn(layer, TreeIncludes()), "") << layer;
}

TEST(IncludeGraphTest, EachLayerIncludesOnlyItselfAndTheLayersBelowIt) {
    EXPECT_EQ(LayerBreaches(TreeIncludes()), "");
}

// The check itself, on a small tree: a cycle closed by a same-folder include, a one-way chain.
class IncludeGraphFixtureTest : public ::testing::Test {
protected:
    void Write(const std::string& file, const std::vector<std::string>& includes) {
        fs::create_directories((dir_.path() / file).parent_path());
        std::ofstream out(dir_.path() / file);
        for (const std::string& inc : includes)
            out << "#include \"" << inc << "\"\n";
        out << "#include <vector>\n#include \"nlohmann/json.hpp\"\n";
    }
    std::vector<Include> Read() const { return ReadIncludes(dir_.path()); }

    testsupport::TempDir dir_;
};

TEST_F(IncludeGraphFixtureTest, ACycleIsNamedWithTheFilesAlongIt) {
    Write("game/a/A.cpp", {"game/a/A.h", "game/b/B.h"});
    Write("game/a/A.h", {});
    Write("game/b/B.h", {"BHelper.h"});
    Write("game/b/BHelper.h", {"game/c/C.h"});
    Write("game/c/C.h", {"game/a/A.h"});
    EXPECT_EQ(CycleIn("game", Read()),
              "the folders of game/ form a cycle: a -> b -> c -> a"
              "\n  a -> b:\n    game/a/A.cpp includes game/b/B.h"
              "\n  b -> c:\n    game/b/BHelper.h includes game/c/C.h"
              "\n  c -> a:\n    game/c/C.h includes game/a/A.h");
}

TEST_F(IncludeGraphFixtureTest, FoldersThatDependOneWayPass) {
    Write("game/a/A.cpp", {"game/b/B.h", "game/c/C.h"});
    Write("game/b/B.h", {"game/c/C.h", "engine/core/Event.h"});
    Write("game/c/C.h", {"C2.h"});
    Write("game/c/C2.h", {});
    EXPECT_EQ(CycleIn("game", Read()), "");
}

TEST_F(IncludeGraphFixtureTest, AnIncludeUpTheLayersIsNamed) {
    Write("engine/core/Log.cpp", {"engine/core/Log.h", "game/a/A.h"});
    Write("engine/core/Log.h", {});
    Write("game/a/A.h", {"engine/core/Log.h", "services/ads/Ad.h", "platform/sdl/Window.h"});
    Write("app/main.cpp", {"platform/sdl/Window.h", "game/a/A.h"});
    EXPECT_EQ(LayerBreaches(Read()),
              "\n  engine/core/Log.cpp includes game/a/A.h"
              "\n  game/a/A.h includes platform/sdl/Window.h");
}

}  // namespace
