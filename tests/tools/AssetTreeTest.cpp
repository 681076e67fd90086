// The generated art and sound in the build's asset tree: every path the game and the other
// engine parts load exists, with the agreed size, and the pictures look like what they are.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/support/EngineTest.h"
#include "tools/assetgen/PngFile.h"

namespace {

namespace fs = std::filesystem;
using assetgen::Image;
using assetgen::PngFile;

// Root of the asset tree under test; the paths below are relative to it.
const fs::path kBuiltTree = ORBFUSE_TEST_ASSETS;

// Sizes are in pixels and must match exactly.
struct Expected {
    std::string path;
    int width, height;
};

// The one list of pictures that must exist. The size test walks this list and not the folders, so
// a picture added to the tree is checked only once it is entered here.
std::vector<Expected> ExpectedPictures() {
    std::vector<Expected> e;
    // Doubling from 2 to 4096 gives twelve sphere textures.
    for (int n = 2; n <= 4096; n *= 2)
        e.push_back({"Textures/Sphere/" + std::to_string(n) + ".png", 512, 256});
    for (int n : {2, 4, 8, 16})
        e.push_back({"Sprites/NexPhereImg/" + std::to_string(n) + ".png", 128, 128});
    // Each of the eight skins, 0 to 7, needs three textures in its own folder and one shop
    // picture.
    for (int id = 0; id < 8; ++id) {
        const std::string dir = "Textures/Skin/" + std::to_string(id) + "/";
        e.push_back({dir + "di.png", 512, 704});
        e.push_back({dir + "kuang.png", 256, 256});
        e.push_back({dir + "mian.png", 512, 704});
        e.push_back({"Sprites/Shop/skin_" + std::to_string(id) + ".png", 256, 256});
    }
    e.push_back({"Sprites/Prop/bomb.png", 256, 256});
    e.push_back({"Sprites/Prop/needle.png", 256, 256});
    for (const char* b : {"button_green", "button_yellow", "button_blue", "button_red",
                          "button_purple", "button_gray"})
        e.push_back({std::string("Sprites/UI/") + b + ".png", 256, 112});
    for (const char* p : {"panel", "panel_blue", "select"})
        e.push_back({std::string("Sprites/UI/") + p + ".png", 256, 256});
    e.push_back({"Sprites/UI/levelbar_bg.png", 256, 48});
    e.push_back({"Sprites/UI/levelbar_fill.png", 256, 48});
    for (const char* i : {"coin", "star", "star_empty", "close", "lock", "video", "restart",
                          "settings", "shop", "music", "sound", "vibrate", "circle"})
        e.push_back({std::string("Sprites/UI/") + i + ".png", 128, 128});
    e.push_back({"Sprites/UI/toggle_on.png", 128, 64});
    e.push_back({"Sprites/UI/toggle_off.png", 128, 64});
    e.push_back({"Sprites/UI/halo.png", 512, 512});
    e.push_back({"Sprites/UI/white.png", 8, 8});
    e.push_back({"Icon/orbfuse.png", 256, 256});
    // The size appears in the folder name and is also the expected width and height: 48 gives
    // Icon/hicolor/48x48/apps/orbfuse.png at 48 x 48.
    for (int n : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string size = std::to_string(n);
        e.push_back({"Icon/hicolor/" + size + "x" + size + "/apps/orbfuse.png", n, n});
    }
    e.push_back({"Textures/Effect/particle.png", 64, 64});
    e.push_back({"Textures/Effect/sparkle.png", 64, 64});
    e.push_back({"Textures/Effect/ring.png", 128, 128});
    return e;
}

// An unreadable picture is recorded as a failure and replaced by a 1 x 1 image, so callers need no
// null check and the test goes on to its other pictures.
Image Load(const std::string& path) {
    auto img = PngFile::Read(kBuiltTree / path);
    if (!img)
        ADD_FAILURE() << "cannot read " << path;
    return img.value_or(Image(1, 1));
}

// The right and bottom edges are exclusive, so a whole picture is 0, 0, width, height. The
// rectangle must lie inside the picture and hold at least one pixel, as its area is the divisor.
float MeanAlpha(const Image& img, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            sum += img.at(x, y).a;
    return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
}

// Spread of brightness in a window around a pixel.
float LumaRange(const Image& img, int cx, int cy) {
    // The two start at opposite ends so that the first pixel replaces both. For a 512 x 256
    // picture the window reaches 21 columns and 25 rows to each side of the centre, 43 x 51
    // pixels. Nothing clips it, so the centre must be at least that far from the edges.
    float lo = 1, hi = 0;
    for (int y = cy - img.height() / 10; y <= cy + img.height() / 10; ++y)
        for (int x = cx - img.width() / 24; x <= cx + img.width() / 24; ++x) {
            const float l = assetgen::Luma(img.at(x, y));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    return hi - lo;
}

TEST(AssetTree, EveryPictureExistsWithItsSize) {
    for (const Expected& e : ExpectedPictures()) {
        SCOPED_TRACE(e.path);
        // A missing file ends the test here, while a wrong size is only noted and the walk
        // continues.
        ASSERT_TRUE(fs::is_regular_file(kBuiltTree / e.path));
        const Image img = Load(e.path);
        EXPECT_EQ(img.width(), e.width);
        EXPECT_EQ(img.height(), e.height);
    }
}

TEST(AssetTree, NineSliceSidecarsFitTheirSprites) {
    // Counted so that a folder without sidecars cannot pass. The minimum of 11 equals six buttons,
    // two panels, the selection frame and the two level bar pictures.
    int sliced = 0;
    for (const auto& entry : fs::directory_iterator(kBuiltTree / "Sprites/UI")) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".sprite.json"))
            continue;
        SCOPED_TRACE(file);
        // The sidecar's name leads to its picture: panel.sprite.json belongs to panel.png.
        const std::string png =
            file.substr(0, file.size() - std::string(".sprite.json").size()) + ".png";
        const Image img = Load("Sprites/UI/" + png);
        std::ifstream in(entry.path());
        // With exceptions turned off, text that is not JSON gives a discarded value, which the
        // next check reports as a failure.
        const auto j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(j.is_object());
        ASSERT_EQ(j.at("pivot").size(), 2u);
        const auto& b = j.at("border");
        ASSERT_EQ(b.size(), 4u);
        // Entries 0 and 2 are the borders across the width, 1 and 3 those across the height.
        // Opposite borders may meet but not overlap: on a sprite 112 high, 1 and 3 may add up to
        // 112 at most.
        EXPECT_LE(b[0].get<int>() + b[2].get<int>(), img.width());
        EXPECT_LE(b[1].get<int>() + b[3].get<int>(), img.height());
        ++sliced;
    }
    // Buttons, panels, the level bar and the selection frame stretch without distorting.
    EXPECT_GE(sliced, 11);
    // The count does not tell which sprites have a sidecar, so two are asked for by name.
    EXPECT_TRUE(fs::exists(kBuiltTree / "Sprites/UI/button_green.sprite.json"));
    EXPECT_TRUE(fs::exists(kBuiltTree / "Sprites/UI/panel.sprite.json"));
}

