/*
 * Sets up the tray from its child objects and keeps their shared materials, which the skin change
 * and the refusal flash then write to. The spawn rows are worked out once, in Init, from the
 * rendered sizes of the sphere resources, and afterwards only looked up by number. Init has to
 * come before the other calls, as the pointers they use are null until then; a missing child is
 * tolerated by null checks where its pointer is used.
 */
#include "game/play/GroundManager.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/run/Runtime.h"
#include "engine/run/SceneInstance.h"
#include "engine/tween/Tween.h"
#include "game/play/SphereItem.h"
#include "game/play/TopSphereHolder.h"
#include "game/player/PlayerManager.h"
#include "game/tables/ModelManager.h"
#include "game/tables/SkinDataModel.h"

using engine::Vector3;

ENGINE_REGISTER_COMPONENT(GroundManager)

namespace {

// Gives the shared material, so a change made to it shows on every renderer using it. A missing
// child is logged, while a child without a renderer just gives null.
engine::Material* SharedMaterialOf(engine::Transform* root, std::string_view child) {
    engine::Transform* t = root->FindDeep(child);
    if (!t) {
        engine::Log::Error("托盘缺少子物体 ", child);
        return nullptr;
    }
    auto* renderer = t->gameObject()->GetComponentInChildren<engine::Renderer>(true);
    return renderer ? renderer->sharedMaterial() : nullptr;
}

// Depth first, each parent before its children. An inactive child is skipped with everything below
// it, so a marker switched off in the resource never joins the guide line.
void CollectActive(engine::Transform* t, std::vector<engine::Transform*>& out) {
    for (engine::Transform* child : t->children()) {
        if (!child->gameObject()->activeSelf())
            continue;
        out.push_back(child);
        CollectActive(child, out);
    }
}

}  // namespace

GroundManager* GroundManager::Instance() {
    return &engine::SceneInstance<GroundManager>::Get();
}

Tray& Tray::Current() {
    return *GroundManager::Instance();
}

void GroundManager::Awake() {
    engine::SceneInstance<GroundManager>::Register(this);
}

void GroundManager::Init() {
    engine::Transform* root = transform();
    maxFuse = TopSphereHolder::On(*root);
    maxFusePos = maxFuse ? maxFuse->transform() : nullptr;
    if (maxFuse)
        maxFuse->Init();
    di = SharedMaterialOf(root, "Bg");
    kuang = SharedMaterialOf(root, "Level01");
    mian = SharedMaterialOf(root, "Fg");
    sblineNote.clear();
    if (engine::Transform* line = root->FindDeep("Subline")) {
        subline = line->gameObject();
        // The line's own transform takes slot 0, which is why ShowSubline starts its markers at 1.
        sblineNote.push_back(line);
        CollectActive(line, sblineNote);
        if (auto* marker = line->gameObject()->GetComponentInChildren<engine::Renderer>(true)) {
            sublineMaterial_ = marker->sharedMaterial();
            if (sublineMaterial_)
                sublineColor_ = sublineMaterial_->color;
        }
    }
    BuildSpawnRows();

    // Connected after the materials are found, because SetSkin passes over a part whose material
    // is null.
    subscriptions_.push_back(PlayerManager::Instance().CurrentSkinChangedEvent.Connect(
        [this](int skin) { SetSkin(skin); }));
}

engine::Bounds GroundManager::TrayBounds() const {
    engine::Bounds box;
    bool any = false;
    for (const char* part : {"Bg", "Level01", "Fg"}) {
        engine::Transform* t = transform()->FindDeep(part);
        if (!t)
            continue;
        std::vector<engine::Renderer*> renderers;
        t->gameObject()->GetComponentsInChildren<engine::Renderer>(renderers);
        for (const engine::Renderer* r : renderers) {
            if (any) {
                box.Encapsulate(r->bounds());
            } else {
                // The first renderer's box replaces the default one, so the default never enters
                // the union. With no renderer at all the default box is returned.
                box = r->bounds();
                any = true;
            }
        }
    }
    return box;
}

void GroundManager::BuildSpawnRows() {
    bronPosDic.clear();
    for (const std::string& name : bronSphere) {
        // The size is read from the loaded resource itself, without making an instance. A sphere
        // lacking its resource, item or renderer is logged and gets no row, and the others are
        // still built.
        const engine::GameObject* sphere =
            engine::Resources::Instance().Load<engine::GameObject>("Sphere/" + name);
        const SphereItem* item =
            sphere ? sphere->GetComponentInChildren<SphereItem>(true) : nullptr;
        const engine::Renderer* renderer =
            sphere ? sphere->GetComponentInChildren<engine::Renderer>(true) : nullptr;
        if (!item || !renderer) {
            engine::Log::Error("没有这个球的资源 Sphere/", name);
            continue;
        }
        const Vector3 size = renderer->bounds().size();
        // Keyed by the item's own sphereName, not by the text in bronSphere; GetDownPos has to be
        // asked with that number.
        bronPosDic[item->sphereName] = SpawnRow(leftTfx, rightTfx, topTfy, size.x, size.y);
    }
}

