#include "game/bot/AutoPlayer.h"
#include "game/ads/AdsMgr.h"
#include "game/bot/ScreenTarget.h"
#include "game/player/PlayerManager.h"
#include "game/shop/ShopHint.h"
#include "game/shop/ShopPanel.h"
#include "game/tables/ConfigManager.h"
#include "game/ui/UITop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/play/PlayManager.h"
#include "game/play/SphereBase.h"
#include "game/ui/GameTools.h"
#include "game/ui/GetPanel.h"
#include "game/ui/LevelUpPanel.h"
#include "game/ui/PingFenPanel.h"
#include "game/ui/RevivePanel.h"
#include "services/adsdk/AdSdk.h"
#include "services/adsdk/LocalAdNetwork.h"

namespace {

// The tray floor of the scene, where an empty column ends.
constexpr float kFloorY = -2.4f;
// Columns tried across the tray, this far apart.
constexpr float kColumnStep = 0.05f;
// A moment for the pile to settle before the bot looks at it.
constexpr float kSettleSeconds = 0.25f;
// Close enough to the chosen column to let go.
constexpr float kAimTolerance = 0.02f;
// A drag that has not arrived by then lets go where it is.
constexpr int kMaxAimFrames = 90;
// A column this close to one the release test refused is not tried again for that sphere.
constexpr float kRefusedWidth = 0.15f;
// Watching one video and answering the panel behind it never takes this long.
constexpr float kGiveUpAnsweringSeconds = 60;

// The network that draws videos over the game; tests' scripted networks draw none.
services::LocalAdNetwork* LocalNetwork() {
    return dynamic_cast<services::LocalAdNetwork*>(&services::AdSdk::Instance().network());
}

}  // namespace

AutoPlayer::AutoPlayer(engine::Runtime& runtime)
    : runtime_(runtime),
      levelUp_(engine::Scene::Current().FindObjectOfType<LevelUpPanel>(true)),
      award_(engine::Scene::Current().FindObjectOfType<GetPanel>(true)),
      revive_(engine::Scene::Current().FindObjectOfType<RevivePanel>(true)),
      rating_(engine::Scene::Current().FindObjectOfType<PingFenPanel>(true)),
      shop_(engine::Scene::Current().FindObjectOfType<ShopPanel>(true)),
      hud_(engine::Scene::Current().FindObjectOfType<UITop>(true)),
      props_(kFinger) {
    // Without a revive panel nothing can bring a lost round back.
    lost_ = PlayManager::Instance().OnPlayerDie.Connect([this] {
        if (!revive_)
            Finish();
    });
    hook_ = runtime_.AddHook(engine::FramePhase::Update, [this] { Step(); });
}

AutoPlayer::~AutoPlayer() {
    runtime_.RemoveHook(hook_);
}

void AutoPlayer::Step() {
    if (state_ == State::Done)
        return;
    const float dt = runtime_.time().deltaTime;
    if (state_ == State::Tapping) {
        engine::Input::Instance().ReleaseFinger(kFinger, tapAt_);
        state_ = State::Waiting;
        return;
    }
    if (Answer(dt)) {
        props_.LetGo();
        stoppedSeconds_ = 0;
        return;
    }
    if (props_.Step()) {
        stoppedSeconds_ = 0;
        return;
    }
    const PlayManager& play = PlayManager::Instance();
    const SphereBase* waiting = play.sphereTmp;
    stoppedSeconds_ = play.isGame && waiting ? 0 : stoppedSeconds_ + dt;
    if (stoppedSeconds_ >= kGiveUpSeconds) {
        Finish();
        return;
    }
    stateSeconds_ += dt;
    engine::Input& input = engine::Input::Instance();
    switch (state_) {
        case State::Waiting:
            if (waiting && play.isGame) {
                aimed_ = waiting;
                refusedCount_ = 0;
                state_ = State::Settling;
                stateSeconds_ = 0;
            }
            break;
        case State::Settling:
            if (waiting != aimed_) {
                state_ = State::Waiting;
            } else if (play.isGame && stateSeconds_ >= kSettleSeconds) {
                if (usesProps && aimPercent >= 100 && props_.Consider(*waiting)) {
                    state_ = State::Waiting;
                    break;
                }
                if (GoShopping())
                    break;
                ++dropsSinceShopping_;
                careless_ = Careless();
                target_ = careless_ ? RandomColumn(*waiting) : ChooseTarget(*waiting);
                const engine::Vector2 screen = engine::Screen::Instance().size();
                // The middle of the screen is the tray, never an interface element.
                input.PressFinger(kFinger, screen * 0.5f);
                aimFrames_ = 0;
                state_ = State::Aiming;
            }
            break;
        case State::Aiming:
            if (waiting != aimed_) {
                // A restart or a prop took the sphere away.
                input.ReleaseFinger(kFinger);
                state_ = State::Waiting;
            } else if (play.isGame) {
                Aim(*waiting);
            }
            break;
        case State::Released:
            // The release reached the game this frame.
            if (waiting && waiting == aimed_) {
                if (refusedCount_ < static_cast<int>(refused_.size()))
                    refused_[refusedCount_++] = target_;
                state_ = State::Settling;
                stateSeconds_ = kSettleSeconds;
            } else {
                state_ = State::Waiting;
            }
            break;
        case State::Tapping:
        case State::Done:
            break;
    }
}

