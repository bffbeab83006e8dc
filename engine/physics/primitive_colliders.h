// The three collider shapes. Sizes are in the object's local units and follow its transform's scale
// (see collider.h for clamping). Setters take effect before the next physics step or query.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box centred on `center` (local units) of `size` (local units, each axis >= 0).
class BoxCollider : public Collider {
    ENGINE_CLASS(BoxCollider, Collider)

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

    static void Describe(ClassBuilder<BoxCollider>& c) {
        c.Field("center", &BoxCollider::center_);
        c.Field("size", &BoxCollider::size_);
    }

protected:
    WorldShape ComputeWorldShape(const Transform& t) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

// A sphere; its radius scales with the largest axis of the scale.
class SphereCollider : public Collider {
    ENGINE_CLASS(SphereCollider, Collider)

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    static void Describe(ClassBuilder<SphereCollider>& c) {
        c.Field("center", &SphereCollider::center_);
        c.Field("radius", &SphereCollider::radius_);
    }

protected:
    WorldShape ComputeWorldShape(const Transform& t) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

// A capsule along one local axis (`direction` 0 = X, 1 = Y, 2 = Z). `height` is the whole length, caps
// included; below 2 x radius it is a sphere. The radius scales with the larger of the two other axes.
class CapsuleCollider : public Collider {
    ENGINE_CLASS(CapsuleCollider, Collider)

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);  // outside 0..2 logs an error and keeps Y

    static void Describe(ClassBuilder<CapsuleCollider>& c) {
        c.Field("center", &CapsuleCollider::center_);
        c.Field("radius", &CapsuleCollider::radius_);
        c.Field("height", &CapsuleCollider::height_);
        c.Field("direction", &CapsuleCollider::direction_);
    }

    void OnEnable() override;  // checks the direction read from content

protected:
    WorldShape ComputeWorldShape(const Transform& t) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
