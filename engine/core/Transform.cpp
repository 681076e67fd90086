/*
 * Keeps a tree of poses: setters store local values and mark the whole subtree dirty, and
 * localToWorldMatrix rebuilds a world matrix from the parent's only when it is next read.
 * Positions and point conversions go through that cache, while rotation and lossyScale walk up the
 * parents on each call. World-space setters first convert to the parent's space. parent_ and the
 * parent's children_ list must change together, as SetParent and DetachFromParent do.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <new>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

// The header reserves only raw bytes for these two types, so a mismatch in size or alignment has
// to stop the build here. Trivial destruction lets a Transform end without destroying either by
// hand.
static_assert(sizeof(Quaternion) == 4 * sizeof(float) && alignof(Quaternion) <= alignof(float) &&
              std::is_trivially_copyable_v<Quaternion> &&
              std::is_trivially_destructible_v<Quaternion>);
static_assert(sizeof(Matrix4) == 16 * sizeof(float) && alignof(Matrix4) <= alignof(float) &&
              std::is_trivially_copyable_v<Matrix4> && std::is_trivially_destructible_v<Matrix4>);

Transform::Transform(GameObject* owner) : gameObject_(owner) {
    // Starts the lifetime of both objects inside the byte arrays, as identity values; the
    // accessors below may read them only after this.
    new (localRotation_) Quaternion(1, 0, 0, 0);
    new (world_) Matrix4(1.0f);
}

const Quaternion& Transform::localRotation() const {
    return *std::launder(reinterpret_cast<const Quaternion*>(localRotation_));
}
Quaternion& Transform::storedRotation() {
    return *std::launder(reinterpret_cast<Quaternion*>(localRotation_));
}
Matrix4& Transform::storedWorld() const {
    return *std::launder(reinterpret_cast<Matrix4*>(world_));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // This transform has already left the list, so the largest valid index equals the remaining
    // size: moving A to 5 among A, B, C clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor)
            return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

void Transform::DetachFromParent() {
    if (!parent_)
        return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    // IsChildOf counts the transform itself, so this also refuses to make it its own parent.
    if (newParent && newParent->IsChildOf(this))
        return;  // would make a cycle
    const bool wasActive = gameObject_->activeInHierarchy();
    // World values must be read before detaching, because the getters follow the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(this);
    if (worldPositionStays) {
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3(1);
        // A world scale of 6 under a parent scale of 2 becomes a local 3; a zero parent scale
        // cannot be divided by, so that axis takes the world value.
        for (int i = 0; i < 3; ++i)
            localScale_[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
        storedRotation() = newParent ? glm::inverse(newParent->rotation()) * worldRot : worldRot;
        localPosition_ = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
    }
    // Comes before the callbacks, so that they read a pose under the new parent rather than the
    // stale cached matrix.
    MarkDirty();
    gameObject_->NotifyActiveChanged(wasActive);
    for (auto& c : gameObject_->components())
        c->OnTransformParentChanged();
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->gameObject_->name == name)
            return child;
        if (Transform* below = child->FindDeep(name))
            return below;
    }
    return nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part.empty())
            return nullptr;
        const Transform* next = nullptr;
        // The first child of the name wins, with no backtracking: if two children are called a and
        // only the second has b, the path a/b gives nullptr.
        for (Transform* child : current->children_) {
            if (child->gameObject_->name == part) {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
        if (path.empty())
            return nullptr;  // trailing slash
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// Descends even where the flag is already set: version_ has to rise on each move, not just on the
// first after a rebuild.
void Transform::MarkDirty() {
    worldDirty_ = true;
    ++version_;
    for (Transform* c : children_)
        c->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    storedRotation() = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}
Vector3 Transform::localEulerAngles() const {
    return EulerFromQuaternion(localRotation());
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(QuaternionFromEuler(degrees));
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Applied right to left: scale, then rotation, then translation. The parent call below
        // refreshes stale ancestors first.
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) *
                        glm::mat4_cast(localRotation()) * glm::scale(Matrix4(1.0f), localScale_);
        storedWorld() = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return storedWorld();
}
Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}
Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation() : localRotation();
}
// Multiplies axis by axis and leaves rotations out, so under a rotated parent with uneven scale it
// only approximates the matrix's scale.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}
Vector3 Transform::eulerAngles() const {
    return EulerFromQuaternion(rotation());
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}
void Transform::SetRotation(const Quaternion& q) {
    // Takes the parent's rotation out, so that the parent's rotation times the local one gives q
    // again.
    storedRotation() = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkDirty();
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(QuaternionFromEuler(degrees));
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetRotation(q);
    SetPosition(p);
}

void Transform::Translate(const Vector3& delta) {
    SetPosition(position() + delta);
}
void Transform::Rotate(const Vector3& eulerDegrees) {
    // Multiplying on the right turns about the local axes; on the left it would turn about the
    // parent's.
    SetLocalRotation(localRotation() * QuaternionFromEuler(eulerDegrees));
}

Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}
Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1));
}
// Uses only the rotation, so the length is kept whatever the scale.
Vector3 Transform::TransformDirection(const Vector3& local) const {
    return rotation() * local;
}

std::uint64_t Transform::version() const {
    return version_;
}

}  // namespace engine