bool AutoPlayer::Answer(float dt) {
    bool tap = false;
    engine::Vector2 at{0};
    const engine::Button* button = nullptr;
    if (!Choose(tap, at, button)) {
        lookSeconds_ = 0;
        return false;
    }
    engine::Input& input = engine::Input::Instance();
    if (state_ == State::Aiming) {
        // Play stopped under the finger: it comes off the tray before it goes to the panel.
        input.ReleaseFinger(kFinger);
        state_ = State::Waiting;
        return true;
    }
    lookSeconds_ += dt;
    if (lookSeconds_ >= kGiveUpAnsweringSeconds) {
        Finish();
        return true;
    }
    if (tap && lookSeconds_ >= kReadSeconds) {
        if (shop_ && button == shop_->adsBtn)
            shopVideoTapped_ = true;
        tapAt_ = at;
        input.PressFinger(kFinger, at);
        state_ = State::Tapping;
        lookSeconds_ = 0;
    }
    return true;
}

bool AutoPlayer::Choose(bool& tap, engine::Vector2& at, const engine::Button*& button) const {
    tap = false;
    const services::LocalAdNetwork* local = LocalNetwork();
    if (const auto* video = local ? local->video() : nullptr) {
        // Watched to its end first: a rewarded video closed early pays nothing.
        if (video->completed) {
            at = local->Layout().videoClose.center();
            tap = true;
        }
        return true;
    }
    // The panel on top is the one a finger reaches: later siblings of the canvas draw over
    // earlier ones (an award can come up over the revive panel).
    const engine::Component* top = nullptr;
    const engine::Component* const panels[] = {levelUp_, award_, revive_, rating_, shop_};
    for (const engine::Component* panel : panels) {
        if (panel && panel->gameObject()->activeSelf() &&
            (!top || panel->transform()->GetSiblingIndex() > top->transform()->GetSiblingIndex()))
            top = panel;
    }
    if (!top)
        return false;
    if (top == levelUp_) {
        tap = levelUp_->isContinue && ScreenTarget::CentreOf(levelUp_->gameObject(), at);
    } else if (top == award_) {
        if (award_->cg->alpha >= 1) {
            const engine::Button* take = ScreenTarget::Usable(award_->doubleAwardBtn)
                                             ? award_->doubleAwardBtn
                                             : award_->awardBtn;
            tap = ScreenTarget::CentreOf(take->gameObject(), at);
        }
    } else if (top == shop_) {
        // It buys while it can (each purchase shows its hint, closed with a tap), watches the
        // video once for coins, then leaves.
        if (shop_->shopHint->gameObject()->activeSelf())
            tap = ScreenTarget::CentreOf(shop_->shopHint->gameObject(), at);
        else if (ScreenTarget::Usable(shop_->CoinBtn))
            button = shop_->CoinBtn;
        else if (!shopVideoTapped_ && ScreenTarget::Usable(shop_->adsBtn))
            button = shop_->adsBtn;
        else if (ScreenTarget::Usable(shop_->closeBtn))
            button = shop_->closeBtn;
        if (button)
            tap = ScreenTarget::CentreOf(button->gameObject(), at);
    } else if (top == rating_) {
        // No rating from a bot: it closes the prompt (the thanks view closes by itself).
        if (ScreenTarget::Usable(rating_->closeBtn))
            tap = ScreenTarget::CentreOf(rating_->closeBtn->gameObject(), at);
    } else if (revive_->btnCG->alpha >= 1 && ScreenTarget::Usable(revive_->clearBtm)) {
        tap = ScreenTarget::CentreOf(revive_->clearBtm->gameObject(), at);
    } else if (ScreenTarget::Usable(revive_->noBtn)) {
        tap = ScreenTarget::CentreOf(revive_->noBtn->gameObject(), at);
    }
    return true;
}

bool AutoPlayer::GoShopping() {
    if (!usesShop || !shop_ || !hud_ || dropsSinceShopping_ < kDropsBetweenShopping)
        return false;
    // Only when the visit can come to something: coins for a skin, or a video to earn them.
    const int price = Manager::ConfigManager::Instance().GetGameConfig().skinPrice;
    const bool canPay = PlayerManager::Instance().GetCoinNum() >= price ||
                        AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded);
    if (!canPay || ShopPanel::AllSkinsOwned() || !ScreenTarget::Usable(hud_->shopBtn) ||
        !ScreenTarget::CentreOf(hud_->shopBtn->gameObject(), tapAt_))
        return false;
    dropsSinceShopping_ = 0;
    shopVideoTapped_ = false;
    engine::Input::Instance().PressFinger(kFinger, tapAt_);
    state_ = State::Tapping;
    return true;
}

