/*
 * Stocks play objects at start-up and lends them out, so that a request normally finds an idle
 * one. Init must run first: it looks up the resources, which every later request copies from, then
 * fills the queues through the same get and return calls that play uses. An object leaves from the
 * front of its queue and comes back at the end through Keep, which destroys it when the queue is
 * full. Spheres are queued by number, effects and audio points by type, while the needle is a
 * single object that is shown and hidden.
 */
#include "game/play/ObjectPool.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"
#include "game/play/ASPoint.h"
#include "game/play/BromEffect.h"
#include "game/play/PooledProp.h"
#include "game/play/PropBromEffect.h"
#include "game/play/SphereBase.h"

ObjectPool& ObjectPool::Instance() {
    return engine::Single<ObjectPool>::Get();
}

void ObjectPool::Init() {
    engine::GameObject* root = engine::GameObject::Create("ObjectPool");
    const auto child = [root](const char* name) {
        engine::Transform* t = engine::GameObject::Create(name)->transform();
        t->SetParent(root->transform(), false);
        return t;
    };
    sphereParent = child("SphereParent");
    effectParent = child("EffectParent");
    propParent = child("PropParent");

    auto& resources = engine::Resources::Instance();
    for (const engine::GameObject* sphere : resources.LoadAll<engine::GameObject>("Sphere")) {
        // A resource without a SphereBase is left out, and of two with the same number the later
        // one replaces the earlier.
        if (const auto* item = sphere->GetComponent<SphereBase>())
            sphereDic[item->sphereName] = sphere;
    }
    BromeffectGo = resources.Load<engine::GameObject>("Effect/CFX_MagicPoof");
    asPointGo = resources.Load<engine::GameObject>("SceneGo/ASPoint");
    PropBromEffectGo = resources.Load<engine::GameObject>("Effect/FireworkYellow");
    needlePropGo = resources.Load<engine::GameObject>("PropGo/NeedlePropItem");
    resources.UnloadUnusedAssets();

    bromEffectQueue.reserve(kBromEffectCap);
    propBromEffectQueue.reserve(kPropBromEffectCap);
    asPointsQueue.reserve(kAsPointCap);
    std::vector<SphereBase*> taken;
    // Fills the queue of each number found among the resources. The room is for 16 and the fill is
    // 15, so one extra sphere made during play can still be kept when it comes back.
    for (const auto& [number, resource] : sphereDic) {
        spherePool[number].reserve(kSphereCap);
        taken.clear();
        // All 15 are taken before the first goes back. Returning each at once would hand the same
        // sphere out again, and the queue would end up with one.
        for (std::size_t i = 0; i < kSphereFill; ++i)
            taken.push_back(GetSphere(number));
        for (SphereBase* s : taken)
            DestorySphere(s);
    }
    std::vector<BromEffect*> bursts;
    // The effects and audio points follow the same pattern as the spheres: take the full cap
    // first, then give everything back.
    for (std::size_t i = 0; i < kBromEffectCap; ++i)
        bursts.push_back(GetBromEffect(endPos));
    for (BromEffect* b : bursts)
        b->DestroyBromEffect();
    std::vector<ASPoint*> points;
    for (std::size_t i = 0; i < kAsPointCap; ++i)
        points.push_back(GetAsPoint());
    for (ASPoint* p : points)
        p->DestroyAsPoint();
    std::vector<PropBromEffect*> props;
    for (std::size_t i = 0; i < kPropBromEffectCap; ++i)
        props.push_back(GetPropBromEffect(endPos));
    for (PropBromEffect* p : props)
        p->DestroyBromEffect();
    if (PooledProp* needle = GetNeedleProp())
        needle->PutAway();
}

template <class T>
T* ObjectPool::Make(const engine::GameObject* resource, engine::Transform* parent) {
    // A resource that failed to load ends here as null, which the callers pass on instead of an
    // object.
    if (!resource)
        return nullptr;
    engine::GameObject* go = engine::Instantiate(resource, parent, false);
    ++churn_;
    T* component = go->GetComponent<T>();
    // A copy without the wanted component is useless to the pool, so it is destroyed and null is
    // returned. churn_ has already counted it once as made.
    if (!component) {
        engine::Log::Error("资源上缺少组件: ", resource->name);
        engine::Destroy(go);
    }
    return component;
}

template <class T>
T* ObjectPool::TakeOldest(std::vector<T*>& queue) {
    if (queue.empty())
        return nullptr;
    T* oldest = queue.front();
    // Erasing the front moves the remaining pointers down, a small cost as no queue grows past its
    // cap of at most 16, and the vector keeps its reserved room.
    queue.erase(queue.begin());
    return oldest;
}

template <class T>
T* ObjectPool::Take(std::vector<T*>& queue, const engine::GameObject* resource) {
    if (T* idle = TakeOldest(queue))
        return idle;
    T* made = Make<T>(resource, effectParent);
    // Only a new object needs its home set. Through it the object can reach the TakeBack overload
    // for its type, which leads to the matching return method here.
    if (made)
        made->SetHome(this);
    return made;
}

