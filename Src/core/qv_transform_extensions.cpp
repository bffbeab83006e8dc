/*
 * Sets a transform back to its neutral pose in local or world space; null comes back as null
 * without being touched.
 */
#include "core/qv_transform_extensions.h"

namespace Quovar::QVTransformExtensions {

engine::Transform* ResetLocalTransform(engine::Transform* that) {
    if (!that) return that;
    that->SetLocalPosition(engine::Vector3::zero());
    that->SetLocalRotation(engine::Quaternion::identity());
    that->SetLocalScale(engine::Vector3::one());
    return that;
}

engine::Transform* ResetWorldTransform(engine::Transform* that) {
    if (!that) return that;
    that->SetPosition(engine::Vector3::zero());
    that->SetRotation(engine::Quaternion::identity());
    // Local even here, so a scaled parent still affects the world size.
    that->SetLocalScale(engine::Vector3::one());
    return that;
}

}  // namespace Quovar::QVTransformExtensions
