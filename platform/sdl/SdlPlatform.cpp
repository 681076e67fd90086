#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/GlApi.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/device/Preferences.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/run/Runtime.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/GlPainter2D.h"
#include "platform/sdl/GlSceneRenderer.h"
#include "platform/sdl/GlTextureCache.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlKeyInput.h"
#include "platform/sdl/SdlTouchInput.h"
#include "platform/sdl/WindowPlacement.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebMainLoop.h"
#else
#include "platform/sdl/X11ErrorGuard.h"
#endif

namespace platform {

namespace {

// Seconds on a clock that never jumps when the system time is changed; just the differences
// between two calls mean something.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The preference keys of the window's place, in points.
constexpr const char* kPlaceKeys[] = {"window.x", "window.y", "window.width", "window.height"};

WindowPlacement PlaceWindow(engine::Runtime& runtime, const SdlPlatform::Options& options) {
    std::vector<WindowPlacement::Box> usable;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0)
            usable.push_back({r.x, r.y, r.w, r.h});
    }
    std::optional<WindowPlacement::Box> remembered;
    if (options.rememberPlace) {
        const engine::Preferences& prefs = runtime.Get<engine::Preferences>();
        if (prefs.HasKey(kPlaceKeys[2]) && prefs.HasKey(kPlaceKeys[3]))
            remembered =
                WindowPlacement::Box{prefs.GetInt(kPlaceKeys[0]), prefs.GetInt(kPlaceKeys[1]),
                                     prefs.GetInt(kPlaceKeys[2]), prefs.GetInt(kPlaceKeys[3])};
    }
    return WindowPlacement::Choose(options.width, options.height, remembered, usable);
}

}  // namespace

SdlPlatform::SdlPlatform(engine::Runtime& runtime, const Options& options)
    : runtime_(runtime), options_(options) {
    // With game time stepped by a fixed amount, what waits for real time (an ad's load, the
    // analytics start) waits for the same frames as well, as headless: a frame is then the
    // same picture however fast the machine draws.
    if (options_.fixedFrameSeconds > 0) {
        engine::Time& time = runtime_.time();
        time.wallClock = [&time] { return time.unscaledTime; };
        time.startWall = time.unscaledTime;
    }
}

engine::Unique<SdlPlatform> SdlPlatform::Create(engine::Runtime& runtime, const Options& options,
                                                std::string& error) {
    engine::Unique<SdlPlatform> p(new SdlPlatform(runtime, options));
    if (!p->Open(error))
        return nullptr;
    return p;
}

bool SdlPlatform::Open(std::string& error) {
    // SDL falls back to an invisible "offscreen" window when it finds no display; a player
    // would see nothing, so that only counts when someone asked for it by name.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool driverChosen = driver && *driver;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
#ifdef __EMSCRIPTEN__
    (void)set;  // the page's canvas is the display
#else
    if (!driverChosen && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    videoStarted_ = true;
#ifndef __EMSCRIPTEN__
    // Before the window is made and shown: hiding it at once may already cost a refused request.
    // A lost server gives the game its quit (the board and the settings are saved) before the
    // end; the place of the window is not asked for, as that would need the server.
    xErrors_ = engine::MakeUnique<X11ErrorGuard>([this] { runtime_.Quit(); });
#endif
    const std::string current = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverChosen && (current == "offscreen" || current == "dummy")) {
        error = "no display to open a window on (only SDL's " + current + " driver started)";
        return false;
    }
    const WindowPlacement where = PlaceWindow(runtime_, options_);
    if (!where.reduced.empty())
        std::fprintf(stderr, "orbfuse: %s\n", where.reduced.c_str());
    const int w = where.place.w, h = where.place.h;
    const int x = where.centred ? SDL_WINDOWPOS_CENTERED : where.place.x;
    const int y = where.centred ? SDL_WINDOWPOS_CENTERED : where.place.y;
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // When multisampling is asked for and the server lacks such visuals, the window still opens
    // without it.
    for (int samples : {std::max(options_.msaaSamples, 0), 0}) {
        SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL 2
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
        window_ = SDL_CreateWindow("Orb Fuse", x, y, w, h, flags);
        if (window_)
            context_ = SDL_GL_CreateContext(window_);
        if (window_ && context_)
            break;
        error = SDL_GetError();
        if (window_)
            SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (samples == 0)
            break;
    }
    if (!window_ || !context_) {
        error = "cannot open an OpenGL 3.3 window (" + error + ")";
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SetIcon();
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33) {
        error = "the display offers OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + ", the game needs 3.3";
        return false;
    }
    if (options_.msaaSamples > 0)
        glEnable(GL_MULTISAMPLE);
#endif

    textures_ = engine::MakeUnique<GlTextureCache>();
    glyphs_ = engine::MakeUnique<GlyphAtlas>();
    auto scene = engine::MakeUnique<GlSceneRenderer>(*textures_);
    if (!scene->ok()) {
        error = "the renderer's shaders did not build: " + scene->error();
        return false;
    }
    auto painter = engine::MakeUnique<GlPainter2D>(*textures_, *glyphs_);
    sceneRenderer_ = scene.get();
    painter_ = painter.get();
    runtime_.Set<engine::DrawBackend>(std::move(scene));
    runtime_.Set<engine::Painter2D>(std::move(painter));
    runtime_.Get<engine::RenderSystem>();
    // Sound comes with the window, as the null backend comes with a headless run.
    auto& audio = runtime_.Get<engine::AudioSystem>();
    if (options_.audio && !audio.backend())
        audio.SetBackend(engine::MakeUnique<SdlAudio>(runtime_.log()));
    touch_ = engine::MakeUnique<SdlTouchInput>(runtime_.Get<engine::Input>());
    touch_->AttachWindow(window_);
    keys_ = engine::MakeUnique<SdlKeyInput>(runtime_.Get<engine::Keys>());
    UpdateDrawableSize();
    ApplySwapInterval();
    RememberPlace();
    return true;
}

