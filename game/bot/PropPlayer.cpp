#include "game/bot/PropPlayer.h"
#include "engine/core/Math.h"
#include "game/bot/ScreenTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/run/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/play/PlayManager.h"
#include "game/play/SphereItem.h"
#include "game/props/BombBtnLogic.h"
#include "game/props/NeedleBtnLogic.h"
#include "game/props/NeedlePropItem.h"
#include "game/props/PropUI.h"
#include "game/ui/GameTools.h"

namespace {

// The bomb's spheres: 64 and less.
constexpr int kSmallest = 64;
// Crowded: this many small spheres, most of the board, and the pile past the tray's middle.
constexpr int kCrowdedCount = 10;
constexpr float kCrowdedShare = 0.7f;
constexpr float kCrowdedTop = 0.3f;
// A needle is worth it for a pair from this number on.
constexpr int kWorthPairing = 16;
// Frames the needle may take to reach its sphere before another is chosen.
constexpr int kSteerFrames = 150;
// A tapped needle button whose needle does not come out in this time (a video closed early, a
// needle paid into the stock) is left alone.
constexpr int kNeedleFrames = 120;
constexpr float kMaxDragPixels = 40;

bool Usable(const engine::Component* logic) {
    return logic && ScreenTarget::Usable(logic->gameObject()->GetComponent<engine::Button>());
}

// Where the needle's tip must be for the ray from the camera through it to meet the sphere: its
// middle, or the nearest point of it the needle's limits let the ray reach. False when the
// limits keep the ray off the sphere (a small one low on the floor).
bool TipFor(const NeedlePropItem& needle, const SphereBase& sphere, engine::Vector3& tip) {
    if (!needle.cam)
        return false;
    const engine::Vector3 cam = needle.cam->transform()->position();
    const engine::Vector3 at = sphere.transform()->position();
    const float k = (needle.initPos.z - cam.z) / (at.z - cam.z);
    tip = cam + (at - cam) * k;
    tip.x = std::clamp(tip.x, needle.clampMinX, needle.clampMaxX);
    tip.y = std::clamp(tip.y, needle.clampMinY, needle.clampMaxY);
    const engine::Vector3 onSphere = cam + (tip - cam) / k;
    return glm::length(engine::Vector2(onSphere.x - at.x, onSphere.y - at.y)) <
           sphere.radiusx * 0.9f;
}

}  // namespace

PropPlayer::PropPlayer(int finger)
    : finger_(finger),
      bar_(engine::Scene::Current().FindObjectOfType<PropUI>(true)),
      needle_(engine::Scene::Current().FindObjectOfType<NeedlePropItem>(true)) {}

bool PropPlayer::Crowded() {
    const auto& board = PlayManager::Instance().gameSphereList;
    int small = 0;
    float top = -1e9f;
    for (const SphereBase* s : board) {
        small += s->sphereName <= kSmallest;
        top = std::max(top, s->transform()->position().y + s->radiusy);
    }
    return small >= kCrowdedCount &&
           static_cast<float>(small) >= kCrowdedShare * static_cast<float>(board.size()) &&
           top >= kCrowdedTop;
}

SphereItem* PropPlayer::Blocker() {
    // Two equal spheres with a sphere of another number between them, filling the gap that
    // keeps them apart: without it they would roll together and fuse. The largest pair first.
    const auto& board = PlayManager::Instance().gameSphereList;
    const auto between = [&board](const SphereBase* a, const SphereBase* b) -> SphereItem* {
        const engine::Vector3 pa = a->transform()->position();
        const engine::Vector3 ab = b->transform()->position() - pa;
        const float length = glm::length(ab);
        const float gap = length - a->radiusx - b->radiusx;
        if (gap <= 0)
            return nullptr;
        for (SphereBase* c : board) {
            auto* item = dynamic_cast<SphereItem*>(c);
            if (!item || item->isFuse || c->sphereName == a->sphereName)
                continue;
            const engine::Vector3 ac = c->transform()->position() - pa;
            const float along = glm::dot(ac, ab) / length;
            const float across = glm::length(ac - ab * (along / length));
            if (along > a->radiusx * 0.5f && along < length - b->radiusx * 0.5f &&
                across < c->radiusx && gap < 2 * c->radiusx + 0.05f)
                return item;
        }
        return nullptr;
    };
    SphereItem* best = nullptr;
    int bestPair = kWorthPairing - 1;
    for (std::size_t i = 0; i < board.size(); ++i) {
        for (std::size_t j = i + 1; j < board.size(); ++j) {
            const int pair = board[i]->sphereName;
            if (pair <= bestPair || board[j]->sphereName != pair)
                continue;
            if (SphereItem* c = between(board[i], board[j])) {
                best = c;
                bestPair = pair;
            }
        }
    }
    return best;
}

bool PropPlayer::NeedleWorthIt() const {
    const SphereItem* blocker = Blocker();
    engine::Vector3 tip;
    return blocker && needle_ && TipFor(*needle_, *blocker, tip);
}

