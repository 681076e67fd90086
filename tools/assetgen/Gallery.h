#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/Image.h"

namespace assetgen {

// A contact sheet of everything generated, so the art can be judged at a glance.
class Gallery {
public:
    // Shows an image at the given height under a section heading; transparent parts over a
    // checkerboard unless a backdrop colour is given.
    void Add(const std::string& section, const std::string& label, const Image& image, int height,
             std::optional<Color> backdrop = std::nullopt);
    // Shows a sound as its waveform.
    void AddSound(const std::string& label, const std::vector<float>& mono, int rate);

    void Write(const std::filesystem::path& file) const;

private:
    struct Item {
        std::string section;
        std::string label;
        Image image;
        int height;
        std::optional<Color> backdrop;
    };
    std::vector<Item> items_;
};

}  // namespace assetgen
