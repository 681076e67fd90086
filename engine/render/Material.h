#pragma once

#include <string>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/assets/EnumNames.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Unique.h"

namespace engine {

class Texture2D;

enum class RenderMode { Opaque, Transparent };

template <>
struct EnumNames<RenderMode> {
    static constexpr std::pair<RenderMode, const char*> kNames[] = {
        {RenderMode::Opaque, "Opaque"}, {RenderMode::Transparent, "Transparent"}};
};

// How a surface looks: a colour multiplied with the main texture, drawn opaque or blended, lit
// by the scene's light or flat. A material loaded as a resource is shared by every renderer
// that names its path, so changing it (a new main texture for a skin) changes all of them; a
// renderer asked for its own material gets a private copy instead.
//
// Resource file "Materials/<name>.json":
//   {"color": [r, g, b, a], "mainTexture": "<texture path>", "renderMode": "Opaque",
//    "lit": true}
// every key optional. A main texture that cannot be loaded shows as the magenta placeholder.
class Material : public Asset {
public:
    Color color{1, 1, 1, 1};
    const Texture2D* mainTexture = nullptr;  // nullptr: the colour alone
    RenderMode renderMode = RenderMode::Opaque;
    bool lit = true;

    bool transparent() const { return renderMode == RenderMode::Transparent; }

    static constexpr const char* kExtensions[] = {".json"};
    static Unique<Material> LoadFile(const std::string& file);
    // Applies the JSON keys above; logs and skips bad ones. Texture paths go through Resources.
    void ApplyJson(const std::string& jsonText, const std::string& where);
};

}  // namespace engine
