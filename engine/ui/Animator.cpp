/*
 * Turns authored JSON into named states of keyframe tracks and plays one state at a time on the
 * object. Loading goes through ReadStates and ReadTrack, which refuse malformed data as a whole.
 * Play picks a state and shows its first pose, Update moves the clock on, and both hand over to
 * Sample, which writes the interpolated values to the object. The playing state is held as a
 * pointer into the states vector, so that vector has to stay unchanged while a state plays.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/JsonField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/run/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ChildPath.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The width is the number of values after the time, so a scale key (width 3) has four numbers.
// Components a property doesn't supply stay 0, such as z for a position.
bool ReadTrack(const nlohmann::json& j, Animator::Property property, int width,
               Animator::Track& out) {
    // An empty track is refused because ReadStates reads its last key and SampleKeys its first.
    if (!j.is_array() || j.empty())
        return false;
    out.property = property;
    out.keys.clear();
    for (const auto& k : j) {
        if (!k.is_array() || k.size() != static_cast<std::size_t>(width + 1))
            return false;
        Animator::Key key;
        for (std::size_t i = 0; i < k.size(); ++i)
            if (!k[i].is_number())
                return false;
        key.time = k[0].get<float>();
        for (int i = 0; i < width; ++i)
            key.value[i] = k[static_cast<std::size_t>(i + 1)].get<float>();
        out.keys.push_back(key);
    }
    // A stable sort keeps keys of equal time in authored order, so two keys at 0.3 make a jump:
    // the first holds at 0.3, the second leads on from there.
    std::stable_sort(
        out.keys.begin(), out.keys.end(),
        [](const Animator::Key& a, const Animator::Key& b) { return a.time < b.time; });
    return true;
}

bool ReadStates(Animator& a, const nlohmann::json& j) {
    if (!j.is_array())
        return false;
    // Filled apart from the animator, so that a bad entry leaves its present states untouched.
    std::vector<Animator::State> states;
    static constexpr std::pair<const char*, std::pair<Animator::Property, int>> kProps[] = {
        {"scale", {Animator::Property::Scale, 3}},
        {"rotation", {Animator::Property::Rotation, 3}},
        {"position", {Animator::Property::Position, 2}},
        {"alpha", {Animator::Property::Alpha, 1}}};
    for (const auto& s : j) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return false;
        Animator::State state;
        state.name = s["name"].get<std::string>();
        if (auto it = s.find("loop"); it != s.end()) {
            if (!it->is_boolean())
                return false;
            state.loop = it->get<bool>();
        }
        for (const auto& [key, prop] : kProps) {
            auto it = s.find(key);
            if (it == s.end())
                continue;
            Animator::Track track;
            if (!ReadTrack(*it, prop.first, prop.second, track))
                return false;
            // The longest track sets the length: with scale ending at 0.6 and alpha at 0.4 it is
            // 0.6, and alpha holds its last value from 0.4 on.
            state.length = std::max(state.length, track.keys.back().time);
            state.tracks.push_back(std::move(track));
        }
        states.push_back(std::move(state));
    }
    a.states = std::move(states);
    return true;
}

// Holds the first value before the first key and the last value after the last. Between keys at 0
// (value 1) and 0.3 (value 1.2), t = 0.15 gives k = 0.5 and the value 1.1.
Vector3 SampleKeys(const std::vector<Animator::Key>& keys, float t) {
    if (t <= keys.front().time)
        return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Animator::Key& a = keys[i - 1];
            const Animator::Key& b = keys[i];
            const float span = b.time - a.time;
            const float k = span > 0 ? (t - a.time) / span : 1;
            return a.value + (b.value - a.value) * k;
        }
    }
    return keys.back().value;
}

}  // namespace

void Animator::Describe(FieldList<Animator>& f) {
    f("defaultState", &Animator::defaultState)("speed", &Animator::speed);
    f.Custom("states", [](Animator& a, const FieldValue& source, const FieldContext&) {
        const nlohmann::json& j = AsJson(source);
        return ReadStates(a, j);
    });
}

const std::string& Animator::currentState() const {
    // A static string, so that the returned reference stays valid when nothing plays.
    static const std::string kNone;
    return playing_ ? playing_->name : kNone;
}

void Animator::Play(std::string_view name) {
    for (const State& s : states) {
        if (s.name == name) {
            playing_ = &s;
            time_ = 0;
            Sample(s, 0);
            return;
        }
    }
    if (std::find(unknown_.begin(), unknown_.end(), name) == unknown_.end()) {
        unknown_.emplace_back(name);
        Log::Warning(ObjectPath(gameObject()) + ": Animator has no state '" + std::string(name) +
                     "'");
    }
}

// The object keeps its pose and time() its last value.
void Animator::Stop() {
    playing_ = nullptr;
}

void Animator::Start() {
    // A state started by Play before this point wins over the default.
    if (!playing_ && !defaultState.empty())
        Play(defaultState);
}

void Animator::Update() {
    if (!playing_)
        return;
    time_ += Runtime::Current().time().deltaTime * speed;
    const State& s = *playing_;
    // A state without duration is just a pose; handling it here also keeps fmod below from
    // dividing by zero.
    if (s.length <= 0) {
        Sample(s, 0);
        if (!s.loop)
            playing_ = nullptr;
        return;
    }
    if (time_ >= s.length) {
        if (s.loop) {
            // Carries the overshoot into the next round: at length 0.6, a time of 0.65 becomes
            // 0.05.
            time_ = std::fmod(time_, s.length);
        } else {
            // Lands exactly on the end pose, which a frame step would otherwise overshoot.
            Sample(s, s.length);
            playing_ = nullptr;
            return;
        }
    }
    Sample(s, time_);
}

void Animator::Sample(const State& state, float t) {
    Transform* tf = transform();
    for (const Track& track : state.tracks) {
        const Vector3 v = SampleKeys(track.keys, t);
        switch (track.property) {
            case Property::Scale:
                tf->SetLocalScale(v);
                break;
            case Property::Rotation:
                tf->SetLocalEulerAngles(v);
                break;
            case Property::Position:
                if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
                    rt->anchoredPosition = Vector2(v.x, v.y);
                } else {
                    tf->SetLocalPosition({v.x, v.y, tf->localPosition().z});
                }
                break;
            case Property::Alpha:
                // A canvas group takes precedence over a graphic; with neither, the track has no
                // effect.
                if (auto* g = gameObject()->GetComponent<CanvasGroup>()) {
                    g->alpha = v.x;
                } else if (auto* gr = gameObject()->GetComponent<Graphic>()) {
                    gr->color.a = v.x;
                }
                break;
        }
    }
}

ENGINE_REGISTER_COMPONENT(Animator)

}  // namespace engine
