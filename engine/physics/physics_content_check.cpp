// What `--check-content` checks for physics: every collider of a template or scene lies within
// kMaxReach of the origin, whole. A collider scaled past that (a robot scaled 1e30, a wall 1e9 long)
// loads without a word, then fills play with errors from the solver, whose numbers lose all precision
// there, so the check names it first.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/base/log.h"
#include "engine/content/content_check.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"

namespace engine {
namespace {

// Units (metres) from the origin; the game's maps span a few hundred.
constexpr float kMaxReach = 10000;

bool WithinReach(const Bounds& b) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(b.center[i]) + b.extents[i] <= kMaxReach)) return false;  // also NaN, infinity
    return true;
}

void CheckColliders(GameObject* root, const std::string& file) {
    for (Collider* c : root->GetComponentsInChildren<Collider>(true)) {
        const Bounds b = c->bounds();
        if (!WithinReach(b)) {
            std::ostringstream text;
            text << "[PHYSICS] " << file << ": the collider of " << c->gameObject()->name()
                 << " reaches beyond " << kMaxReach << " units of the origin (its centre "
                 << b.center.magnitude() << " away, its half size up to "
                 << std::max({b.extents.x, b.extents.y, b.extents.z})
                 << "): check its size and the scale of it and its parents";
            Log::Error(text.str());
        }
    }
}

const bool kAdded = AddContentCheck({"", nullptr, &CheckColliders});

}  // namespace
}  // namespace engine
