#pragma once

#include <string>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Unique.h"
#include "engine/input/Input.h"
#include "engine/render/RecordingPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PrefabText.h"

namespace testsupport {

// A runtime with a recording painter of a chosen window size, an event system, and helpers to
// build interface trees from prefab JSON and to tap at objects through the touch list.
class UiTest : public EngineTest {
protected:
    explicit UiTest(engine::Vector2 screen = {1080, 1920}) {
        auto painter = engine::MakeUnique<engine::RecordingPainter>(runtime(), screen);
        painter_ = painter.get();
        runtime().Set<engine::Painter2D>(std::move(painter));
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    engine::RecordingPainter& painter() { return *painter_; }

    // Instantiates a tree written in the prefab format.
    engine::GameObject* Build(const std::string& json) {
        prefabs_.push_back(testsupport::PrefabFromText(json, "test"));
        engine::GameObject* go = engine::Instantiate(prefabs_.back()->root());
        engine::Canvas::ForceUpdateCanvases();
        return go;
    }

    engine::Vector2 CentreOf(const engine::GameObject* go) {
        // Takes in moves made since the last layout.
        engine::Canvas::ForceUpdateCanvases();
        engine::Rect r;
        EXPECT_TRUE(engine::Canvas::ScreenRectOf(go, r)) << "not under a canvas";
        return r.center();
    }

    void Press(engine::Vector2 at, int finger = 0) {
        engine::Input::Instance().PressFinger(finger, at);
        StepFrames(1);
    }
    void MoveTo(engine::Vector2 at, int finger = 0) {
        engine::Input::Instance().MoveFinger(finger, at);
        StepFrames(1);
    }
    void Release(engine::Vector2 at, int finger = 0) {
        engine::Input::Instance().ReleaseFinger(finger, at);
        StepFrames(1);
    }
    void Tap(engine::Vector2 at) {
        Press(at);
        Release(at);
    }
    // The centre is taken once, before the press, so the release lands there even if the object
    // moves.
    void Tap(const engine::GameObject* go) { Tap(CentreOf(go)); }

private:
    engine::RecordingPainter* painter_ = nullptr;
    std::vector<engine::Unique<engine::Prefab>> prefabs_;
};

}  // namespace testsupport
