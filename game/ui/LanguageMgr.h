#pragma once

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"

// Chinese or English, following the device's system language: chosen at start-up and again
// whenever the game comes back to the foreground with the system language changed.
class LanguageMgr : public engine::ComponentOf<LanguageMgr> {
public:
    // The scene's LanguageMgr, made by the driver at start-up.
    static LanguageMgr* Instance();

    std::string languageStr;  // "Chinese" or "English"; empty before the first choice

    void Awake() override;
    // Once, right after the interface is built.
    void Init();
    // The driver's pause list: a resume re-checks the system language.
    void ListenToPause(engine::Event<bool>& applicationPause);
    void OnPause(bool isPause);

private:
    static std::string Wanted();
    void Select();

    engine::Subscription pause_;
};
