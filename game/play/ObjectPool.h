#pragma once

#include <map>
#include <vector>

#include "engine/core/MathTypes.h"
#include "game/play/PoolHome.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class ASPoint;
class BromEffect;
class PooledProp;
class PropBromEffect;
class SphereBase;

// Keeps every object that comes and goes during play (spheres, bursts, audio points, the needle)
// so that ordinary play creates none: all are made at start-up and reused. The caps bound idle
// objects; a request to an empty pool makes a new one.
class ObjectPool final : public PoolHome<BromEffect>,
                         public PoolHome<PropBromEffect>,
                         public PoolHome<ASPoint> {
public:
    static ObjectPool& Instance();

    const engine::Vector3 endPos{9999, 9999, 9999};

    void Init();
    SphereBase* GetSphere(int sphereName);
    void DestorySphere(SphereBase* sphereItem);
    BromEffect* GetBromEffect(const engine::Vector3& pos);
    void DestoryBromEffect(BromEffect* effect);
    PropBromEffect* GetPropBromEffect(const engine::Vector3& pos);
    void DestoryPropBromEffect(PropBromEffect* effect);
    ASPoint* GetAsPoint();
    void DestroyAsPoint(ASPoint* point);
    // The one needle, prepared for a use and shown; null when its resource is missing.
    PooledProp* GetNeedleProp();
    void DestroyNeedleProp(PooledProp* needle);

    // Idle objects, for tests and the benchmarks.
    std::size_t IdleSpheres(int sphereName) const;
    std::size_t IdleBromEffects() const { return bromEffectQueue.size(); }
    std::size_t IdleAsPoints() const { return asPointsQueue.size(); }
    // Objects made or destroyed so far, the start-up fill included: play that outgrows a pool
    // (a new object for an empty queue, the extra one destroyed when it comes back) shows here.
    std::size_t churn() const { return churn_; }

    static constexpr std::size_t kSphereFill = 15;
    static constexpr std::size_t kSphereCap = 16;
    static constexpr std::size_t kBromEffectCap = 15;
    static constexpr std::size_t kPropBromEffectCap = 3;
    static constexpr std::size_t kAsPointCap = 15;

private:
    void TakeBack(BromEffect* effect) override { DestoryBromEffect(effect); }
    void TakeBack(PropBromEffect* effect) override { DestoryPropBromEffect(effect); }
    void TakeBack(ASPoint* point) override { DestroyAsPoint(point); }
    template <class T>
    T* Make(const engine::GameObject* resource, engine::Transform* parent);
    template <class T>
    static T* TakeOldest(std::vector<T*>& queue);
    // An idle effect or audio point, else a new one under "EffectParent".
    template <class T>
    T* Take(std::vector<T*>& queue, const engine::GameObject* resource);
    // Queues an object handed back, or destroys it when its pool already keeps `cap`.
    template <class T>
    bool Keep(std::vector<T*>& queue, std::size_t cap, T* object);

    // Oldest first; vectors reserved to their caps, so handing out and back never allocates.
    std::map<int, std::vector<SphereBase*>> spherePool;
    std::vector<BromEffect*> bromEffectQueue;
    std::vector<PropBromEffect*> propBromEffectQueue;
    std::vector<ASPoint*> asPointsQueue;
    PooledProp* needlePropItem = nullptr;
    engine::Transform* sphereParent = nullptr;
    engine::Transform* effectParent = nullptr;
    engine::Transform* propParent = nullptr;
    std::map<int, const engine::GameObject*> sphereDic;
    const engine::GameObject* BromeffectGo = nullptr;
    const engine::GameObject* asPointGo = nullptr;
    const engine::GameObject* PropBromEffectGo = nullptr;
    const engine::GameObject* needlePropGo = nullptr;
    std::size_t churn_ = 0;
};
