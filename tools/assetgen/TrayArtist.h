#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "tools/assetgen/Image.h"

namespace assetgen {

class AssetWriter;
class Gallery;
class SphereArtist;

// The tray skins: per skin a back panel (Textures/Skin/<id>/di.png), a frame material
// (kuang.png), a mostly clear glass front pane (mian.png), and a shop icon showing the whole
// tray in small (Sprites/Shop/skin_<id>.png). One skin's tray, with bigger spheres, is also the
// program's icon (Icon/orbfuse.png).
class TrayArtist {
public:
    explicit TrayArtist(const nlohmann::json& description);
    void Run(AssetWriter& out, Gallery& gallery, const SphereArtist& spheres);

private:
    struct Skin {
        int id;
        std::string name;
        Color top, bottom;
        std::string pattern;
        Color patternColor;
        Color frame;
        Color glass;
    };
    Image Back(const Skin& s) const;
    Image Frame(const Skin& s) const;
    Image Front(const Skin& s) const;
    // A sphere in an icon: its number, its centre as a share of the tray's window, its size.
    struct Ball {
        int number;
        float x, y, scale;
    };
    Image Icon(const Skin& s, const Image& back, const SphereArtist& spheres,
               std::span<const Ball> balls, int size) const;
    Image Preview(const Image& back, const Image& frame, const Image& front,
                  const SphereArtist& spheres) const;

    int backW_, backH_, frameW_, frameH_, frontW_, frontH_, iconSize_;
    int appIconSkin_, appIconSize_;
    std::vector<int> menuIconSizes_;
    std::vector<Skin> skins_;
};

}  // namespace assetgen
