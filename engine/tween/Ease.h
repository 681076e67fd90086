#pragma once

namespace engine {

// Easing curves of tweens: each maps progress 0..1 to an eased fraction with 0 -> 0 and 1 -> 1
// (Back and Elastic overshoot on the way).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kAllEases[] = {
    Ease::Linear,     Ease::InSine,       Ease::OutSine,     Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,     Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,     Ease::InOutQuart,  Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,       Ease::OutCirc,     Ease::InOutCirc, Ease::InElastic,
    Ease::OutElastic, Ease::InOutElastic, Ease::InBack,      Ease::OutBack,   Ease::InOutBack,
    Ease::InBounce,   Ease::OutBounce,    Ease::InOutBounce,
};

// The eased fraction at progress t; t outside 0..1 is clamped. An unknown value eases linearly.
float EaseValue(Ease ease, float t);

}  // namespace engine
