#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off switch. A click flips it (a toggle in a group that may not be switched off stays on);
// the check graphic shows while it is on; the objects on its "shows" list are active exactly
// while it is on, so tabs switch their views as scene set-up. References are child paths
// resolved on first use.
class Toggle : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
public:
    std::string graphicPath;  // "graphic": shown while on
    std::string groupPath;    // "group": the ToggleGroup's object
    std::vector<std::string> shows;
    Event<bool> onValueChanged;

    static void Describe(FieldList<Toggle>& f);

    bool isOn() const { return isOn_; }
    // Changes the state and raises onValueChanged when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group();
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& data) override;
    void Awake() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Resolve();
    void Set(bool on, bool notify);
    void ApplyVisuals();

    bool isOn_ = false;
    Transient<bool> resolved_ = false;
    Transient<ToggleGroup*> group_ = nullptr;
    Transient<GameObject*> graphic_ = nullptr;
    Transient<std::vector<GameObject*>> shown_;
};

}  // namespace engine
