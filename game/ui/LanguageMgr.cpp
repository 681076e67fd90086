/*
 * Keeps the interface's localization on Chinese or English to match the device. Init makes the
 * first choice; after ListenToPause, each resume compares the wanted language with languageStr,
 * the last one set, and selects again only when they differ.
 */
#include "game/ui/LanguageMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/run/Runtime.h"
#include "engine/run/SceneInstance.h"
#include "engine/ui/Localization.h"
#include "game/ui/GameTools.h"

ENGINE_REGISTER_COMPONENT(LanguageMgr)

LanguageMgr* LanguageMgr::Instance() {
    return &engine::SceneInstance<LanguageMgr>::Get();
}

void LanguageMgr::Awake() {
    engine::SceneInstance<LanguageMgr>::Register(this);
}

void LanguageMgr::Init() {
    Select();
}

void LanguageMgr::ListenToPause(engine::Event<bool>& applicationPause) {
    pause_ = applicationPause.Connect([this](bool paused) { OnPause(paused); });
}

void LanguageMgr::OnPause(bool isPause) {
    if (isPause)
        return;
    if (Wanted() != languageStr)
        Select();
}

// A system language other than Chinese gives English.
std::string LanguageMgr::Wanted() {
    return GameTools::GetLanguageIsChinese() ? "Chinese" : "English";
}

void LanguageMgr::Select() {
    languageStr = Wanted();
    engine::Localization::Instance().SetCurrentLanguage(languageStr);
}
