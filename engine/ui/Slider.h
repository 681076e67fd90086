#pragma once

#include <string>

#include "engine/assets/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::pair<SliderDirection, const char*> kNames[] = {
        {SliderDirection::LeftToRight, "LeftToRight"},
        {SliderDirection::RightToLeft, "RightToLeft"},
        {SliderDirection::BottomToTop, "BottomToTop"},
        {SliderDirection::TopToBottom, "TopToBottom"}};
};

// A value between min and max (snapped to whole numbers when asked), shown by stretching the
// fill's anchors and placing the handle's; a press jumps the value to the finger and a drag
// follows it. Fill and handle are child paths resolved on first use.
class Slider : public ComponentOf<Slider, Selectable>,
               public IInitializePotentialDragHandler,
               public IDragHandler {
public:
    std::string fillRectPath;    // "fillRect"
    std::string handleRectPath;  // "handleRect"
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> onValueChanged;

    static void Describe(FieldList<Slider>& f);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    float normalizedValue() const;

    // Each setter re-clamps the value and raises onValueChanged when the value changed.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void Awake() override;

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void Resolve();
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& data);

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    Transient<bool> resolved_ = false;
    Transient<RectTransform*> fill_ = nullptr;
    Transient<RectTransform*> handle_ = nullptr;
};

}  // namespace engine
