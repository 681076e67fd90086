/*
 * Turns profile and play events into labels, slider positions and the next-sphere picture, and
 * passes button presses on to UIManager. Init finds the widgets, connects the events and then
 * loads the pictures, keyed by sphere number. The data handlers check their widget for null, so an
 * incomplete layout loses only the parts it lacks. Both sliders move through AnimateTo, each with
 * its own tween handle, so a new target replaces the slider's previous animation.
 */
#include "game/ui/UITop.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/play/PlayManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/TableManager.h"
#include "game/tables/BLTools.h"
#include "game/ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(UITop)

namespace {

// The sprite's name as a sphere number: decimal digits only, the whole name.
bool SphereNumberOf(const std::string& name, int& number) {
    const char* end = name.data() + name.size();
    // Parsing stops at the first character that does not fit: "12a" yields 12 but leaves at before
    // the "a", so the name is refused. A number too large for int is refused through error.
    const auto [at, error] = std::from_chars(name.data(), end, number);
    return !name.empty() && error == std::errc() && at == end;
}

}  // namespace

// The pictures come last, so an OnNextSphere raised before they are loaded would find an empty map
// and blank the image.
void UITop::Init() {
    InitUI();
    InitUIDataEvent();
    InitResource();
}

void UITop::InitUI() {
    engine::Transform* root = transform();
    currentLevelText = BLTools::GetChild<engine::Text>(root, "CurrentLevel/Text");
    nextLevelText = BLTools::GetChild<engine::Text>(root, "NextLevel/Text");
    levelSlider = BLTools::GetChild<engine::Slider>(root, "LevelSlider");
    scoreSlider = BLTools::GetChild<engine::Slider>(root, "ScoreSlider");
    scoreText = BLTools::GetChild<engine::Text>(root, "ScoreSlider/Score");
    restBtn = BLTools::GetChild<engine::Button>(root, "RestGameBtn");
    nextSphereImg = BLTools::GetChild<engine::Image>(root, "NextSphereImg");
    settingBtn = BLTools::GetChild<engine::Button>(root, "SettingBtn");
    coinText = BLTools::GetChild<engine::Text>(root, "Coin/Text");
    shopBtn = BLTools::GetChild<engine::Button>(root, "ShopBtn");
    maxShpereNum = BLTools::GetChild<engine::Text>(root, "maxSphereNum/Text");
    // This lookup yields the object itself, not a component; its transform is kept for
    // GetMaxSphereUIPos.
    engine::GameObject* icon = BLTools::GetChild(root, "maxSphereNum/Image");
    maxSphereTf = icon ? icon->transform() : nullptr;

    if (restBtn)
        subscriptions_.push_back(restBtn->onClick.Connect([this] { ClickRestBtn(); }));
    if (settingBtn)
        subscriptions_.push_back(settingBtn->onClick.Connect([this] { ClickSettingBtn(); }));
    if (shopBtn)
        subscriptions_.push_back(shopBtn->onClick.Connect([this] { ClickShop(); }));
}

void UITop::InitUIDataEvent() {
    PlayerManager& player = PlayerManager::Instance();
    subscriptions_.push_back(
        player.MaxScoreChangedEvent.Connect([this](int score) { ShowMaxScore(score); }));
    // One level change drives two handlers: this one writes the labels, the next resets the
    // slider's range and progress.
    subscriptions_.push_back(
        player.LevelChangedEvent.Connect([this](int level) { ShowLevel(level); }));
    subscriptions_.push_back(
        player.LevelChangedEvent.Connect([this](int level) { ShowLevelSlider(level); }));
    subscriptions_.push_back(
        player.CurrentScoreChangeEvent.Connect([this](int score) { ShowCurrentScore(score); }));
    subscriptions_.push_back(
        player.FuseSphereNumEvent.Connect([this](int count) { FuseNumChanged(count); }));
    subscriptions_.push_back(PlayManager::Instance().OnNextSphere.Connect(
        [this](int number) { ShowNextShpere(number); }));
    subscriptions_.push_back(
        player.CoinChangedEvent.Connect([this](int coins) { ShowCoin(coins); }));
    subscriptions_.push_back(player.MaxSphereNumChangedEvent.Connect(
        [this](int count) { OnMaxSphereNumChanged(count); }));
}

// A picture whose name is not a number is left out, so one stray file cannot stop the
// interface from starting.
void UITop::InitResource() {
    // Emptied first, so a repeated call leaves no pictures from an earlier load.
    nextSphereSp.clear();
    for (const engine::Sprite* sprite :
         engine::Resources::Instance().LoadAll<engine::Sprite>(kNextSpherePictures)) {
        int number = 0;
        if (!SphereNumberOf(sprite->name, number)) {
            engine::Log::Error("下一个球的图片名不是数字 " + sprite->path);
            continue;
        }
        // Names that parse to the same number share one entry: with "7" and "07" the one loaded
        // later wins.
        nextSphereSp[number] = sprite;
    }
}

