#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

// Named states of keyframed properties of the object, authored as data and played back in game
// time, e.g. a looping scale pulse:
//   {"type": "Animator", "states": [{"name": "BtnScale", "loop": true,
//     "scale": [[0, 1, 1, 1], [0.3, 1.2, 1.2, 1.2], [0.6, 1, 1, 1]]}]}
// A key is [time, values...]; properties: "scale" (local scale), "rotation" (local Euler
// degrees), "position" (anchored position, or local position without a RectTransform) and
// "alpha" (the object's canvas group, else its graphic). Values between keys are interpolated
// linearly. A switched-off animator holds its pose.
class Animator : public ComponentOf<Animator> {
public:
    enum class Property { Scale, Rotation, Position, Alpha };
    struct Key {
        float time = 0;
        Vector3 value{0};
    };
    struct Track {
        Property property = Property::Scale;
        std::vector<Key> keys;
    };
    struct State {
        std::string name;
        bool loop = false;
        float length = 0;  // the last key's time
        std::vector<Track> tracks;
    };

    std::vector<State> states;
    std::string defaultState;  // played when the animator first runs
    float speed = 1;

    static void Describe(FieldList<Animator>& f);

    // Starts a state from its beginning; an unknown name is logged once and changes nothing.
    void Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    const std::string& currentState() const;
    float time() const { return time_; }

    void Start() override;
    void Update() override;

    // Samples a state at a time onto the object.
    void Sample(const State& state, float t);

private:
    Transient<const State*> playing_ = nullptr;
    Transient<float> time_ = 0;
    Transient<std::vector<std::string>> unknown_;  // names already logged
};

}  // namespace engine
