/*
 * Drives a real SDL window through events pushed onto SDL's queue and through direct SDL or Xlib
 * calls, then checks what the runtime, screen, input, log and preferences show for it. Pushed
 * events take effect when the window's Step or Run handles them, so a test queues first and steps
 * after. Changes that go through the window system may need several steps, so such tests poll up
 * to a bound instead of expecting the result at once. Tests that need other options reset the
 * fixture's window first and create the next one on the same runtime.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Unique.h"
#include "engine/device/Preferences.h"
#include "engine/input/Input.h"
#include "engine/render/DrawBackend.h"
#include "engine/render/Painter2D.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/run/Runtime.h"
#include "platform/headless/NullAudio.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/platform/WindowTest.h"
// Last: Xlib's macros (None, Bool, Status) would stand in for names of the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using platform::SdlPlatform;

class SdlPlatformTest : public testsupport::WindowTest {
protected:
    // Queues a window event as if the window system had sent it; nothing is handled until the next
    // Step or Run. SDL copies the event into its queue, so the local one may go out of scope.
    void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.windowID = SDL_GetWindowID(window->window());
        SDL_PushEvent(&e);
    }
};

TEST_F(SdlPlatformTest, MinimisingOrLosingFocusPausesAndClosingQuits) {
    std::vector<bool> pauses;
    int quits = 0;
    runtime().onPause.push_back([&](bool p) { pauses.push_back(p); });
    runtime().onQuit.push_back([&] { ++quits; });
    ASSERT_TRUE(window->Step());
    pauses.clear();  // whatever the server said about focus when the window appeared

    Push(SDL_WINDOWEVENT_MINIMIZED);
    // Read before the step, so that an equal count afterwards shows the step ran no frame.
    const std::int64_t frames = window->frames();
    EXPECT_FALSE(window->Step()) << "a minimised window runs no frames";
    EXPECT_TRUE(runtime().paused());
    EXPECT_EQ(window->frames(), frames);
    Push(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(window->Step());
    EXPECT_FALSE(runtime().paused());
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    window->Step();
    EXPECT_TRUE(runtime().paused());
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->Step();
    EXPECT_FALSE(runtime().paused());
    // One callback for each change: minimise, restore, focus lost, focus gained. A repeated or
    // missing callback would change the list's length even where the paused state checked above
    // came out right.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));

    Push(SDL_WINDOWEVENT_CLOSE);
    // The result is the number of frames run, so 0 means the close was handled before the first
    // frame. The 1000 is a ceiling that ends the loop should the close be ignored.
    EXPECT_EQ(window->Run(1000), 0) << "the loop ends as soon as the window is closed";
    EXPECT_TRUE(runtime().quitRequested());
    EXPECT_EQ(quits, 1);
}

TEST_F(SdlPlatformTest, AHiddenWindowRunsFramesAtASlowTick) {
    ASSERT_TRUE(window->Step());
    Push(SDL_WINDOWEVENT_HIDDEN);
    using Clock = std::chrono::steady_clock;
    // The clock starts before the first hidden step, so the measured time takes in the wait before
    // each of the three frames.
    const auto hidden = Clock::now();
    const std::int64_t frames = window->frames();
    // However long a frame takes, they come no faster than the tick: three after three ticks.
    while (window->frames() < frames + 3 && Clock::now() - hidden < std::chrono::seconds(20))
        window->Step();
    // This must stop the test on failure: after the 20 second limit the elapsed time would be long
    // enough to satisfy the next check with no frames run.
    ASSERT_EQ(window->frames(), frames + 3) << "a hidden window ran no frames";
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - hidden).count(),
              3 * SdlPlatform::kHiddenFrameSeconds);
    Push(SDL_WINDOWEVENT_SHOWN);
    EXPECT_TRUE(window->Step());
}

TEST_F(SdlPlatformTest, ARequestTheXServerRefusesIsLoggedAndPlayGoesOn) {
    SDL_SysWMinfo info;
    // SDL requires the caller to fill in the version before the query, which fails without it.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window->window(), &info)) << SDL_GetError();
    // The info holds a union, and its x11 member may be read only when the subsystem is X11.
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    ASSERT_TRUE(window->Step());
    // What SDL asks for a window it has just shown when there is no window manager, arriving
    // after someone else has hidden the window: refused with BadMatch.
    SDL_HideWindow(window->window());
    XSetInputFocus(info.info.x11.display, info.info.x11.window, RevertToParent, CurrentTime);
    // Xlib buffers requests and errors come back later. XSync sends them and waits for the server
    // to finish, so the refusal has been reported before the log is read; the 0 keeps queued
    // events.
    XSync(info.info.x11.display, 0);
    EXPECT_TRUE(log().Contains("the X server refused request"));
    SDL_ShowWindow(window->window());
    EXPECT_TRUE(window->Step());
}

TEST_F(SdlPlatformTest, TheMouseInTheWindowReachesTheTouchList) {
    // The server's own pointer sits in the window too; put it where the click will be.
    SDL_WarpMouseInWindow(window->window(), 100, 200);
    // Gives the pointer motion caused by the warp time to arrive before the click is queued.
    for (int i = 0; i < 5; ++i)
        window->Step();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.windowID = SDL_GetWindowID(window->window());
    e.button.x = 100;
    e.button.y = 200;
    SDL_PushEvent(&e);
    window->Step();
    const engine::Input& input = runtime().Get<engine::Input>();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
    // SDL counts y from the top and touches count from the bottom: in a window 960 high, 200
    // becomes 760.
    EXPECT_EQ(input.GetTouch(0).position, engine::Vector2(100, 960 - 200)) << "pixels, from below";
}

TEST_F(SdlPlatformTest, ResizingTheWindowResizesTheScreenAndTheFrame) {
    MakeCamera({0, 0, -10}, {0.2f, 0.3f, 0.4f, 1});
    SDL_SetWindowSize(window->window(), 600, 800);
    for (int i = 0; i < 200 && engine::Screen::Instance().width() != 600; ++i)
        window->Step();
    ASSERT_EQ(engine::Screen::Instance().width(), 600);
    EXPECT_EQ(engine::Screen::Instance().height(), 800);
    EXPECT_NEAR(engine::Camera::main()->aspect(), 600.0f / 800.0f, 1e-6f);
    const platform::FrameCapture& f = Shoot();
    EXPECT_EQ(f.width, 600);
    EXPECT_EQ(f.height, 800);
    // The far corner lies beyond the old width of 540, so this looks at a part of the picture the
    // resize added.
    EXPECT_TRUE(testsupport::ColorNear(f.At(599, 799), {0.2f, 0.3f, 0.4f, 1}, 0.01f));
}

TEST_F(SdlPlatformTest, ScreenshotOptionSavesTheWindowAfterTheGivenFrame) {
    window.reset();
    SdlPlatform::Options o = WindowOptions();
    o.width = 360;
    o.height = 640;
    o.screenshotFile = ScreenshotPath();
    o.screenshotFrame = 3;
    // A picture left by an earlier run would otherwise satisfy the checks even if nothing were
    // saved.
    std::filesystem::remove(o.screenshotFile);
    std::string error;
    window = SdlPlatform::Create(runtime(), o, error);
    ASSERT_NE(window, nullptr) << error;
    engine::Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0, 1});
    int frame = 0;
    // Each frame clears to a different colour; the file must hold frame 3's.
    runtime().AddHook(engine::FramePhase::Update, [&] {
        // Frame 3 clears to red 3 * 0.2 = 0.6. Its neighbours give 0.4 and 0.8, far outside the
        // 0.01 tolerance, so a capture one frame early or late fails.
        ++frame;
        cam->backgroundColor = {frame * 0.2f, 0, 0, 1};
    });
    EXPECT_EQ(window->Run(5), 5) << "the run goes on after the screenshot";
    auto png = engine::Texture2D::LoadFile(o.screenshotFile);
    ASSERT_NE(png, nullptr) << o.screenshotFile;
    EXPECT_EQ(png->width, 360);
    EXPECT_EQ(png->height, 640);
    EXPECT_NEAR(png->GetPixel(10, 10).r, 0.6f, 0.01f);
}

TEST_F(SdlPlatformTest, TheWindowBringsSoundUnlessTheRuntimeHasSome) {
    window.reset();
    auto& audio = engine::AudioSystem::Instance();
    audio.SetBackend(nullptr);  // as in a windowed run of the game: nothing installed yet
    SdlPlatform::Options o = WindowOptions();
    o.audio = true;
    std::string error;
    window = SdlPlatform::Create(runtime(), o, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_NE(audio.backendAs<platform::SdlAudio>(), nullptr)
        << "SDL_mixer sound (silent when the machine has no sound card)";
    window.reset();
    // Installed before the window is created, with the audio option still on, so the option alone
    // must not replace a backend that is already there.
    audio.SetBackend(engine::MakeUnique<platform::NullAudio>(runtime()));
    window = SdlPlatform::Create(runtime(), o, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_NE(audio.backendAs<platform::NullAudio>(), nullptr) << "an installed backend stays";
}

// F11 and Alt+Enter fill the display and give the window back at the size it had; the layout
// follows through the screen size.
TEST_F(SdlPlatformTest, FullScreenKeysSwitchAndSwitchBack) {
    struct Key {
        const char* name;
        SDL_Keycode sym;
        Uint16 mod;
    };
    const Key keys[] = {{"F11", SDLK_F11, KMOD_NONE}, {"Alt+Enter", SDLK_RETURN, KMOD_LALT}};
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    auto press = [&](const Key& k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window->window());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k.sym;
        e.key.keysym.mod = k.mod;
        SDL_PushEvent(&e);
    };
    // Steps until the screen has the wanted width or 200 steps have passed, and returns the width
    // reached, so a failed check prints the actual value.
    auto waitForWidth = [&](int w) {
        for (int i = 0; i < 200 && engine::Screen::Instance().width() != w; ++i)
            window->Step();
        return engine::Screen::Instance().width();
    };
    window->Step();
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        press(k);
        EXPECT_EQ(waitForWidth(display.w), display.w);
        EXPECT_EQ(engine::Screen::Instance().height(), display.h);
        EXPECT_NE(SDL_GetWindowFlags(window->window()) & SDL_WINDOW_FULLSCREEN, 0u);
        // The same key again must undo the switch, which also leaves the window at 540 by 960 for
        // the next key in the list.
        press(k);
        EXPECT_EQ(waitForWidth(540), 540);
        EXPECT_EQ(engine::Screen::Instance().height(), 960);
        EXPECT_EQ(SDL_GetWindowFlags(window->window()) & SDL_WINDOW_FULLSCREEN, 0u);
    }
}

// A window that remembers its place opens where the last one was left, and keeps the new place
// in the preferences as the player moves and resizes it.
TEST_F(SdlPlatformTest, TheWindowOpensWhereItWasLeft) {
    window.reset();
    engine::Preferences& prefs = engine::Preferences::Instance();
    const std::pair<const char*, int> left[] = {
        {"window.x", 120}, {"window.y", 80}, {"window.width", 400}, {"window.height", 700}};
    for (const auto& [key, value] : left)
        prefs.SetInt(key, value);
    SdlPlatform::Options o = WindowOptions();
    // No size is asked for here, so the checks below test the stored 400 by 700.
    o.width = o.height = 0;
    o.rememberPlace = true;
    std::string error;
    window = SdlPlatform::Create(runtime(), o, error);
    ASSERT_NE(window, nullptr) << error;
    window->Step();
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window->window(), &x, &y);
    SDL_GetWindowSize(window->window(), &w, &h);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 80);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 700);

    SDL_SetWindowSize(window->window(), 500, 800);
    // Waits on the stored preference, not the window's size, because the saving is what is under
    // test.
    for (int i = 0; i < 200 && prefs.GetInt("window.width") != 500; ++i)
        window->Step();
    EXPECT_EQ(prefs.GetInt("window.width"), 500);
    EXPECT_EQ(prefs.GetInt("window.height"), 800);
}

TEST_F(SdlPlatformTest, WithoutADisplayTheReasonIsGiven) {
    // The fixture's window must go first, or the painter it installed would still be found by the
    // checks at the end.
    window.reset();
    // Copied into a string because the pointer from getenv may not outlive the unsetenv below.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    std::string error;
    auto none = SdlPlatform::Create(runtime(), WindowOptions(), error);
    // Put back straight after the attempt, before any check, because the environment is shared by
    // the whole process and later windows need it.
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(error.find("display"), std::string::npos) << error;
    EXPECT_EQ(runtime().Find<engine::Painter2D>(), nullptr) << "nothing is left installed";
    EXPECT_EQ(runtime().Find<engine::DrawBackend>(), nullptr);
}

}  // namespace
