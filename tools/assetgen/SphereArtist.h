#pragma once

#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/assetgen/Image.h"

namespace assetgen {

class AssetWriter;
class Gallery;

// The numbered spheres: a texture per number for the 3D sphere (Textures/Sphere/<n>.png) and
// a shaded picture of it for the next-sphere display (Sprites/NexPhereImg/<n>.png).
//
// The texture is equirectangular: u runs once round the equator, v from the north pole (top)
// to the south pole, and the texture's centre is the point of the sphere that faces the
// viewer. The number is laid on as seen straight from the front (and again on the back), so it
// reads undistorted wherever the mesh maps u = 0.5 to the front.
class SphereArtist {
public:
    explicit SphereArtist(const nlohmann::json& description);

    void Run(AssetWriter& out, Gallery& gallery);

    // The sphere of a number as seen from the front, lit from the upper left, on transparency.
    Image Picture(int number, int size) const;
    Image DrawPicture(int number, int size) const;
    std::vector<int> numbers() const;

private:
    struct Style {
        int number;
        Color color;
        Color accent;
        Color ink;
        Color outline;
    };
    Image Decal(const Style& style) const;
    Image Texture(const Style& style) const;

    std::string font_;
    int textureWidth_;
    int textureHeight_;
    int pictureSize_;
    std::vector<int> next_;
    std::vector<Style> styles_;
    std::map<int, Image> glyphs_;
    std::map<int, Image> textures_;
    // Pictures already drawn, by number and size: the trays ask for the same ones many times.
    mutable std::mutex pictureMutex_;
    mutable std::map<std::pair<int, int>, std::shared_future<Image>> pictures_;
};

}  // namespace assetgen
