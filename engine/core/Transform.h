#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a game object relative to its parent, with ordered children.
class Transform {
public:
    explicit Transform(GameObject* owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    Transform* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

    // Walks child names separated by '/'; an empty segment or a missing name yields nullptr.
    Transform* Find(std::string_view path) const;
    // The first object of this name anywhere below, depth-first in child order, inactive ones
    // included.
    Transform* FindDeep(std::string_view name) const;

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const;
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    void Translate(const Vector3& delta);      // in world space
    void Rotate(const Vector3& eulerDegrees);  // about local axes

    Vector3 right() const;
    Vector3 up() const;
    Vector3 forward() const;

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;

    // Bumped whenever this transform or an ancestor moves; lets systems notice teleports cheaply.
    std::uint64_t version() const;

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void DetachFromParent();
    Quaternion& storedRotation();
    Matrix4& storedWorld() const;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    // The rotation and the cached world matrix live in storage of their size, made and read by
    // Transform.cpp: glm defines its quaternion and 4x4 matrix with most of the library around
    // them, several times the lines of all else a unit with a game object reads.
    alignas(float) std::byte localRotation_[4 * sizeof(float)];
    Vector3 localScale_{1, 1, 1};
    alignas(float) mutable std::byte world_[16 * sizeof(float)];
    mutable bool worldDirty_ = true;
    std::uint64_t version_ = 1;
};

}  // namespace engine
