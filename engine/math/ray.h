// Ray: a half-line in world space, for ray casts and for the camera's screen-point rays.
#pragma once

#include "engine/math/vector.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // need not be normalised
    Vector3 GetPoint(float distance) const { return origin + direction.normalized() * distance; }
};

}  // namespace engine
