#pragma once

#include <string>

#include "engine/core/Unique.h"

namespace engine {

// Base of everything Resources loads and keeps: textures, clips, text. The path is the resource
// path it was loaded by (no extension).
class Asset {
public:
    virtual ~Asset() = default;
    // Once it is in Resources' cache, loaded for whatever draws or plays it.
    virtual void OnCached() {}
    std::string name;
    std::string path;
};

// Text resource (tables, terms, JSON, csv).
class TextAsset : public Asset {
public:
    std::string text;
    // A text asset is any of these; the first that exists wins.
    static constexpr const char* kExtensions[] = {".csv", ".txt", ".json", ".bytes", ""};
    static Unique<TextAsset> LoadFile(const std::string& file);
};

}  // namespace engine
