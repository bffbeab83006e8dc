// The content check of what the code needs of its fields (ClassBuilder::Required, Carrying): run by
// --check-content on every template and scene it loads, never by ordinary loading.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::content {

// Reports, as [CONTENT] error lines naming `file`, the object path and the field, every reference
// field under `roots` that is required but not set, or that points at a template without a component
// its field asks for. `templateFile`: the single root is a template root, shown as "(root)"; otherwise
// the roots are a scene's and paths begin with a root's name. The same problem on several objects of
// one file (a nested template's copies) is one line that counts them.
void CheckFieldRules(const std::vector<GameObject*>& roots, const std::string& file, bool templateFile);

}  // namespace engine::content
