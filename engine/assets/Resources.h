#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Unique.h"

namespace engine {

class Runtime;

// Loads authored content by resource path (no extension) from the asset root and keeps it for
// the life of the runtime. A resource type T derives from Asset and provides
//   static constexpr const char* kExtensions[]   the file extensions it loads from, in order
//   static Unique<T> LoadFile(const std::string& file)   (or taking a path made from it)
// and may provide LoadResource with the same signature, loading only what the cached asset needs
// up front (a texture: its size, the pixels waiting in the file until first drawn).
// Resource paths never leave the asset root: absolute paths, ".." and links out are refused.
class Resources {
public:
    explicit Resources(Runtime& runtime);
    static Resources& Instance();

    // Paths are plain strings here, so that the many units that load assets do not read
    // <filesystem>; the unit behind this class does the path work.
    void SetRoot(const std::string& root);
    const std::string& root() const { return root_; }
    // The root used when none is given: ORBFUSE_ASSETS, else the first folder holding the
    // game's assets among assets/ and share/orbfuse/assets in the executable's folder and those
    // above it, else assets/ in the working folder. None when there is no such folder.
    static std::optional<std::string> FindDefaultRoot();
    // FindDefaultRoot, or assets/ in the working folder when there is none.
    static std::string DefaultRoot();

    // The file for a resource path with one of the extensions, or nullopt.
    std::optional<std::string> Resolve(std::string_view path,
                                       std::span<const char* const> extensions) const;
    bool IsConfined(std::string_view path) const;

    template <class T>
    T* Load(std::string_view path) {
        if constexpr (std::is_same_v<T, GameObject>) {
            Prefab* p = LoadPrefab(path);
            return p ? p->root() : nullptr;
        } else {
            const Key key{std::type_index(typeid(T)), std::string(path)};
            if (auto it = cache_.find(key); it != cache_.end())
                return static_cast<T*>(it->second.get());
            Unique<T> asset;
            if (auto file = Resolve(path, T::kExtensions)) {
                if constexpr (requires { T::LoadResource(*file); })
                    asset = T::LoadResource(*file);
                else
                    asset = T::LoadFile(*file);
                if (!asset)
                    LogFailure(path, "could not be decoded");
            } else {
                LogFailure(path, "not found");
            }
            if (asset) {
                asset->path = std::string(path);
                asset->name = NameOf(path);
                asset->OnCached();
            }
            T* raw = asset.get();
            cache_[key] = std::move(asset);  // a failure is remembered too, so it logs once
            return raw;
        }
    }

    // Every resource of type T under a folder (recursively), ordered by path.
    template <class T>
    std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        const char* const* exts;
        std::size_t extCount;
        if constexpr (std::is_same_v<T, GameObject>) {
            exts = kPrefabExtensions;
            extCount = 1;
        } else {
            exts = T::kExtensions;
            extCount = std::size(T::kExtensions);
        }
        for (const std::string& p : ListFolder(folder, std::span(exts, extCount)))
            if (T* t = Load<T>(p))
                out.push_back(t);
        return out;
    }

    Prefab* LoadPrefab(std::string_view path);
    TextAsset* LoadText(std::string_view path) { return Load<TextAsset>(path); }
    // Nothing to do: assets stay cached for the run, as loaded objects keep pointers to them;
    // art that only one owner shows goes through Unload instead.
    void UnloadUnusedAssets() {}
    // Destroys a cached asset, so that the next Load of its path reads the file again. For art
    // whose only user lets go of it (the tray's last skin); the caller answers for nothing else
    // still pointing at it. An asset this cache does not hold (or no longer) is left alone.
    void Unload(const Asset* asset);
    // Whether a T is loaded under path (a failure remembered counts as not loaded).
    template <class T>
    bool IsLoaded(std::string_view path) const {
        const auto it = cache_.find(Key{std::type_index(typeid(T)), std::string(path)});
        return it != cache_.end() && it->second;
    }

    static constexpr const char* kPrefabExtensions[] = {".json"};
    // A text asset (a table, the terms, a prefab) larger than this is refused: the largest
    // authored one is tens of kilobytes, and a prefab's parse costs many times its size.
    static constexpr std::size_t kMaxTextBytes = std::size_t(2) << 20;

private:
    using Key = std::pair<std::type_index, std::string>;
    std::vector<std::string> ListFolder(std::string_view folder,
                                        std::span<const char* const> extensions) const;
    void LogFailure(std::string_view path, std::string_view what);
    static std::string NameOf(std::string_view path);

    Runtime& runtime_;
    std::string root_;
    std::string canonicalRoot_;
    std::map<Key, Unique<Asset>> cache_;
    std::map<std::string, Unique<Prefab>, std::less<>> prefabs_;
    std::vector<std::string> loadingPrefabs_;  // guards against a prefab that nests itself
};

}  // namespace engine