// Positions are sphere centres, so half the size is kept off each side and the top. From -1.6 to
// 1.6 with w and h 0.45 and top 2, start is -1.375, the span 2.75 gives 27.5, cut to 27 positions
// from -1.375 to 1.225, at height 1.775. A sphere wider than the gap makes the count negative and
// the row empty.
std::vector<Vector3> GroundManager::SpawnRow(float left, float right, float top, float w, float h) {
    const float start = left + w / 2;
    const int count = static_cast<int>((right - w / 2 - start) / 0.1f);
    std::vector<Vector3> row;
    for (int j = 0; j < count; ++j)
        row.emplace_back(start + static_cast<float>(j) * 0.1f, top - h / 2, 0.0f);
    return row;
}

const std::vector<Vector3>* GroundManager::GetDownPos(int name) const {
    auto it = bronPosDic.find(name);
    if (it == bronPosDic.end()) {
        engine::Log::Error("没有这个出生点");
        return nullptr;
    }
    // Points into bronPosDic, so it holds only until BuildSpawnRows clears the map.
    return &it->second;
}

void GroundManager::ShowSubline(engine::Transform* tf) {
    if (!subline)
        return;
    const Vector3 from = tf->position();
    // Looks along the sphere's own down axis, at most 10 units; the markers are placed from the
    // point this stores in hit.
    if (engine::Physics::Raycast(from, -tf->up(), hit, 10)) {
        if (!subline->activeSelf())
            subline->SetActive(true);
    }
    const float top = from.y;
    for (std::size_t i = 1; i < sblineNote.size(); ++i) {
        // Markers stack upward from the hit point, the first 0.05 above it and then one every 0.2.
        // With the hit at height 0 and the sphere at 2, the tenth stands at 1.85 and shows, while
        // the eleventh at 2.05 is switched off.
        const Vector3 p{hit.point.x, hit.point.y + static_cast<float>(i - 1) * 0.2f + 0.05f,
                        hit.point.z};
        engine::Transform* marker = sblineNote[i];
        marker->SetPosition(p);
        const bool below = p.y < top;
        if (marker->gameObject()->activeSelf() != below)
            marker->gameObject()->SetActive(below);
    }
}

void GroundManager::CloseSubline() {
    if (subline && subline->activeSelf())
        subline->SetActive(false);
}

void GroundManager::RefuseSubline() {
    if (!sublineMaterial_)
        return;
    // A flash still running is ended first, or its fade would write over the new red.
    refused_.Kill();
    SetSublineColor(kRefusedColor);
    // The tween runs a plain 0 to 1 that mixes red into the normal colour. Red stands for the 0.5
    // s delay, the mix is even at 0.65 s, and the normal colour is back at 0.8 s.
    refused_ = engine::Tween::To(
                   this, [] { return 0.0f; },
                   [this](float t) { SetSublineColor(glm::mix(kRefusedColor, sublineColor_, t)); },
                   1, kRefusedFadeSeconds)
                   .SetDelay(kRefusedSeconds)
                   .SetEase(engine::Ease::Linear);
}

void GroundManager::SetSublineColor(const engine::Color& color) {
    if (sublineMaterial_)
        sublineMaterial_->color = color;
}

void GroundManager::SetSkin(int index) {
    const auto* skin =
        Tables::ModelManager::Instance().getModel<Tables::SkinDataModel>("SkinData", index);
    if (!skin) {
        engine::Log::Error("没有这个皮肤 ", index);
        return;
    }
    auto& resources = engine::Resources::Instance();
    engine::Material* const parts[] = {di, kuang, mian};
    const std::string* const paths[] = {&skin->di(), &skin->kuang(), &skin->mian()};
    const engine::Texture2D* left[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!parts[i])
            continue;
        if (const auto* texture = resources.Load<engine::Texture2D>(*paths[i])) {
            // Noted only where a new texture was loaded; a part whose texture cannot be loaded
            // keeps the one it has.
            left[i] = parts[i]->mainTexture;
            parts[i]->mainTexture = texture;
        }
    }
    // Only the tray shows a skin's art, so what the last skin leaves behind goes from memory
    // and from the GPU instead of piling up as the player tries skins.
    const auto shown = [&](const engine::Texture2D* t) {
        // Asked after all three parts are set, since a texture that left one part may still be
        // shown, for instance when the new skin shares it or is the same skin again.
        return std::any_of(std::begin(parts), std::end(parts),
                           [t](const engine::Material* m) { return m && m->mainTexture == t; });
    };
    for (const engine::Texture2D* t : left)
        if (t && !shown(t))
            resources.Unload(t);
}

void GroundManager::Fuse4069(SphereItem* top, SphereItem* bom) {
    if (!maxFusePos || !maxFuse)
        return;
    maxFusePos->SetLocalPosition({0, 0, 0});
    maxFusePos->SetLocalRotation({1, 0, 0, 0});
    // The holder is reset before the pair goes under it, and the pair keeps its place in the
    // world, so the spheres slide to their new spots instead of jumping.
    top->transform()->SetParent(maxFusePos, true);
    bom->transform()->SetParent(maxFusePos, true);
    // Read after the change of parent, so the scale is in the same space as the local moves.
    // Scales of 1.2 send the spheres to -0.6 and 0.6, one on each side of the holder's axis.
    const float s = top->transform()->localScale().x;
    const float s2 = bom->transform()->localScale().x;
    engine::Tween::LocalMove(top->transform(), {-s / 2, 0, 0}, 0.5f).SetEase(engine::Ease::Linear);
    engine::Tween::LocalMove(bom->transform(), {s2 / 2, 0, 0}, 0.5f).SetEase(engine::Ease::Linear);
    maxFuse->StarFuse(top, bom);
}
