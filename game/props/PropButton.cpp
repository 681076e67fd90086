/*
 * Holds the display and payment rules of a prop button as stateless functions that work on the
 * widgets and prop id they are handed. A button is usable when there is stock or a ready video,
 * and either fact can change alone, so each of the two Show functions receives the one that
 * changed and looks up the other. Press applies the same order of payment: stock first, video
 * second.
 */
#include "game/props/PropButton.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsMgr.h"
#include "game/play/PlayManager.h"
#include "game/play/SphereBase.h"
#include "game/player/PlayerManager.h"
#include "game/tables/BLTools.h"

void PropButton::Find(const engine::Component& owner, engine::Button*& button,
                      engine::Image*& videoImg, engine::Text*& numText) {
    // The results are stored as found, null included, which is why the functions below test each
    // widget before using it.
    button = owner.gameObject()->GetComponent<engine::Button>();
    videoImg = BLTools::GetChild<engine::Image>(owner.transform(), "VideoImg");
    numText = BLTools::GetChild<engine::Text>(owner.transform(), "NumText");
}

void PropButton::ShowStock(engine::Button* button, engine::Image* videoImg, engine::Text* numText,
                           int count) {
    const bool stocked = count > 0;
    if (numText) {
        if (stocked)
            numText->SetText("x" + std::to_string(count));
        // The count and the video icon are never shown together: a stock of 3 shows "x3" and hides
        // the icon, while 0 hides the label with its old text and shows the icon.
        numText->gameObject()->SetActive(stocked);
    }
    if (videoImg)
        videoImg->gameObject()->SetActive(!stocked);
    if (button)
        button->SetInteractable(stocked ||
                                AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded));
}

void PropButton::ShowVideoReady(engine::Button* button, int propId, bool ready) {
    // A video that stops being ready must not disable a button that still has stock.
    if (button)
        button->SetInteractable(PlayerManager::Instance().GetPropNum(propId) > 0 || ready);
}

void PropButton::Press(int propId, PropManager::PropType type,
                       const engine::Function<void()>& start, engine::Function<void()> reward) {
    if (!PlayManager::Instance().isGame)
        return;
    // Reported before payment is known, so it also happens for a press that finds neither stock
    // nor video.
    PropManager::Instance().ClickPropBtn(type);
    PlayerManager& player = PlayerManager::Instance();
    // The prop starts only if the spend succeeded, and the return keeps a paid press from also
    // playing a video.
    if (player.SpendProp(propId, PlayManager::Instance().gameSphereList)) {
        start();
        return;
    }
    AdsMgr& ads = AdsMgr::Instance();
    // With no stock and no ready video the press ends here and reward is dropped without being
    // run.
    if (ads.IsAdsReady(AdsMgr::AdsType::Rewarded))
        ads.ShowRewardedVideo(std::move(reward));
}
