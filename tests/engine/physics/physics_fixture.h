// Small scene builders for the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/object/game_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/world/world.h"

namespace physics_test {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;

// Position is in world space even with a parent, because it is set after parenting. The size goes
// to the collider and leaves the transform's scale alone, so children aren't stretched.
inline GameObject* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                       engine::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// A static floor whose top face is at y = 0.
inline GameObject* Floor() {
    // Centre at -0.5 plus half the height of 1 puts the top at 0.
    return Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
}

// Call it after adding colliders or before; the tests here mostly add the colliders first and let
// the body take them over.
inline Rigidbody* Body(GameObject* go, float mass = 1, bool gravity = true) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetUseGravity(gravity);
    return rb;
}

// Rounds to the nearest whole frame: 0.5 s at 1/60 gives 30. Plain truncation could lose a frame
// when the quotient lands just below a whole number.
inline void RunFor(engine::World& world, float seconds, double frame = 1.0 / 60.0) {
    int frames = int(std::lround(seconds / frame));
    for (int i = 0; i < frames; ++i)
        world.RunFrame(frame);
}

inline bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace physics_test

// The measured value comes first. A NaN component fails at any tolerance, since no comparison with
// NaN holds.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
