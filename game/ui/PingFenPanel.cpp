/*
 * Asks the player once for a star rating and thanks them for it. The end of an event leads to
 * ShowPingFen, which decides whether to ask; Show then resets the question page. The slider drives
 * the lit stars, and the confirm button reports the score, swaps to the thanks page and schedules
 * the hiding. The children looked up in Init are mostly checked for null before use, so a layout
 * without some of them still works.
 */
#include "game/ui/PingFenPanel.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/play/EventManager.h"
#include "game/player/PlayerManager.h"
#include "game/tables/BLTools.h"
#include "game/ui/GameTools.h"
#include "game/ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(PingFenPanel)

namespace {

// Canvas children that are always up while playing, not panels a prompt could cover.
constexpr std::string_view kPlayLayers[] = {"Top", "PlayGuide", "PropUI"};

}  // namespace

void PingFenPanel::Init() {
    engine::Transform* root = transform();
    pingfenGo = BLTools::GetChild(root, "bg");
    thanksGo = BLTools::GetChild(root, "thanks");
    slider = BLTools::GetChild<engine::Slider>(root, "bg/ScoreSlider");
    closeBtn = BLTools::GetChild<engine::Button>(root, "bg/CloseBtn");
    trueBtn = BLTools::GetChild<engine::Button>(root, "bg/Button");
    stars_.clear();
    // The objects are named 1 to 5 while the list counts from 0, so star "1" is entry 0.
    for (int i = 1; i <= 5; ++i)
        stars_.push_back(
            BLTools::GetChild(root, "bg/ScoreSlider/Stars/" + std::to_string(i) + "/On"));

    // The range and start value are set before the handler is connected, so they do not reach
    // ShowStars; the explicit ShowStars(0) below sets the first state.
    if (slider) {
        slider->SetMinValue(0);
        slider->SetMaxValue(5);
        slider->SetWholeNumbers(true);
        slider->SetValue(0);
        subscriptions_.push_back(slider->onValueChanged.Connect(
            [this](float v) { ShowStars(static_cast<int>(std::lround(v))); }));
    }
    ShowStars(0);
    if (trueBtn)
        subscriptions_.push_back(trueBtn->onClick.Connect([this] { ClickTrue(); }));
    if (closeBtn)
        subscriptions_.push_back(closeBtn->onClick.Connect([this] { ClickClose(); }));
    subscriptions_.push_back(
        EventManager::Instance().OnCallEventEnd.Connect([this] { ShowPingFen(); }));
}

void PingFenPanel::ShowPingFen() {
    PlayerManager& player = PlayerManager::Instance();
    // The question waits for a later event if the level is too low or another panel is open,
    // because the flag is set only after all these tests pass.
    if (gameObject()->activeSelf() || player.GetIsPingFen() != kToBeAsked ||
        player.GetLevel() < kAskFromLevel || IsAnotherPanelOpen())
        return;
    // Asked once: the flag reaches the file with the next save.
    player.SetIsPingFen();
    Show();
}

bool PingFenPanel::IsAnotherPanelOpen() const {
    engine::Transform* canvas = transform()->parent();
    // With no parent there are no sibling panels to look through.
    if (!canvas)
        return false;
    for (engine::Transform* child : canvas->children()) {
        const engine::GameObject* go = child->gameObject();
        if (go == gameObject() || !go->activeSelf())
            continue;
        bool playLayer = false;
        for (std::string_view name : kPlayLayers)
            playLayer |= go->name == name;
        // Open means something of it is on the screen.
        if (!playLayer && go->GetComponentInChildren<engine::Graphic>())
            return true;
    }
    return false;
}

void PingFenPanel::Show() {
    // A hide still pending from an earlier thanks page would otherwise close the panel in the
    // middle of the new showing.
    engine::CancelInvoke(closing_);
    if (pingfenGo)
        pingfenGo->SetActive(true);
    if (thanksGo)
        thanksGo->SetActive(false);
    if (slider)
        slider->SetValue(0);
    gameObject()->SetActive(true);
}

void PingFenPanel::ClickTrue() {
    // Rounding keeps a value such as 2.9999 from being cut to 2. A missing slider counts as 0
    // stars, and 0 leaves the question open without reporting anything.
    const int stars = slider ? static_cast<int>(std::lround(slider->value())) : 0;
    if (stars == 0)
        return;
    UIManager::Instance()->AppOfScore(stars);
    if (pingfenGo)
        pingfenGo->SetActive(false);
    if (thanksGo)
        thanksGo->SetActive(true);
    // The handle is kept so that Show can cancel this delayed hide.
    closing_ = engine::Invoke(
        this, [this] { gameObject()->SetActive(false); }, kThanksSeconds);
    if (stars >= kStoreFromStars)
        GameTools::OnRateToMarket();
}

void PingFenPanel::ClickClose() {
    // Closing reports 0, a score ClickTrue never sends, so a dismissal can be told from a rating.
    UIManager::Instance()->AppOfScore(0);
    gameObject()->SetActive(false);
}

void PingFenPanel::ShowStars(int stars) {
    // Every star is set on each call, so lowering the score also turns stars off: with 3, entries
    // 0 to 2 are lit and 3 and 4 are dark.
    for (std::size_t i = 0; i < stars_.size(); ++i) {
        if (stars_[i])
            stars_[i]->SetActive(static_cast<int>(i) < stars);
    }
}