SdlPlatform::~SdlPlatform() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        if (painter_)
            runtime_.Set<engine::Painter2D>(nullptr);
        if (sceneRenderer_)
            runtime_.Set<engine::DrawBackend>(nullptr);
        textures_.reset();
        SDL_GL_DeleteContext(context_);
    }
    glyphs_.reset();
    touch_.reset();
    keys_.reset();
    if (window_)
        SDL_DestroyWindow(window_);
#ifndef __EMSCRIPTEN__
    xErrors_.reset();  // SDL puts back Xlib's own as it closes the display
#endif
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::coversChinese() const {
    // Also answers false when Open has not got as far as creating the atlas.
    return glyphs_ && glyphs_->coversChinese();
}

void SdlPlatform::UpdateDrawableSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    drawableW_ = std::max(pw, 1);
    drawableH_ = std::max(ph, 1);
    // Pixels per window point: a drawable 1080 wide in a window 540 wide gives 2. A window width
    // of zero gives 1 instead of a division by zero.
    const float perPoint = ww > 0 ? static_cast<float>(drawableW_) / static_cast<float>(ww) : 1;
    runtime_.Get<engine::Screen>().Set(drawableW_, drawableH_, perPoint);
    painter_->SetScreenSize({static_cast<float>(drawableW_), static_cast<float>(drawableH_)});
}

void SdlPlatform::ApplySwapInterval() {
#ifdef __EMSCRIPTEN__
    return;  // the page's animation frames are the vertical sync
#endif
    // Vertical sync as the game sets it; a driver that refuses it is paced by the sleep alone.
    const int wanted = runtime_.time().vSyncCount > 0 ? 1 : 0;
    if (wanted == swapInterval_)
        return;
    swapInterval_ = wanted;
    SDL_GL_SetSwapInterval(wanted);
}

void SdlPlatform::RememberPlace() {
    // Full screen and maximised are states of the window, not a size the player chose.
    const Uint32 state = SDL_GetWindowFlags(window_);
    if (!options_.rememberPlace ||
        (state & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0)
        return;
    int place[4] = {};
    SDL_GetWindowPosition(window_, &place[0], &place[1]);
    SDL_GetWindowSize(window_, &place[2], &place[3]);
    engine::Preferences& prefs = runtime_.Get<engine::Preferences>();
    for (int i = 0; i < 4; ++i)
        prefs.SetInt(kPlaceKeys[i], place[i]);
}

bool SdlPlatform::HandleFullScreenKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat)
        return false;
    const SDL_Keycode key = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (key != SDLK_F11 && !(alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
        return false;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) {
        SDL_GetWindowPosition(window_, &windowed_[0], &windowed_[1]);
        SDL_GetWindowSize(window_, &windowed_[2], &windowed_[3]);
    }
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
    } else if (full && windowed_[2] > 0) {
        // Without a window manager nobody else gives the window its size back.
        SDL_SetWindowSize(window_, windowed_[2], windowed_[3]);
        SDL_SetWindowPosition(window_, windowed_[0], windowed_[1]);
    }
    UpdateDrawableSize();
    return true;
}