template <class T>
bool ObjectPool::Keep(std::vector<T*>& queue, std::size_t cap, T* object) {
    // The cap limits idle objects, not those in play. With 16 spheres of a number idle, a 17th
    // coming back is destroyed, and false tells the caller not to touch it any more. Nothing looks
    // for duplicates, so an object must be handed back once per use, or two later requests would
    // share it.
    if (queue.size() >= cap) {
        ++churn_;
        engine::Destroy(object->gameObject());
        return false;
    }
    queue.push_back(object);
    return true;
}

SphereBase* ObjectPool::GetSphere(int sphereName) {
    // Checked before spherePool is indexed, since operator[] would add an empty queue for an
    // unknown number.
    auto resource = sphereDic.find(sphereName);
    if (resource == sphereDic.end()) {
        engine::Log::Error("没有这个球: ", sphereName);
        return nullptr;
    }
    std::vector<SphereBase*>& queue = spherePool[sphereName];
    SphereBase* sphere = TakeOldest(queue);
    if (!sphere) {
        sphere = Make<SphereBase>(resource->second, sphereParent);
        if (!sphere)
            return nullptr;
        // PlayManager::DieJudge compares these names to tell spheres of the same number, so each
        // sphere of a number must carry the same one.
        sphere->gameObject()->name = std::to_string(sphereName);
    }
    // Handed out as authored: a recycled sphere keeps neither the spin it rolled into nor the
    // quarter scale the top sphere shrinks to.
    engine::Transform* t = sphere->transform();
    const engine::Transform* authored = resource->second->transform();
    t->SetLocalRotation(authored->localRotation());
    t->SetLocalScale(authored->localScale());
    // The caller has to place the sphere. A recycled one is already out here, but a new one still
    // stands where its resource was authored.
    t->SetPosition(endPos);
    sphere->gameObject()->SetActive(true);
    return sphere;
}

void ObjectPool::DestorySphere(SphereBase* sphereItem) {
    // The queue is chosen by the sphere's own number, the same key Init filed its resource under.
    // A sphere that was not kept is being destroyed, so the steps below must be skipped.
    if (!Keep(spherePool[sphereItem->sphereName], kSphereCap, sphereItem))
        return;
    sphereItem->gameObject()->SetActive(false);
    // Takes the sphere out of whatever parent it played under, so that it no longer moves or goes
    // away with it.
    sphereItem->transform()->SetParent(sphereParent, true);
    sphereItem->transform()->SetPosition(endPos);
}

std::size_t ObjectPool::IdleSpheres(int sphereName) const {
    // Uses find, so that asking about a number without a queue gives 0 and adds no entry.
    auto it = spherePool.find(sphereName);
    return it == spherePool.end() ? 0 : it->second.size();
}

BromEffect* ObjectPool::GetBromEffect(const engine::Vector3& pos) {
    BromEffect* effect = Take(bromEffectQueue, BromeffectGo);
    // Runs for new and recycled effects alike, so each use starts at its own position.
    if (effect)
        effect->Init(pos);
    return effect;
}

void ObjectPool::DestoryBromEffect(BromEffect* effect) {
    // Parked far away only if the pool kept it. The object is not deactivated here.
    if (Keep(bromEffectQueue, kBromEffectCap, effect))
        effect->transform()->SetPosition(endPos);
}

PropBromEffect* ObjectPool::GetPropBromEffect(const engine::Vector3& pos) {
    PropBromEffect* effect = Take(propBromEffectQueue, PropBromEffectGo);
    if (effect)
        effect->Init(pos);
    return effect;
}

void ObjectPool::DestoryPropBromEffect(PropBromEffect* effect) {
    if (Keep(propBromEffectQueue, kPropBromEffectCap, effect))
        effect->transform()->SetPosition(endPos);
}

ASPoint* ObjectPool::GetAsPoint() {
    // Must be read before Take, which may remove the last idle point. Only a new point is moved to
    // the origin; a recycled one stays where it was.
    const bool idle = !asPointsQueue.empty();
    ASPoint* point = Take(asPointsQueue, asPointGo);
    if (point && !idle)
        point->transform()->SetPosition({0, 0, 0});
    return point;
}

void ObjectPool::DestroyAsPoint(ASPoint* point) {
    Keep(asPointsQueue, kAsPointCap, point);
}

PooledProp* ObjectPool::GetNeedleProp() {
    // Made on the first request and kept from then on. A request while the needle is in use
    // prepares and returns the same one.
    if (!needlePropItem) {
        needlePropItem = Make<PooledProp>(needlePropGo, propParent);
        if (!needlePropItem)
            return nullptr;
    }
    needlePropItem->Init();
    needlePropItem->gameObject()->SetActive(true);
    return needlePropItem;
}

void ObjectPool::DestroyNeedleProp(PooledProp* needle) {
    // Only hidden: needlePropItem still points to it for the next request.
    needle->gameObject()->SetActive(false);
}