void AutoPlayer::Aim(const SphereBase& waiting) {
    engine::Input& input = engine::Input::Instance();
    const float x = waiting.transform()->position().x;
    const float error = target_ - x;
    // Close enough, unless the gap it aims for is narrower than that and it is not in yet; a
    // careless drop goes wherever the finger comes down.
    const bool arrived = std::abs(error) <= kAimTolerance && (careless_ || !Refused(waiting, x));
    if (arrived || aimFrames_ >= kMaxAimFrames) {
        input.ReleaseFinger(kFinger);
        state_ = State::Released;
        return;
    }
    ++aimFrames_;
    // Steered by what the sphere did, not by the formula alone: most of the way each frame.
    const float width = engine::Screen::Instance().size().x;
    // The sphere moves as the game moves it for a drag.
    const float worldPerPixel = GameTools::DragToWorld(1);
    const float maxStep = width * 0.08f;
    const float pixels = std::clamp(0.8f * error / worldPerPixel, -maxStep, maxStep);
    input.MoveFingerBy(kFinger, {pixels, 0});
}

float AutoPlayer::ChooseTarget(const SphereBase& waiting) const {
    // Columns refused for this sphere are passed over while others are left; when none is, the
    // pile has moved since and they are worth another try.
    float x = 0;
    if (BestColumn(waiting, true, x) || BestColumn(waiting, false, x))
        return x;
    return waiting.transform()->position().x;
}

bool AutoPlayer::BestColumn(const SphereBase& waiting, bool skipRefused, float& chosen) const {
    const PlayManager& play = PlayManager::Instance();
    const float rw = waiting.radiusx;
    const float lo = waiting.minX, hi = std::max(waiting.minX, waiting.maxX);
    bool fuse = false;
    float fuseX = 0, fuseOffset = 0, fuseHeight = 0;
    bool any = false;
    float lowX = 0, lowHeight = 0;
    const int columns = static_cast<int>((hi - lo) / kColumnStep) + 1;
    for (int i = 0; i <= columns; ++i) {
        const float x = std::min(lo + static_cast<float>(i) * kColumnStep, hi);
        if (skipRefused && Excluded(x))
            continue;
        if (Refused(waiting, x))
            continue;
        // Where a sphere let go here comes to rest first: the floor, or the sphere whose top
        // it meets highest up.
        float height = kFloorY + rw;
        const SphereBase* hit = nullptr;
        float hitOffset = 0;
        for (const SphereBase* s : play.gameSphereList) {
            const engine::Vector3 p = s->transform()->position();
            const float reach = s->radiusx + rw;
            const float dx = std::abs(p.x - x);
            if (dx >= reach)
                continue;
            const float contact = p.y + std::sqrt(reach * reach - dx * dx);
            if (contact > height) {
                height = contact;
                hit = s;
                hitOffset = dx / reach;
            }
        }
        if (hit && hit->sphereName == waiting.sphereName) {
            // Most squarely on top of its partner, then the lowest.
            if (!fuse || hitOffset < fuseOffset - 1e-3f ||
                (hitOffset <= fuseOffset + 1e-3f && height < fuseHeight)) {
                fuse = true;
                fuseX = x;
                fuseOffset = hitOffset;
                fuseHeight = height;
            }
        } else if (!any || height < lowHeight - 1e-3f ||
                   (height <= lowHeight + 1e-3f && std::abs(x) < std::abs(lowX))) {
            any = true;
            lowX = x;
            lowHeight = height;
        }
    }
    if (fuse)
        chosen = fuseX;
    else if (any)
        chosen = lowX;
    return fuse || any;
}

// Drawn only for a careless player, so a seeded run of a careful one plays as it always did.
bool AutoPlayer::Careless() const {
    return aimPercent < 100 && runtime_.random().Range(0, 100) >= aimPercent;
}

float AutoPlayer::RandomColumn(const SphereBase& waiting) const {
    return runtime_.random().Range(waiting.minX, std::max(waiting.minX, waiting.maxX));
}

bool AutoPlayer::Refused(const SphereBase& waiting, float x) const {
    // As the release test sees it: a sphere of another number reaching the waiting one where it
    // hangs. Its own number there is no obstacle but the partner it fuses with.
    const engine::Vector3 at{x, waiting.transform()->position().y, 0};
    for (const SphereBase* s : PlayManager::Instance().gameSphereList) {
        if (s->sphereName == waiting.sphereName)
            continue;
        const engine::Vector3 d = s->transform()->position() - at;
        const float reach = s->radiusx + waiting.radiusx;
        if (d.x * d.x + d.y * d.y < reach * reach)
            return true;
    }
    return false;
}

bool AutoPlayer::Excluded(float x) const {
    for (int i = 0; i < refusedCount_; ++i)
        if (std::abs(x - refused_[i]) < kRefusedWidth)
            return true;
    return false;
}

void AutoPlayer::Finish() {
    if (state_ == State::Done)
        return;
    if (state_ == State::Aiming)
        engine::Input::Instance().ReleaseFinger(kFinger);
    state_ = State::Done;
    if (onFinished)
        onFinished();
}
