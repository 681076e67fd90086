#pragma once

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

// The drag hint: up whenever play starts or resumes, gone at the first touch of play or when the
// round is lost. It draws over the tray but is never hit by the pointer, so a touch through it
// still aims.
class PlayGuide : public engine::ComponentOf<PlayGuide> {
public:
    void Init();

private:
    void Show();
    void Hide();

    std::vector<engine::Subscription> subscriptions_;
};
