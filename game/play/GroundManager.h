#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/TweenHandle.h"
#include "game/play/Tray.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine
class TopSphereHolder;
class SphereItem;

// The walled tray: the bounds of the waiting sphere, the spawn rows the death test probes, the
// dotted guide line below the waiting sphere, the skin's textures, and the hand-off of two 2048
// spheres to the top-sphere holder.
class GroundManager : public engine::ComponentOf<GroundManager>, public Tray {
public:
    // The tray of the scene, which the driver makes from the resource "Ground/Level".
    static GroundManager* Instance();

    const float topTfy = 2;
    const float leftTfx = -1.6f;
    const float rightTfx = 1.6f;
    const std::array<std::string, 4> bronSphere{"2", "4", "8", "16"};
    std::map<int, std::vector<engine::Vector3>> bronPosDic;
    engine::GameObject* subline = nullptr;
    std::vector<engine::Transform*> sblineNote;
    engine::Material* kuang = nullptr;
    engine::Material* di = nullptr;
    engine::Material* mian = nullptr;
    engine::Transform* maxFusePos = nullptr;
    TopSphereHolder* maxFuse = nullptr;
    engine::RaycastHit hit;

    void Awake() override;
    void Init();
    const std::vector<engine::Vector3>* GetDownPos(int name) const;
    float LeftSide() const override { return leftTfx; }
    float RightSide() const override { return rightTfx; }
    float TopEdge() const override { return topTfy; }
    void ShowSubline(engine::Transform* tf) override;
    void CloseSubline() override;
    // A drop refused over a full column: the guide line turns red for a moment.
    void RefuseSubline();

    static constexpr engine::Color kRefusedColor{0.95f, 0.08f, 0.08f, 1};
    static constexpr float kRefusedSeconds = 0.5f;
    static constexpr float kRefusedFadeSeconds = 0.3f;
    void SetSkin(int index);
    void Fuse4069(SphereItem* top, SphereItem* bom);
    // The box in the world around what the tray draws of itself: its back, its frame with the
    // floor and the walls, and its front pane. The camera frames it.
    engine::Bounds TrayBounds() const;

    // The top positions a sphere of size w x h can take between the sides, every 0.1 units, in
    // single precision as the rows have always been computed.
    static std::vector<engine::Vector3> SpawnRow(float left, float right, float top, float w,
                                                 float h);

private:
    void BuildSpawnRows();
    void SetSublineColor(const engine::Color& color);

    std::vector<engine::Subscription> subscriptions_;
    engine::Material* sublineMaterial_ = nullptr;  // shared by the markers
    engine::Color sublineColor_{1, 1, 1, 1};
    engine::TweenHandle refused_;
};
