#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/Image.h"

namespace assetgen {

class AssetWriter;
class Gallery;

// Interface sprites (Sprites/UI/<name>.png, with <name>.sprite.json giving pivot and
// nine-slice border where the description has them), prop icons (Sprites/Prop/<name>.png)
// and effect textures (Textures/Effect/<name>.png), each drawn by its kind.
class InterfaceArtist {
public:
    explicit InterfaceArtist(const nlohmann::json& description);
    void Run(AssetWriter& out, Gallery& gallery);

    // The kinds this artist can draw.
    static const std::vector<std::string>& Kinds();

private:
    struct Piece {
        std::string folder;
        std::string section;
        std::string name;
        std::string kind;
        int width, height;
        Color color;
        Color accent;
        std::optional<std::array<float, 2>> pivot;
        std::optional<std::array<int, 4>> border;
        bool slashed = false;  // struck through: the switched-off form of an icon
    };
    Image Draw(const Piece& p) const;

    std::vector<Piece> pieces_;
};

}  // namespace assetgen
