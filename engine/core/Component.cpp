/*
 * Tells a component when it becomes enabled or disabled, holding the hooks back until it is awake
 * in a scene and its object is active.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    if (!gameObject_ || !gameObject_->scene() || !awoken_)
        return;
    if (!gameObject_->activeInHierarchy())
        return;
    if (on && !enableNotified_) {
        // Set before the hook runs, so an OnEnable() that disables the component still gets its
        // OnDisable().
        enableNotified_ = true;
        OnEnable();
    } else if (!on && enableNotified_) {
        enableNotified_ = false;
        OnDisable();
    }
}

}  // namespace engine
