#include "engine/assets/Resources.h"

#include <unistd.h>
#include <fstream>
#include <sstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/run/Runtime.h"

namespace fs = std::filesystem;

namespace engine {

std::unique_ptr<TextAsset> TextAsset::LoadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return nullptr;
    std::ostringstream ss;
    ss << in.rdbuf();
    auto asset = std::make_unique<TextAsset>();
    asset->text = ss.str();
    return asset;
}

Resources::Resources(Runtime& runtime) : runtime_(runtime) {
    ComponentRegistry::Global().ReportProblems(runtime.log());
    SetRoot(DefaultRoot());
}

Resources& Resources::Instance() {
    return Runtime::Current().Get<Resources>();
}

fs::path Resources::DefaultRoot() {
    if (const char* env = std::getenv("ORBFUSE_ASSETS"); env && *env)
        return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "assets" / "DataTables", ec))
                return dir / "assets";
            if (dir == dir.root_path())
                break;
        }
    }
    return fs::current_path(ec) / "assets";
}

void Resources::SetRoot(const fs::path& root) {
    root_ = root;
    std::error_code ec;
    canonicalRoot_ = fs::weakly_canonical(root, ec);
    if (ec)
        canonicalRoot_ = root;
    cache_.clear();
    prefabs_.clear();
}

bool Resources::IsConfined(std::string_view path) const {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    for (const auto& part : fs::path(path))
        if (part == "..")
            return false;
    return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view path,
                                           std::span<const char* const> extensions) const {
    if (!IsConfined(path)) {
        runtime_.log().Write(LogLevel::Error, "resource path refused (outside the asset root): " +
                                                  std::string(path));
        return std::nullopt;
    }
    std::error_code ec;
    for (const char* ext : extensions) {
        fs::path candidate = root_ / (std::string(path) + ext);
        if (!fs::is_regular_file(candidate, ec))
            continue;
        // A link inside the tree must not lead out of it.
        const fs::path real = fs::canonical(candidate, ec);
        if (ec)
            continue;
        auto rel = real.lexically_relative(canonicalRoot_);
        if (rel.empty() || *rel.begin() == "..") {
            runtime_.log().Write(
                LogLevel::Error,
                "resource path refused (leads outside the asset root): " + std::string(path));
            return std::nullopt;
        }
        return candidate;
    }
    return std::nullopt;
}

std::vector<std::string> Resources::ListFolder(std::string_view folder,
                                               std::span<const char* const> extensions) const {
    std::vector<std::string> out;
    if (!folder.empty() && !IsConfined(folder)) {
        runtime_.log().Write(LogLevel::Error, "resource folder refused (outside the asset root): " +
                                                  std::string(folder));
        return out;
    }
    const fs::path dir = root_ / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        runtime_.log().Write(LogLevel::Warning,
                             "resource folder not found: " + std::string(folder));
        return out;
    }
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string ext = it->path().extension().string();
        bool matches = false;
        for (const char* e : extensions)
            matches |= (ext == e && *e);
        if (!matches)
            continue;
        fs::path rel = it->path().lexically_relative(root_);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void Resources::LogFailure(std::string_view path, std::string_view what) {
    runtime_.log().Write(LogLevel::Warning,
                         "resource " + std::string(what) + ": " + std::string(path));
}

std::string Resources::NameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

Prefab* Resources::LoadPrefab(std::string_view path) {
    if (auto it = prefabs_.find(path); it != prefabs_.end())
        return it->second.get();
    const std::string key(path);
    if (std::find(loadingPrefabs_.begin(), loadingPrefabs_.end(), key) != loadingPrefabs_.end()) {
        runtime_.log().Write(LogLevel::Error, "prefab " + key + ": nests itself, refused");
        return nullptr;
    }
    std::unique_ptr<Prefab> prefab;
    if (auto file = Resolve(path, kPrefabExtensions)) {
        auto text = TextAsset::LoadFile(*file);
        nlohmann::json json = text ? nlohmann::json::parse(text->text, nullptr, false)
                                   : nlohmann::json(nlohmann::json::value_t::discarded);
        if (json.is_discarded() || !json.is_object()) {
            runtime_.log().Write(LogLevel::Error, "prefab " + key + ": malformed JSON, not loaded");
        } else {
            loadingPrefabs_.push_back(key);
            prefab = Prefab::FromJson(json, key, *this);
            loadingPrefabs_.pop_back();
            prefab->path = key;
            prefab->name = NameOf(path);
        }
    } else {
        LogFailure(path, "not found");
    }
    Prefab* raw = prefab.get();
    prefabs_[key] = std::move(prefab);
    return raw;
}

}  // namespace engine
