// Prefab files as the asset loader reads them, nested prefabs included: the input is split at
// lines holding only "---" into the files P0, P1 ... of an asset folder, which may nest one
// another (`"prefab": "P1"`), and P0 is loaded. Whatever they hold, loading ends with a tree
// within the depth and size limits, or with nothing (and a log line).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/run/Runtime.h"
#include "fuzz/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

struct Setup {
    ScratchFolder folder{"orbfuse-fuzz-prefab"};
    engine::Runtime runtime;
};

constexpr std::size_t kMaxFiles = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(setup.folder.path(), ec))
        fs::remove_all(entry.path(), ec);
    for (std::size_t i = 0; i < kMaxFiles; ++i) {
        std::size_t end = input.find("\n---\n");
        const std::string_view piece = input.substr(0, end);
        std::ofstream(setup.folder.path() / ("P" + std::to_string(i) + ".json"), std::ios::binary)
            .write(piece.data(), static_cast<std::streamsize>(piece.size()));
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 5);
    }

    auto& resources = setup.runtime.Get<engine::Resources>();
    resources.SetRoot(setup.folder.path());  // forgets what the last input loaded
    const engine::Prefab* prefab = resources.LoadPrefab("P0");
    if (!prefab || !prefab->root())
        return 0;
    if (prefab->objectCount() > engine::Prefab::kMaxObjects ||
        prefab->height() > engine::Prefab::kMaxDepth)
        std::abort();
    // The tree as built agrees with what the prefab says of it.
    std::size_t objects = 0;
    int height = 0;
    std::vector<std::pair<const engine::Transform*, int>> stack = {
        {prefab->root()->transform(), 1}};
    while (!stack.empty()) {
        const auto [t, depth] = stack.back();
        stack.pop_back();
        ++objects;
        height = std::max(height, depth);
        for (int i = 0; i < t->childCount(); ++i)
            stack.push_back({t->GetChild(i), depth + 1});
    }
    if (objects > prefab->objectCount() || height != prefab->height())
        std::abort();
    return 0;
}
