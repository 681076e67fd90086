#pragma once

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on; unless allowSwitchOff, exactly one once it has started
// (the first registered toggle is switched on when none is).
class ToggleGroup : public ComponentOf<ToggleGroup> {
public:
    bool allowSwitchOff = false;

    static void Describe(FieldList<ToggleGroup>& f);

    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    void Start() override;
    void OnDestroy() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t);
    void EnsureValidState();

    Transient<std::vector<Toggle*>> toggles_;
};

}  // namespace engine
