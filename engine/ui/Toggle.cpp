/*
 * Switches a toggle on or off, keeps its visuals in step, and lets a group hold its members to one
 * that is on. Both setters and the group go through Toggle::Set, which stores the state, has the
 * group turn the others off, updates the visuals and then raises the event. References are
 * resolved lazily, so most entry points call Resolve first. Toggle and group hold raw pointers to
 * each other, and each side's OnDestroy clears the other's.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ChildPath.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Describe(FieldList<Toggle>& f) {
    DescribeSelectable(f);
    f("graphic", &Toggle::graphicPath)("group", &Toggle::groupPath)("shows", &Toggle::shows);
    // Stored straight into the field, so loading raises no event; Resolve brings the visuals and
    // group into line later.
    f.Custom("isOn", [](Toggle& t, const FieldValue& j, const FieldContext&) {
        return field::Read(j, t.isOn_);
    });
}

void Toggle::Resolve() {
    if (resolved_ || !gameObject())
        return;
    // Set before the work because SetGroup below calls Resolve again, which would otherwise
    // recurse without end.
    resolved_ = true;
    graphic_ = ResolveChildPath(*this, graphicPath, "graphic");
    shown_.clear();
    for (const std::string& p : shows)
        if (GameObject* go = ResolveChildPath(*this, p, "shows"))
            shown_.push_back(go);
    if (!groupPath.empty()) {
        if (GameObject* go = ResolveChildPath(*this, groupPath, "group")) {
            if (auto* g = go->GetComponent<ToggleGroup>()) {
                SetGroup(g);
            } else {
                Log::Warning(ObjectPath(gameObject()) + ": group '" + groupPath +
                             "' has no ToggleGroup");
            }
        }
    }
    ApplyVisuals();
}

void Toggle::Awake() {
    Selectable::Awake();
    Resolve();
}

void Toggle::OnDestroy() {
    if (group_)
        group_->Unregister(this);
    group_ = nullptr;
}

ToggleGroup* Toggle::group() {
    Resolve();
    return group_;
}

void Toggle::SetGroup(ToggleGroup* g) {
    Resolve();
    if (group_ == g)
        return;
    if (group_)
        group_->Unregister(this);
    group_ = g;
    if (group_) {
        group_->Register(this);
        // Joining while on turns the others off: if A and B are both on and B joins after A, B
        // stays on.
        if (isOn_)
            group_->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
// Silences this toggle's event only; others the group turns off still raise theirs.
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    Resolve();
    if (isOn_ == on)
        return;
    isOn_ = on;
    // The others in the group go off first, so a listener of this toggle sees its view alone.
    if (on && group_)
        group_->NotifyToggleOn(this);
    ApplyVisuals();
    if (notify)
        onValueChanged.Raise(on);
}

void Toggle::ApplyVisuals() {
    if (graphic_) {
        // A Graphic is disabled alone, leaving its object active; without one the whole object is
        // switched. The toggle's own object is left untouched.
        if (auto* g = graphic_->GetComponent<Graphic>(); g && graphic_ != gameObject()) {
            g->SetEnabled(isOn_);
        } else if (graphic_ != gameObject()) {
            graphic_->SetActive(isOn_);
        }
    }
    for (GameObject* go : shown_)
        if (go->activeSelf() != isOn_)
            go->SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    Resolve();
    // Blocks clicks only; SetIsOn(false) from code still switches the toggle off.
    if (isOn_ && group_ && !group_->allowSwitchOff)
        return;
    SetIsOn(!isOn_);
}

ENGINE_REGISTER_COMPONENT(Toggle)

void ToggleGroup::Describe(FieldList<ToggleGroup>& f) {
    f("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end())
        toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Set runs listeners, which may register toggles and reallocate the vector, so this goes by
    // index.
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i];
        if (t != on && t->isOn_)
            t->Set(false, true);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn_)
            return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    for (std::size_t i = 0; i < toggles_.size(); ++i)
        toggles_[i]->Set(false, true);
}

// With A, B, C registered and B and C on, B stays and C goes off; with none on, A goes on unless
// allowSwitchOff.
void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty())
        toggles_.front()->Set(true, true);
    Toggle* first = ActiveToggle();
    for (std::size_t i = 0; i < toggles_.size(); ++i)
        if (toggles_[i] != first && toggles_[i]->isOn_)
            toggles_[i]->Set(false, true);
}

void ToggleGroup::Start() {
    EnsureValidState();
}

void ToggleGroup::OnDestroy() {
    // Keeps a toggle that outlives the group from calling Unregister on it.
    for (Toggle* t : toggles_)
        t->group_ = nullptr;
    toggles_.clear();
}

ENGINE_REGISTER_COMPONENT(ToggleGroup)

}  // namespace engine
