/*
 * Binds three toggles to the profile in both directions: Init connects each toggle's change event
 * to a PlayerManager setter, then loads the stored values into the toggles. UIManager's settings
 * event opens the panel and the back button closes it, both by switching the object's active flag.
 * Each widget is checked for null on its own, so a missing one costs only its own function.
 */
#include "game/ui/SettingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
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
    // The toggle handlers capture this reference and not the panel, so the PlayerManager must
    // outlive the subscriptions held here.
    PlayerManager& player = PlayerManager::Instance();
    if (sfxToggle)
        subscriptions_.push_back(
            sfxToggle->onValueChanged.Connect([&player](bool on) { player.SetIsSfs(on); }));
    if (musicToggle)
        subscriptions_.push_back(
            musicToggle->onValueChanged.Connect([&player](bool on) { player.SetIsMusic(on); }));
    if (vibbationToggle)
        subscriptions_.push_back(vibbationToggle->onValueChanged.Connect(
            [&player](bool on) { player.SetIsVibbation(on); }));

    // After the handlers: a switch authored otherwise hands the stored value back once.
    if (sfxToggle)
        sfxToggle->SetIsOn(player.GetIsSfx());
    if (musicToggle)
        musicToggle->SetIsOn(player.GetIsMusic());
    if (vibbationToggle)
        vibbationToggle->SetIsOn(player.GetIsVibbation());
}

void SettingPanel::Show() {
    gameObject()->SetActive(true);
}

void SettingPanel::Hide() {
    gameObject()->SetActive(false);
}