engine::Vector3 UITop::GetMaxSphereUIPos() const {
    // Without the icon, the HUD's own position serves as the answer.
    if (!maxSphereTf)
        return transform()->position();
    // Asked between frames: the icon stands where the next frame draws it.
    engine::Canvas::ForceUpdateCanvases();
    return maxSphereTf->position();
}

void UITop::AnimateTo(engine::Slider* slider, engine::TweenHandle& tween, float target) {
    // Killed before the null check, so the old tween is stopped even when there is no slider to
    // animate. The new tween's lambdas hold the raw slider pointer, so the slider has to live as
    // long as the tween runs.
    tween.Kill();
    if (!slider)
        return;
    tween = engine::Tween::To(
                slider, [slider] { return slider->value(); },
                [slider](float v) { slider->SetValue(v); }, target, kSliderSeconds)
                .SetEase(engine::Ease::Linear);
}

void UITop::ShowMaxScore(int score) {
    // Moves only the upper end of the bar; the animated value comes from ShowCurrentScore.
    if (scoreSlider)
        scoreSlider->SetMaxValue(static_cast<float>(score));
}

// Level 4 gives the labels 4 and 5. At 2147483647 the second label reads 2147483648, which a
// 32-bit int could not hold.
void UITop::ShowLevel(int level) {
    if (currentLevelText)
        currentLevelText->SetText(std::to_string(level));
    // Wide, so that the last level the profile can hold still names one after it.
    if (nextLevelText)
        nextLevelText->SetText(std::to_string(static_cast<long long>(level) + 1));
}

void UITop::ShowLevelSlider(int level) {
    if (levelSlider) {
        // The range is set before the animation starts, so the bar runs down to zero on the new
        // level's scale. FuseNumChanged uses the same tween handle, so a fusion count arriving
        // during the run-down takes over from it.
        levelSlider->SetMinValue(0);
        levelSlider->SetMaxValue(static_cast<float>(TableManager::GetUpgradeExp(level)));
    }
    AnimateTo(levelSlider, sliderTw, 0);
}

// The best is read from the profile at the time of the call. A score of 120 against a best of 300
// shows "120 / 300"; once the score equals or passes the best, the score stands alone.
void UITop::ShowCurrentScore(int score) {
    const int best = PlayerManager::Instance().GetMaxScore();
    if (scoreText) {
        scoreText->SetText(best > score ? std::to_string(score) + " / " + std::to_string(best)
                                        : std::to_string(score));
    }
    AnimateTo(scoreSlider, scoreSliderTw, static_cast<float>(score));
}

void UITop::FuseNumChanged(int count) {
    const int exp = TableManager::GetUpgradeExp(PlayerManager::Instance().GetLevel());
    // Capped at what the level needs: with 10 needed, a count of 13 fills the bar to 10 and no
    // further.
    AnimateTo(levelSlider, sliderTw, static_cast<float>(std::min(count, exp)));
}

void UITop::ShowNextShpere(int number) {
    if (!nextSphereImg)
        return;
    auto it = nextSphereSp.find(number);
    if (it == nextSphereSp.end()) {
        // No wrong picture: the image goes blank until a number it has a picture for.
        nextSphereImg->SetEnabled(false);
        // Each missing number is logged once, however often that sphere comes up again.
        if (std::find(missingPictures_.begin(), missingPictures_.end(), number) ==
            missingPictures_.end()) {
            missingPictures_.push_back(number);
            engine::Log::Error("没有这个球的图片 " + std::to_string(number));
        }
        return;
    }
    // The sprite is replaced before the image is enabled, so an image coming back from blank does
    // not show its earlier picture.
    nextSphereImg->SetSprite(it->second);
    nextSphereImg->SetEnabled(true);
}

void UITop::ShowCoin(int coins) {
    if (coinText)
        coinText->SetText(std::to_string(coins));
}

void UITop::OnMaxSphereNumChanged(int count) {
    if (maxShpereNum)
        maxShpereNum->SetText("x" + std::to_string(count));
}

// A restart is offered only while the round is in play: not during a prop, a revive's bomb, a
// queued interruption or after the round was lost, where it would reach the loss a second time.
void UITop::ClickRestBtn() {
    if (!PlayManager::Instance().isGame)
        return;
    UIManager::Instance()->ClikRestBtn();
}

// Settings and shop have no isGame check, unlike the restart button, so their events are raised
// even while play is stopped.
void UITop::ClickSettingBtn() {
    UIManager::Instance()->ClickSettingBtn();
}

void UITop::ClickShop() {
    UIManager::Instance()->ClickShopBtn();
}
