/*
 * Connects three switches to the player's stored settings and keeps an icon beside each in step.
 * Init finds the widgets, attaches the handlers and then loads the stored values into the
 * switches; from there a change goes from the switch to PlayerManager and on to ShowIcon. Showing
 * and hiding only toggle the object's active state.
 */
#include "game/ui/SettingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/player/PlayerManager.h"
#include "game/tables/BLTools.h"
#include "game/ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(SettingPanel)

void SettingPanel::Init() {
    engine::Transform* root = transform();
    backBtn = BLTools::GetChild<engine::Button>(root, "SettingBg/BackBtn");
    sfxToggle = BLTools::GetChild<engine::Toggle>(root, "SettingBg/Setting/SFX/Toggle");
    musicToggle = BLTools::GetChild<engine::Toggle>(root, "SettingBg/Setting/MUSIC/Toggle");
    vibbationToggle = BLTools::GetChild<engine::Toggle>(root, "SettingBg/Setting/VIBBATION/Toggle");

    subscriptions_.push_back(
        UIManager::Instance()->ClickSettingBtnEvent.Connect([this] { Show(); }));
    if (backBtn)
        subscriptions_.push_back(backBtn->onClick.Connect([this] { Hide(); }));
    PlayerManager& player = PlayerManager::Instance();
    // Read before the first ShowIcon call, while the images still carry their authored paths. The
    // handlers keep copies of these icons, so the "on" path stays known after the picture has been
    // swapped.
    const SwitchIcon sfxIcon = FindIcon(root->Find("SettingBg/Setting/SFX"));
    const SwitchIcon musicIcon = FindIcon(root->Find("SettingBg/Setting/MUSIC"));
    const SwitchIcon vibbationIcon = FindIcon(root->Find("SettingBg/Setting/VIBBATION"));
    if (sfxToggle)
        subscriptions_.push_back(sfxToggle->onValueChanged.Connect([&player, sfxIcon](bool on) {
            player.SetIsSfs(on);
            ShowIcon(sfxIcon, on);
        }));
    if (musicToggle)
        subscriptions_.push_back(musicToggle->onValueChanged.Connect([&player, musicIcon](bool on) {
            player.SetIsMusic(on);
            ShowIcon(musicIcon, on);
        }));
    if (vibbationToggle)
        subscriptions_.push_back(
            vibbationToggle->onValueChanged.Connect([&player, vibbationIcon](bool on) {
                player.SetIsVibbation(on);
                ShowIcon(vibbationIcon, on);
            }));

    // After the handlers: a switch authored otherwise hands the stored value back once.
    if (sfxToggle)
        sfxToggle->SetIsOn(player.GetIsSfx());
    if (musicToggle)
        musicToggle->SetIsOn(player.GetIsMusic());
    if (vibbationToggle)
        vibbationToggle->SetIsOn(player.GetIsVibbation());
    // A switch that already stood at the stored value may not call its handler, so the icons are
    // set here directly as well.
    ShowIcon(sfxIcon, player.GetIsSfx());
    ShowIcon(musicIcon, player.GetIsMusic());
    ShowIcon(vibbationIcon, player.GetIsVibbation());
}

// A missing row or image yields an icon without an image, which ShowIcon skips, so a layout
// lacking one still works.
SettingPanel::SwitchIcon SettingPanel::FindIcon(engine::Transform* row) {
    SwitchIcon icon;
    if (!row)
        return icon;
    icon.image = BLTools::GetChild<engine::Image>(row, "Icon");
    if (icon.image)
        icon.onPath = icon.image->spritePath;
    return icon;
}

// With onPath "a/b", off shows "a/b_off" and on shows "a/b". The name is built from onPath, not
// from the image's current path, so switching off twice does not add the suffix twice.
void SettingPanel::ShowIcon(const SwitchIcon& icon, bool on) {
    if (icon.image && !icon.onPath.empty())
        icon.image->SetSpritePath(on ? icon.onPath : icon.onPath + "_off");
}

void SettingPanel::Show() {
    gameObject()->SetActive(true);
}

void SettingPanel::Hide() {
    gameObject()->SetActive(false);
}
