#include "game/ui/LanguageMgr.h"

#include "engine/core/GameObject.h"
#include "engine/run/Runtime.h"
#include "engine/ui/Localization.h"
#include "game/play/GameManager.h"
#include "game/play/SceneInstance.h"
#include "game/ui/GameTools.h"

ENGINE_REGISTER_COMPONENT(LanguageMgr)

LanguageMgr* LanguageMgr::Instance() {
    engine::Runtime& runtime = engine::Runtime::Current();
    auto& slot = runtime.Get<SceneInstance<LanguageMgr>>();
    if (slot.instance)
        return slot.instance;
    if (auto* found = runtime.scene().FindObjectOfType<LanguageMgr>())
        return slot.instance = found;
    slot.instance = engine::GameObject::Create("LanguageMgr")->AddComponent<LanguageMgr>();
    return slot.instance;
}

void LanguageMgr::Awake() {
    auto& slot = engine::Runtime::Current().Get<SceneInstance<LanguageMgr>>();
    if (!slot.instance)
        slot.instance = this;
}

void LanguageMgr::Init() {
    if (GameManager* driver = GameManager::Instance())
        pause_ = driver->OnApplicationPauseEvemt.Connect([this](bool paused) { OnPause(paused); });
    Select();
}

void LanguageMgr::OnPause(bool isPause) {
    if (isPause)
        return;
    if (Wanted() != languageStr)
        Select();
}

std::string LanguageMgr::Wanted() {
    return GameTools::GetLanguageIsChinese() ? "Chinese" : "English";
}

void LanguageMgr::Select() {
    languageStr = Wanted();
    engine::Localization::Instance().SetCurrentLanguage(languageStr);
}
