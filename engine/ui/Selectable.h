#pragma once

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

enum class SelectableTransition { None, ColorTint };

template <>
struct EnumNames<SelectableTransition> {
    static constexpr std::pair<SelectableTransition, const char*> kNames[] = {
        {SelectableTransition::None, "None"}, {SelectableTransition::ColorTint, "ColorTint"}};
};

// Base of the widgets a finger uses (button, toggle, slider): whether it can be used now, and
// the tint of its target graphic for the normal, pressed and dimmed (not interactable) looks.
// A widget is usable when it is interactable, enabled and no canvas group above forbids it.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    std::string targetGraphicPath;  // authored as "targetGraphic"; empty: the graphic on the object
    SelectableTransition transition = SelectableTransition::ColorTint;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    bool IsInteractable() const;
    void SetInteractable(bool on);
    bool pressed() const { return pressed_; }
    Graphic* targetGraphic();
    void SetTargetGraphic(Graphic* g);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

protected:
    template <class T>
    static void DescribeSelectable(FieldList<T>& f) {
        f("interactable", &T::interactable)("targetGraphic", &T::targetGraphicPath);
        f("transition", &T::transition)("normalColor", &T::normalColor);
        f("pressedColor", &T::pressedColor)("disabledColor", &T::disabledColor);
    }
    void ApplyTint();

private:
    Transient<Graphic*> target_ = nullptr;
    Transient<bool> targetResolved_ = false;
    Transient<bool> pressed_ = false;
};

}  // namespace engine
