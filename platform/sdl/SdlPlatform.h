#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Function.h"
#include "engine/core/Unique.h"
#include "platform/sdl/FrameCapture.h"
#include "platform/sdl/FramePacer.h"

struct SDL_Window;
union SDL_Event;
typedef void* SDL_GLContext;

namespace engine {
class Runtime;
}

namespace platform {

class GlPainter2D;
class GlSceneRenderer;
class GlTextureCache;
class GlyphAtlas;
class SdlKeyInput;
class SdlTouchInput;
class X11ErrorGuard;

// Runs the frame loop in a window: a resizable portrait window with an OpenGL 3.3 core context,
// the 3D scene drawn by the engine's cameras, the 2D painter over it, frame pacing to the frame
// rate the game asks for, window close as quit, and minimising or losing focus as application
// pause. Installs the draw backend and the 2D painter in the runtime for as long as it lives,
// so it must go before the runtime does.
class SdlPlatform {
public:
    struct Options {
        // Window size in points; 0 x 0 chooses one (see WindowPlacement). Any size is reduced
        // to fit the display.
        int width = 540;
        int height = 960;
        // Opens where the player left the window last time and keeps its size and place in the
        // preferences as it moves.
        bool rememberPlace = false;
        bool hidden = false;
        // Sleep to the runtime's target frame rate; tests and benchmarks run flat out.
        bool paceFrames = true;
        // Above zero: this much game time per frame instead of the wall clock, and the real time
        // the game reads follows it too (repeatable tests and screenshots).
        double fixedFrameSeconds = 0;
        // Multisampling: off by default, since on a software renderer (Mesa's, under Xvfb) 4x
        // costs some 30 MB, a fifth of the window's memory budget.
        int msaaSamples = 0;
        // Installs SDL_mixer sound unless the runtime already has an audio backend.
        bool audio = true;
        // Saves the window as PNG after this many frames, then goes on.
        std::string screenshotFile;
        std::int64_t screenshotFrame = 120;
    };

    // nullptr when no window can be opened (no display, no OpenGL 3.3); error says why.
    static engine::Unique<SdlPlatform> Create(engine::Runtime& runtime, const Options& options,
                                              std::string& error);
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform();

    // Runs frames until the runtime asks to quit (window closed) or maxFrames have run
    // (negative: no limit), then delivers the quit notification. Returns the frames run.
    std::int64_t Run(std::int64_t maxFrames);
#ifdef __EMSCRIPTEN__
    // The browser's Run: the frames run between the page's turns and the call does not return;
    // afterwards done gets the frames run, and its result is the program's exit status, given
    // once the saves have reached the browser's storage.
    [[noreturn]] void RunThen(std::int64_t maxFrames, engine::Function<int(std::int64_t)> done);
#endif
    // Handles pending window events and runs and shows one frame; while the window is hidden
    // or minimised, a frame every kHiddenFrameSeconds, not shown. Returns whether a frame ran.
    bool Step();
    static constexpr double kHiddenFrameSeconds = 0.1;

    // Keeps the pixels of the next frame that runs, read just before it is shown.
    void CaptureNextFrame() { captureNext_ = true; }
    const FrameCapture& lastCapture() const { return capture_; }

    std::int64_t frames() const { return frames_; }
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    SDL_Window* window() const { return window_; }
    bool coversChinese() const;

    // The window's icon in the asset tree, the picture the desktop menu shows.
    static constexpr const char* kIconPath = "Icon/orbfuse.png";

    // Called after every frame with the number of frames run so far.
    engine::Function<void(std::int64_t)> afterFrame;

private:
    SdlPlatform(engine::Runtime& runtime, const Options& options);
    bool Open(std::string& error);
    void PumpEvents();
    void Dispatch(const SDL_Event& e);
    void HandleWindowEvent(const SDL_Event& e);
    // F11 and Alt+Enter: full screen on the window's display and back.
    bool HandleFullScreenKey(const SDL_Event& e);
    void RememberPlace();
    void UpdateDrawableSize();
    void ApplySwapInterval();
    void SetIcon();
    void Pace();
    int RefreshRate() const;

    engine::Runtime& runtime_;
    Options options_;
    bool videoStarted_ = false;
#ifndef __EMSCRIPTEN__
    engine::Unique<X11ErrorGuard> xErrors_;
#endif
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    engine::Unique<GlTextureCache> textures_;
    engine::Unique<GlyphAtlas> glyphs_;
    engine::Unique<SdlTouchInput> touch_;
    engine::Unique<SdlKeyInput> keys_;
    GlPainter2D* painter_ = nullptr;            // owned by the runtime
    GlSceneRenderer* sceneRenderer_ = nullptr;  // owned by the runtime
    int drawableW_ = 0, drawableH_ = 0;
    int windowed_[4] = {};  // place and size before going full screen
    bool minimized_ = false;
    bool focused_ = true;
    int swapInterval_ = -2;
    std::int64_t frames_ = 0;
    double lastFrameStart_ = -1;
    double nextHiddenFrame_ = 0;
    FramePacer pacer_;
    bool captureNext_ = false;
    FrameCapture capture_;
};

}  // namespace platform
