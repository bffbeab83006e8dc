// Transform: position, rotation and scale of a scene object, local to its parent, and the ordered
// list of its children (the sibling index is meaningful: layout, drawing and hit order follow it).
// World values are computed on demand and cached until something above changes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/object/component.h"

namespace engine {

class Transform : public Component {
    ENGINE_CLASS(Transform, Component)

    // Local values, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    // Degrees in [0, 360). The angles last set are reported back as set (normalised), so an angle set
    // with SetLocalEulerAngles reads back exactly, as game code that clamps angles expects.
    Vector3 localEulerAngles() const;
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 degrees);

    // World values.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    // Turns so that forward points at `target` (world), up as close to `worldUp` as possible.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }
    enum class Space { Self, World };
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void Translate(Vector3 delta, Space relativeTo = Space::Self);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root() const;
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Moves under `parent` (nullptr: a scene root, appended last). With worldPositionStays the world
    // placement is kept; otherwise the local values are kept. Activation follows the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    // The first child with this name, or a path "A/B/C" of names below this transform.
    Transform* Find(std::string_view path) const;

    // Bumped whenever the world placement of this transform changes, also through a parent; systems
    // that mirror transforms (physics, navigation, rendering) compare it with what they saw last.
    uint64_t version() const { return version_; }

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void DetachFromParent();

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::one();
    Vector3 eulerHint_{};
    bool eulerHintValid_ = false;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_;
    mutable bool worldDirty_ = true;
    uint64_t version_ = 1;
};

}  // namespace engine
