/*
 * Turns SDL mouse, touch, wheel and window events into calls on engine::Input. HandleEvent is the
 * entry: a press takes a slot through Allocate, whose index becomes the finger id; later events
 * find that slot through mouseFinger_ or Find, and the release frees it. Positions are converted
 * with the sizes SetSizes last accepted, so a window should be attached, or sizes set, before
 * events arrive.
 */
#include "platform/sdl/SdlTouchInput.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace platform {

using engine::Vector2;

SdlTouchInput::SdlTouchInput(engine::Input& input) : input_(input) {}

void SdlTouchInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth,
                             int drawableHeight) {
    // Unusable sizes leave the earlier ones in place. The fields start at 1 and only positive
    // values get past here, so FromWindow never divides by zero.
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) {
        engine::Log::Warning("SdlTouchInput: window size " + std::to_string(windowWidth) + "x" +
                             std::to_string(windowHeight) + ", drawable " +
                             std::to_string(drawableWidth) + "x" + std::to_string(drawableHeight) +
                             " is not usable, kept the previous one");
        return;
    }
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
}

void SdlTouchInput::AttachWindow(SDL_Window* window) {
    window_ = window;
    RefreshSizes();
}

void SdlTouchInput::RefreshSizes() {
    if (!window_)
        return;
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // Without a usable drawable size, one pixel per window unit is assumed.
    if (dw <= 0 || dh <= 0) {
        dw = w;
        dh = h;
    }
    SetSizes(w, h, dw, dh);
}

// Scales window units to pixels and flips y, which SDL counts downwards. With a 540x960 window and
// a 1080x1920 drawable, (100, 200) becomes (200, 1520).
Vector2 SdlTouchInput::FromWindow(int x, int y) const {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    return {static_cast<float>(x) * sx,
            static_cast<float>(drawableHeight_) - static_cast<float>(y) * sy};
}

// Touch positions arrive as fractions of the window, so only the drawable size matters: (0.5,
// 0.25) on 1080x1920 gives (540, 1440).
Vector2 SdlTouchInput::FromNormalized(float x, float y) const {
    return {x * static_cast<float>(drawableWidth_),
            (1.0f - y) * static_cast<float>(drawableHeight_)};
}

int SdlTouchInput::Find(std::int64_t device, std::int64_t finger) const {
    for (int i = 0; i < kMaxFingers; ++i) {
        const Slot& s = slots_[static_cast<std::size_t>(i)];
        // The mouse's slot stores device 0 and finger 0, so it is skipped lest a touch with those
        // numbers match it.
        if (s.used && !s.mouse && s.device == device && s.finger == finger)
            return i;
    }
    return -1;
}

// Gives the lowest free index, or -1 when all are taken. If the mouse holds 0, a touch gets 1;
// once the mouse lets go, the next press gets 0 while the touch keeps 1.
int SdlTouchInput::Allocate(bool mouse, std::int64_t device, std::int64_t finger) {
    for (int i = 0; i < kMaxFingers; ++i) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        if (s.used)
            continue;
        s = {true, mouse, device, finger};
        return i;
    }
    engine::Log::Warning("SdlTouchInput: more than " + std::to_string(kMaxFingers) +
                         " fingers down, the new one is ignored");
    return -1;
}

bool SdlTouchInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            // A second left press, say from another mouse, must not overwrite mouseFinger_: the
            // first slot would then never be released.
            if (mouseFinger_ >= 0)
                return false;
            mouseFinger_ = Allocate(true, 0, 0);
            if (mouseFinger_ < 0)
                return false;
            input_.PressFinger(mouseFinger_, FromWindow(e.button.x, e.button.y));
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID || mouseFinger_ < 0)
                return false;
            input_.MoveFinger(mouseFinger_, FromWindow(e.motion.x, e.motion.y));
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            if (mouseFinger_ < 0)
                return false;
            input_.ReleaseFinger(mouseFinger_, FromWindow(e.button.x, e.button.y));
            slots_[static_cast<std::size_t>(mouseFinger_)] = {};
            mouseFinger_ = -1;
            return true;
        }
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return false;
            // A repeated down for a finger already held would take a second slot, and its single
            // up would free only the first.
            if (Find(e.tfinger.touchId, e.tfinger.fingerId) >= 0)
                return false;
            const int id = Allocate(false, e.tfinger.touchId, e.tfinger.fingerId);
            if (id < 0)
                return false;
            input_.PressFinger(id, FromNormalized(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return false;
            const int id = Find(e.tfinger.touchId, e.tfinger.fingerId);
            // A finger has no slot if the table was full when it landed or a focus loss has
            // cleared it; its later events are dropped.
            if (id < 0)
                return false;
            input_.MoveFinger(id, FromNormalized(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return false;
            const int id = Find(e.tfinger.touchId, e.tfinger.fingerId);
            if (id < 0)
                return false;
            input_.ReleaseFinger(id, FromNormalized(e.tfinger.x, e.tfinger.y));
            slots_[static_cast<std::size_t>(id)] = {};
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return false;
            // SDL reports flipped scrolling with reversed signs; multiplying by -1 turns it back
            // to the normal direction.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input_.ScrollWheel(FromWindow(e.wheel.mouseX, e.wheel.mouseY),
                               {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            return true;
        }
        case SDL_WINDOWEVENT: {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                RefreshSizes();
                return false;
            }
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST)
                return false;
            bool any = false;
            // Slots are emptied as well as the touches cancelled, so a late motion or up from a
            // finger still on the screen finds nothing and cannot act on a reused id.
            for (Slot& s : slots_) {
                any |= s.used;
                s = {};
            }
            mouseFinger_ = -1;
            if (any)
                input_.CancelAll();
            return any;
        }
        default:
            return false;
    }
}

}  // namespace platform
