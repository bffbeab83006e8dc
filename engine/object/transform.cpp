/*
 * Stores each placement as local position, rotation and scale, and derives world values by walking
 * up the parent chain. Setters convert world input to local values, then MarkDirty invalidates the
 * cached matrix here and in the whole subtree; the next world read rebuilds it, parents first.
 * Hierarchy edits keep two records in step: a transform's parent pointer and its place in either
 * that parent's child list or the scene's root list.
 */
#include "engine/object/transform.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"

namespace engine {
namespace {
// Shared by all transforms and raised before use, so the first change gives 2, distinct from the
// initial version 1.
uint64_t g_transformVersion = 1;
}

// One rotation has several Euler triples, so the angles last set win over those derived from the
// quaternion. Setting 370 reads back as 10.
Vector3 Transform::localEulerAngles() const {
    if (eulerHintValid_) return eulerHint_;
    return localRotation_.eulerAngles();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    eulerHintValid_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vector3 d) {
    localRotation_ = Quaternion::Euler(d);
    eulerHint_ = {Mathf::Repeat360(d.x), Mathf::Repeat360(d.y), Mathf::Repeat360(d.z)};
    eulerHintValid_ = true;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            world_ = parent_->localToWorldMatrix() * local;
            // Rotation is composed separately because the matrix also carries scale. The parent's
            // call above has already refreshed its cache, so this one is cheap.
            worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        worldDirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

Quaternion Transform::rotation() const {
    localToWorldMatrix();
    return worldRotation_;
}

// Multiplies scales per axis and ignores rotations between levels, so it is exact only when the
// axes line up. Local 2 under parents of 3 and 0.5 gives 3.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    eulerHintValid_ = false;
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // Both locals first, then one walk down the children (movers call this every frame).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    eulerHintValid_ = false;
    MarkDirty();
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Rotate(Vector3 e, Space relativeTo) {
    Quaternion q = Quaternion::Euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // A Self delta is rotated but not scaled, so its length is in world units.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) {
        Log::Error("[ENGINE] GetChild(" + std::to_string(index) + ") out of range on " + name());
        return nullptr;
    }
    return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject()->scene()->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return int(i);
    return 0;
}

// The index counts positions after this transform is taken out: moving A to 1 in A, B, C gives B,
// A, C. World placement is unaffected, so no version changes.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        Scene* s = gameObject()->scene();
        s->RemoveRoot(this);
        s->AddRoot(this, index);
        return;
    }
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(parent_ ? parent_->childCount() : int(gameObject()->scene()->roots().size()));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Leaves the transform in neither list; the caller must insert it again or be discarding it.
void Transform::DetachFromParent() {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
        parent_ = nullptr;
    } else if (gameObject() && gameObject()->scene()) {
        gameObject()->scene()->RemoveRoot(this);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf also accepts the transform itself, so self-parenting is refused here too. A cycle
    // would make every upward walk endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("[ENGINE] SetParent: " + name() + " cannot become a child of its own descendant " +
                   parent->name());
        return;
    }
    Scene* scene = gameObject()->scene();
    if (parent && parent->gameObject()->scene() != scene) {
        Log::Error("[ENGINE] SetParent: " + name() + " and " + parent->name() + " are in different scenes");
        return;
    }
    // Must be read before detaching, while the old parent chain still defines them.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        scene->AddRoot(this);
    if (worldPositionStays) {
        localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ =
            parent ? (Quaternion::Inverse(parent->rotation()) * worldRot).normalized() : worldRot;
        eulerHintValid_ = false;
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // A near-zero parent scale cannot be divided out, so the world scale is used as the local
        // one. Otherwise world 6 under parent 2 gives local 3.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    MarkDirty();
    // Comes last because it can run hooks, which should see the finished hierarchy and placement.
    scene->RefreshActivation(gameObject());
}

// Takes the first match at each level and never backtracks: with two children named A, "A/B" fails
// if only the second has a B. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// Does not stop at children already dirty: their versions must still rise, or systems comparing
// versions would miss a second move made before any matrix was read.
void Transform::MarkDirty() {
    worldDirty_ = true;
    version_ = ++g_transformVersion;
    for (Transform* c : children_)
        c->MarkDirty();
}

}  // namespace engine
