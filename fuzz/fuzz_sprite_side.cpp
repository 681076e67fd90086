// The side file beside a sprite's picture (<name>.sprite.json): whatever it holds, the sprite
// loads, its rectangle inside the picture, its borders inside the rectangle, its pivot a pair of
// numbers and its pixels per unit above zero.
#include <png.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/core/Unique.h"
#include "engine/render/Sprite.h"
#include "engine/run/Runtime.h"
#include "fuzz/ScratchFolder.h"

namespace {

constexpr int kSide = 16;

struct Setup {
    ScratchFolder folder{"orbfuse-fuzz-sprite"};
    engine::Runtime runtime;
    Setup() {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kSide;
        image.height = kSide;
        image.format = PNG_FORMAT_RGBA;
        unsigned char pixels[kSide * kSide * 4] = {};
        if (!png_image_write_to_file(&image, (folder.path() / "S.png").c_str(), 0, pixels, 0,
                                     nullptr))
            std::abort();
    }
};

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    std::ofstream(setup.folder.path() / "S.sprite.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const engine::Unique<engine::Sprite> sprite =
        engine::Sprite::LoadFile(setup.folder.path() / "S.png");
    if (!sprite)
        std::abort();
    const engine::Rect& r = sprite->rect;
    if (!(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= kSide &&
          r.y + r.height <= kSide))
        std::abort();
    const engine::Vector4& b = sprite->border;
    if (!(b.x >= 0 && b.y >= 0 && b.z >= 0 && b.w >= 0 && b.x + b.z <= r.width &&
          b.y + b.w <= r.height))
        std::abort();
    if (!Finite(sprite->pivot.x) || !Finite(sprite->pivot.y) || !(sprite->pixelsPerUnit > 0) ||
        !Finite(sprite->pixelsPerUnit))
        std::abort();
    return 0;
}
