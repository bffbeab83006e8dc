// Transform resets; each returns the same transform so calls chain.
#pragma once

#include "engine/object/transform.h"

namespace Quovar::QVTransformExtensions {

// Local position 0, local rotation identity, local scale 1.
engine::Transform* ResetLocalTransform(engine::Transform* that);
// World position 0, world rotation identity, local scale 1.
engine::Transform* ResetWorldTransform(engine::Transform* that);

}  // namespace Quovar::QVTransformExtensions