void SdlPlatform::HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            runtime_.RequestQuit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateDrawableSize();
            RememberPlace();
            break;
        case SDL_WINDOWEVENT_MOVED:
            RememberPlace();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (!minimized_)
                nextHiddenFrame_ = Now() + kHiddenFrameSeconds;
            minimized_ = true;
            runtime_.SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            UpdateDrawableSize();
            if (focused_)
                runtime_.SetPaused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            runtime_.SetFocused(false);
            runtime_.SetPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            runtime_.SetFocused(true);
            if (!minimized_)
                runtime_.SetPaused(false);
            break;
        default:
            break;
    }
}

void SdlPlatform::Dispatch(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        runtime_.RequestQuit();
    } else if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
        HandleWindowEvent(e);
    } else if (HandleFullScreenKey(e)) {
        return;  // the window's own keys go no further
    }
    touch_->HandleEvent(e);  // mouse and fingers into the touch list; focus loss ends touches
    keys_->HandleEvent(e);   // keyboard and controllers into the key state
}

void SdlPlatform::SetIcon() {
    // Without it the window manager shows its own: worth a line, not worth failing.
    const std::string file =
        (std::filesystem::path(runtime_.Get<engine::Resources>().root()) / kIconPath).string();
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        engine::Log::Warning("window: no icon from " + file + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlPlatform::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Dispatch(e);
}

bool SdlPlatform::Step() {
    SDL_GL_MakeCurrent(window_, context_);
    PumpEvents();
    if (runtime_.quitRequested())
        return false;
    const double start = Now();
    if (minimized_) {
#ifdef __EMSCRIPTEN__
        // A hidden page gets no animation frames anyway.
        lastFrameStart_ = -1;
        return false;
#else
        // Nothing to show, but the game goes on at a slow tick instead of stopping: what counts
        // frames or time (a --frames run, a video's countdown) still comes to its end while
        // nobody looks. Between ticks it waits for the window to come back.
        if (start < nextHiddenFrame_) {
            SDL_Event e;
            const double wait = (nextHiddenFrame_ - start) * 1000;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(wait) + 1))
                Dispatch(e);
            return false;
        }
        nextHiddenFrame_ = start + kHiddenFrameSeconds;
#endif
    }
    double dt = options_.fixedFrameSeconds;
    if (dt <= 0) {
        const int rate = runtime_.time().targetFrameRate;
        dt = lastFrameStart_ < 0 ? (rate > 0 ? 1.0 / rate : 1.0 / 60) : start - lastFrameStart_;
    }
    lastFrameStart_ = start;

    ApplySwapInterval();
    glViewport(0, 0, drawableW_, drawableH_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    runtime_.RunFrame(dt);  // the render phase draws the cameras; the interface paints
    painter_->Flush();      // and goes over the scene
    ++frames_;

    const bool screenshotDue =
        !options_.screenshotFile.empty() && frames_ == options_.screenshotFrame;
    if (captureNext_ || screenshotDue) {
        capture_ = FrameCapture::ReadBack(drawableW_, drawableH_);
        captureNext_ = false;
    }
    if (screenshotDue) {
        std::string why;
        if (capture_.SavePng(options_.screenshotFile, why)) {
            engine::Log::Info("screenshot saved to " + options_.screenshotFile);
        } else {
            std::fprintf(stderr, "orbfuse: cannot save the screenshot %s: %s\n",
                         options_.screenshotFile.c_str(), why.c_str());
        }
    }
    // A hidden window's swap may never return (a hidden Wayland surface is never told to
    // draw), and it would show nothing.
    if (!minimized_)
        SDL_GL_SwapWindow(window_);
    if (afterFrame)
        afterFrame(frames_);
    if (!minimized_)
        Pace();
    return true;
}

int SdlPlatform::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // Falls back to 60 when the display is unknown or reports a rate of 0.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void SdlPlatform::Pace() {
    if (!options_.paceFrames)
        return;
    const engine::Time& time = runtime_.time();
    const int rate = FramePacer::RateFor(time.vSyncCount, time.targetFrameRate, RefreshRate());
    const double wait = pacer_.WaitFor(Now(), rate);
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

#ifdef __EMSCRIPTEN__
void SdlPlatform::RunThen(std::int64_t maxFrames, engine::Function<int(std::int64_t)> done) {
    // The page's animation frames pace the game.
    options_.paceFrames = false;
    web::WebMainLoop::RunGame(runtime_, frames_, maxFrames, [this] { Step(); }, std::move(done),
                              web::WebMainLoop::Pace::Display);
}
#endif

std::int64_t SdlPlatform::Run(std::int64_t maxFrames) {
    const std::int64_t start = frames_;
    while (!runtime_.quitRequested() && (maxFrames < 0 || frames_ - start < maxFrames))
        Step();
    RememberPlace();  // where the player leaves it, before the quit writes the preferences
    runtime_.Quit();
    return frames_ - start;
}

}  // namespace platform
