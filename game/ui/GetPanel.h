#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace engine {
class Button;
class CanvasGroup;
class LocalizedText;
class Text;
}  // namespace engine

// Pays coins for a new sphere number of the award table, as a hint of the hint queue: the plain
// award, or the award times the configured multiplier for a rewarded video watched to its end.
// Each showing hands back to the queue exactly once, when it closes.
class GetPanel : public engine::ComponentOf<GetPanel> {
public:
    engine::CanvasGroup* cg = nullptr;
    engine::Text* text = nullptr;
    engine::LocalizedText* _localizationParamsManager = nullptr;
    engine::Button* awardBtn = nullptr;
    engine::Text* awardText = nullptr;
    engine::Button* doubleAwardBtn = nullptr;
    engine::Text* doubleAwardText = nullptr;
    int award = 0;
    int doubleAward = 0;

    void Init();

    // The plain award times the multiplier, worked out wide and held to the range of a count.
    static int DoubleAward(int award, int multiplier);

private:
    void Show(int sphereNumber);
    void ClickAward();
    void ClickDoubleAward();
    void OnRewardedReadyChanged(bool ready);
    void Close();

    std::vector<engine::Subscription> subscriptions_;
    // Counts the showings, so that a video finished after its showing ended pays nothing.
    std::uint32_t showing_ = 0;
};
