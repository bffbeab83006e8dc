// The per-World cache behind Resources, as the template builder sees it. Internal to content.
#pragma once

#include <string>

#include "engine/object/class_info.h"

namespace engine {
class GameObject;
}

namespace engine::content {

// The template at `path` for a nested-template node. Null with `error` set when it is missing or
// nests itself; null with `error` empty when the file is broken (that file's own lines say why).
GameObject* NestedTemplate(const std::string& path, std::string& error);

// The resource of `type` at `path` for {"asset": path}, or for Resources::Load. Null with `error` set
// when there is none; null with `error` empty when the file is broken (already reported).
Object* FindResource(const std::string& path, const ClassInfo& type, std::string& error);

}  // namespace engine::content
