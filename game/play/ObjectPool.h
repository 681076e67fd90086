#pragma once

#include <map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class ASPoint;
class BromEffect;
class NeedlePropItem;
class PropBromEffect;
class SphereBase;

// Keeps every object that comes and goes during play (spheres, bursts, audio points, the needle)
// so that ordinary play creates none: all are made at start-up and reused. The caps bound idle
// objects; a request to an empty pool makes a new one.
class ObjectPool {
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
    NeedlePropItem* GetNeedleProp();
    void DestroyNeedleProp(NeedlePropItem* needle);

    // Idle objects, for tests and the benchmarks.
    std::size_t IdleSpheres(int sphereName) const;
    std::size_t IdleBromEffects() const { return bromEffectQueue.size(); }
    std::size_t IdleAsPoints() const { return asPointsQueue.size(); }

    static constexpr std::size_t kSphereFill = 15;
    static constexpr std::size_t kSphereCap = 16;
    static constexpr std::size_t kBromEffectCap = 15;
    static constexpr std::size_t kPropBromEffectCap = 3;
    static constexpr std::size_t kAsPointCap = 15;

private:
    template <class T>
    T* Make(const engine::GameObject* resource, engine::Transform* parent);
    template <class T>
    static T* TakeOldest(std::vector<T*>& queue);

    // Oldest first; vectors reserved to their caps, so handing out and back never allocates.
    std::map<int, std::vector<SphereBase*>> spherePool;
    std::vector<BromEffect*> bromEffectQueue;
    std::vector<PropBromEffect*> propBromEffectQueue;
    std::vector<ASPoint*> asPointsQueue;
    NeedlePropItem* needlePropItem = nullptr;
    engine::Transform* sphereParent = nullptr;
    engine::Transform* effectParent = nullptr;
    engine::Transform* propParent = nullptr;
    std::map<int, const engine::GameObject*> sphereDic;
    const engine::GameObject* BromeffectGo = nullptr;
    const engine::GameObject* asPointGo = nullptr;
    const engine::GameObject* PropBromEffectGo = nullptr;
    const engine::GameObject* needlePropGo = nullptr;
};
