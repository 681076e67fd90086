/*
 * Copies the drawn frame out of GL into an RGBA image, then serves it as single pixels or as a PNG
 * file. GL counts rows from the bottom and the image from the top, so ReadBack turns the rows over
 * and At converts the coordinate back.
 */
#include "platform/sdl/FrameCapture.h"

#include <SDL.h>
#include <SDL_image.h>
#include "platform/sdl/GlApi.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace platform {

FrameCapture FrameCapture::ReadBack(int width, int height) {
    FrameCapture c;
    if (width <= 0 || height <= 0)
        return c;
    c.width = width;
    c.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomFirst(row * height);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    c.rgba.resize(row * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&c.rgba[row * y], &bottomFirst[row * (height - 1 - y)], row);
    // What blending left in the window's alpha means nothing once the frame is shown.
    for (std::size_t i = 3; i < c.rgba.size(); i += 4)
        c.rgba[i] = 255;
    return c;
}

engine::Color FrameCapture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return engine::Color(0);
    // In a 4 by 3 frame, pixel (1, 0) is in the last stored row: (2 * 4 + 1) * 4 = byte 36.
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return engine::Color(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

bool FrameCapture::SavePng(const std::string& file, std::string& error) const {
    if (empty()) {
        error = "nothing was captured";
        return false;
    }
    // With an error code the call does not throw. If the folder cannot be made, opening the file
    // fails below and that is reported.
    std::error_code ec;
    if (const std::filesystem::path path(file); path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    // The surface borrows the pixels instead of copying them, so it must not outlive this capture.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    // Closed here, not by the saver, so that a write the disk refused on the last flush is seen.
    SDL_RWops* out = SDL_RWFromFile(file.c_str(), "wb");
    bool ok = out && IMG_SavePNG_RW(surface, out, 0) == 0;
    if (out && SDL_RWclose(out) != 0)
        ok = false;
    // SDL_image shares SDL's error text, so this covers a failed open, write or close. It is read
    // before the surface is freed.
    if (!ok)
        error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace platform