TEST(AssetTree, SpheresAreOpaqueAndEachNumberHasItsOwnColour) {
    // Filled in number order, so index i stands for the number 2 << i: 0 is 2 and 11 is 4096.
    std::vector<assetgen::Color> means;
    for (int n = 2; n <= 4096; n *= 2) {
        const Image img = Load("Textures/Sphere/" + std::to_string(n) + ".png");
        EXPECT_FLOAT_EQ(MeanAlpha(img, 0, 0, img.width(), img.height()), 1.0f) << n;
        assetgen::Color m{};
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                m.r += img.at(x, y).r;
                m.g += img.at(x, y).g;
                m.b += img.at(x, y).b;
            }
        // Turns the three channel sums into means over the whole picture.
        const float k = 1.0f / (img.width() * img.height());
        means.push_back({m.r * k, m.g * k, m.b * k, 1});
        // The number sits at the front (the texture's centre), light ink with a dark outline,
        // while the sides of the ball are plain.
        EXPECT_GT(LumaRange(img, img.width() / 2, img.height() / 2), 0.4f)
            << n << ": no number at the front";
        // On a texture 512 wide this window covers columns 107 to 149, well to the left of the
        // number at column 256.
        EXPECT_LT(LumaRange(img, img.width() / 4, img.height() / 2), 0.2f)
            << n << ": the side is not plain";
    }
    for (std::size_t i = 0; i < means.size(); ++i)
        for (std::size_t j = i + 1; j < means.size(); ++j) {
            // The distance is the sum of the three channel differences, so small shifts add up:
            // 0.03 in each channel makes 0.09 and passes. Each pair is compared once.
            const float d = std::abs(means[i].r - means[j].r) + std::abs(means[i].g - means[j].g) +
                            std::abs(means[i].b - means[j].b);
            EXPECT_GT(d, 0.08f) << "spheres " << (2 << i) << " and " << (2 << j) << " look alike";
        }
}