bool PropPlayer::Consider(const SphereBase& waiting) {
    if (phase_ != Phase::Idle)
        return false;
    // Counted once per waiting sphere, however often its release is refused.
    if (&waiting != lastWaiting_) {
        lastWaiting_ = &waiting;
        ++dropsSinceUse_;
    }
    PropUI* bar = bar_;
    if (dropsSinceUse_ <= kDropsApart || !bar || !bar->gameObject()->activeInHierarchy() ||
        !bar->cg || bar->cg->alpha < 1)
        return false;
    const engine::Component* button = nullptr;
    if (Crowded() && Usable(bar->bombBtnLogic)) {
        button = bar->bombBtnLogic;
        needleTapped_ = false;
    } else if (NeedleWorthIt() && Usable(bar->needleBtnLogic)) {
        button = bar->needleBtnLogic;
        needleTapped_ = true;
    }
    if (!button)
        return false;
    engine::Vector2 at;
    if (!ScreenTarget::CentreOf(button->gameObject(), at))
        return false;
    dropsSinceUse_ = 0;
    Tap(at);
    return true;
}

void PropPlayer::Tap(const engine::Vector2& at) {
    tapAt_ = at;
    engine::Input::Instance().PressFinger(finger_, at);
    fingerDown_ = true;
    phase_ = Phase::Tapping;
}

bool PropPlayer::Step() {
    engine::Input& input = engine::Input::Instance();
    NeedlePropItem* needle = needle_;
    switch (phase_) {
        case Phase::Idle:
            return false;
        case Phase::Tapping:
            input.ReleaseFinger(finger_, tapAt_);
            fingerDown_ = false;
            frames_ = 0;
            // The bomb runs by itself; the needle wants the finger again.
            phase_ = needleTapped_ ? Phase::WaitingForNeedle : Phase::Idle;
            return true;
        case Phase::WaitingForNeedle:
            if (needle && needle->isOut()) {
                target_ = nullptr;
                triedCount_ = 0;
                phase_ = Phase::Steering;
            } else if (++frames_ >= kNeedleFrames) {
                phase_ = Phase::Idle;
            }
            return true;
        case Phase::Steering:
            if (!needle || !needle->isOut()) {
                phase_ = Phase::Idle;
                return false;
            }
            if (Steer(*needle)) {
                input.ReleaseFinger(finger_);
                fingerDown_ = false;
                phase_ = Phase::Poking;
            }
            return true;
        case Phase::Poking:
            if (!needle || !needle->isOut()) {
                phase_ = Phase::Idle;
                return false;
            }
            // Its sphere went before the poke ended: the needle waits for another aim.
            if (!needle->isPoking()) {
                target_ = nullptr;
                phase_ = Phase::Steering;
            }
            return true;
    }
    return false;
}

bool PropPlayer::Steer(NeedlePropItem& needle) {
    engine::Input& input = engine::Input::Instance();
    if (!fingerDown_) {
        // The middle of the screen is the tray, and the bar is away while the needle is out.
        input.PressFinger(finger_, engine::Screen::Instance().size() * 0.5f);
        fingerDown_ = true;
        return false;
    }
    engine::Vector3 tip;
    const bool onBoard = PlayManager::Instance().OnBoard(target_);
    if (!onBoard || ++frames_ > kSteerFrames || !TipFor(needle, *target_, tip)) {
        if (onBoard && triedCount_ < static_cast<int>(tried_.size()))
            tried_[triedCount_++] = target_;
        target_ = ChooseNeedleTarget(needle);
        frames_ = 0;
        if (!target_ || !TipFor(needle, *target_, tip))
            return false;
    }
    if (needle.sphereItemTmp1 == target_)
        return true;
    const engine::Vector3 now = needle.transform()->position();
    // The needle moves as the game moves it for a drag.
    const float perPixel = GameTools::DragToWorld(1);
    engine::Vector2 pixels{(tip.x - now.x) / perPixel, (tip.y - now.y) / perPixel};
    const float length = glm::length(pixels);
    if (length > kMaxDragPixels)
        pixels *= kMaxDragPixels / length;
    // Arrived but nothing lit yet (the first move has not been made): a nudge tests the aim.
    if (length < 1)
        pixels = {1, 0};
    input.MoveFingerBy(finger_, pixels);
    return false;
}

const SphereBase* PropPlayer::ChooseNeedleTarget(const NeedlePropItem& needle) const {
    const auto tried = [this](const SphereBase* s) {
        return std::find(tried_.begin(), tried_.begin() + triedCount_, s) !=
               tried_.begin() + triedCount_;
    };
    engine::Vector3 tip;
    // The blocker, else the smallest sphere it can reach: a use pops one sphere whatever happens.
    const SphereBase* blocker = Blocker();
    if (blocker && !tried(blocker) && TipFor(needle, *blocker, tip))
        return blocker;
    const SphereBase* best = nullptr;
    for (const SphereBase* s : PlayManager::Instance().gameSphereList) {
        const auto* item = dynamic_cast<const SphereItem*>(s);
        if (!item || item->isFuse || tried(s) || !TipFor(needle, *s, tip))
            continue;
        if (!best || s->sphereName < best->sphereName)
            best = s;
    }
    return best;
}

void PropPlayer::LetGo() {
    if (fingerDown_)
        engine::Input::Instance().ReleaseFinger(finger_);
    fingerDown_ = false;
    if (phase_ == Phase::Tapping)
        phase_ = needleTapped_ ? Phase::WaitingForNeedle : Phase::Idle;
    if (phase_ == Phase::Poking)
        phase_ = Phase::Steering;
}
