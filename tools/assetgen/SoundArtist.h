#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen {

class AssetWriter;
class Gallery;
class Synth;

// The game's sounds (Music/<name>.ogg), synthesised from the notes and numbers in the
// description: a soft drop, a fusion pop, a level-up jingle, a click and a calm background
// loop that repeats without a seam.
class SoundArtist {
public:
    explicit SoundArtist(const nlohmann::json& description);
    void Run(AssetWriter& out, Gallery& gallery);

private:
    struct Made {
        std::vector<float> samples;
        int channels;
    };
    Made Render(const nlohmann::json& sound) const;
    void Loop(Synth& synth, const nlohmann::json& s) const;

    int rate_;
    nlohmann::json sounds_;
};

}  // namespace assetgen