TEST(AssetTree, TrayFrontIsMostlyClearGlassAndTheBackIsSolid) {
    for (int id = 0; id < 8; ++id) {
        SCOPED_TRACE(id);
        const Image front = Load("Textures/Skin/" + std::to_string(id) + "/mian.png");
        const int w = front.width(), h = front.height();
        // The middle half in each direction: on a 512 x 704 front, columns 128 to 383 and rows 176
        // to 527.
        EXPECT_LT(MeanAlpha(front, w / 4, h / 4, 3 * w / 4, 3 * h / 4), 0.2f)
            << "the middle must show the spheres";
        // Samples the second column from the left at half height, which must be less transparent
        // than the middle on average.
        EXPECT_GT(front.at(1, h / 2).a, MeanAlpha(front, w / 4, h / 4, 3 * w / 4, 3 * h / 4))
            << "glass edges catch the light";
        const Image back = Load("Textures/Skin/" + std::to_string(id) + "/di.png");
        EXPECT_FLOAT_EQ(MeanAlpha(back, 0, 0, back.width(), back.height()), 1.0f);
    }
}

TEST(AssetTree, SoundsDecodeWithTheirLengths) {
    // Shortest and longest accepted length of each sound, both ends included.
    const struct {
        const char* name;
        double minSeconds, maxSeconds;
    } sounds[] = {{"Bgm", 20, 120},     {"Down", 0.05, 1.5}, {"Drop", 0.05, 1.5},
                  {"Fuse", 0.05, 1.5},  {"LevelUp", 0.5, 4}, {"Click", 0.01, 0.5},
                  {"Refuse", 0.05, 0.5}};
    // SDL picks its audio driver when audio is opened, so this has to come before the mixer opens.
    // The dummy driver needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // This test has no engine fixture, so it brings its own log for the mixer.
    engine::Log log;
    platform::SdlAudio mixer(log);
    ASSERT_TRUE(mixer.open()) << SDL_GetError();
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.name);
        const fs::path file = kBuiltTree / "Music" / (std::string(s.name) + ".ogg");
        auto info = engine::AudioFileInfo::Read(file);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->format, engine::AudioFileInfo::Format::OggVorbis);
        EXPECT_GE(info->seconds(), s.minSeconds);
        EXPECT_LE(info->seconds(), s.maxSeconds);
        // And the real mixer agrees.
        engine::AudioClip clip;
        // The length read from the file's information and the length of the decoded clip come by
        // different routes and must agree within 10 ms.
        ASSERT_TRUE(mixer.Decode(file, clip));
        EXPECT_NEAR(clip.length, info->seconds(), 0.01);
    }
}

// Loading through Resources needs the asset root that the engine fixture sets; the tests above
// open the files by path instead.
class AssetTreeResources : public testsupport::EngineTest {};

TEST_F(AssetTreeResources, TheMusicFolderLoadsByName) {
    std::vector<std::string> names;
    for (engine::AudioClip* c : engine::Resources::Instance().LoadAll<engine::AudioClip>("Music"))
        names.push_back(c->name);
    // Checks the order as well as the names, which carry no file extension. Another clip in the
    // folder would also fail here, so a new sound has to be added to this list in its alphabetical
    // place.
    EXPECT_EQ(names, (std::vector<std::string>{"Bgm", "Click", "Down", "Drop", "Fuse", "LevelUp",
                                               "Refuse"}));
}

}  // namespace
