// What `--check-content` checks for animation: every controller file parses, and every Animator names a
// controller that is there. Animation controllers are read by the animator, not the template loader, so
// without this a broken one would be a robot that silently stands still rather than a content error.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/base/log.h"
#include "engine/content/content_check.h"
#include "engine/content/resources.h"
#include "engine/object/game_object.h"

namespace engine {
namespace {

void CheckController(const Json& doc, const std::string& path) {
    std::vector<std::string> problems;
    std::shared_ptr<const AnimatorController> controller = ParseAnimatorController(doc, path, problems);
    for (const std::string& p : problems)
        Log::Error("[ANIM] " + path + ".json: " + p);
    if (!controller && problems.empty()) Log::Error("[ANIM] " + path + ".json: not a usable controller");
}

// Every animator names a controller file that exists (its contents are checked on their own).
void CheckAnimators(GameObject* root, const std::string& file) {
    for (Animator* a : root->GetComponentsInChildren<Animator>(true)) {
        const std::string& path = a->controller;
        if (path.empty())
            Log::Error("[ANIM] " + file + ": the Animator of " + a->gameObject()->name() +
                       " names no controller");
        else if (!Resources::FileExists(path, ".json"))
            Log::Error("[ANIM] " + file + ": the Animator of " + a->gameObject()->name() +
                       " names the controller \"" + path + "\", which is not there");
    }
}

const bool kAdded = AddContentCheck({"Controllers/", &CheckController, &CheckAnimators});

}  // namespace
}  // namespace engine
