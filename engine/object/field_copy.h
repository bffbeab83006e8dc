// Copies field values between two objects of one class through its field table, remapping references
// that point inside the copied tree (Instantiate) to their clones.
#pragma once

#include <unordered_map>

#include "engine/object/class_info.h"

namespace engine {

using ObjectRemap = std::unordered_map<const Object*, Object*>;

void CopyFieldValue(const FieldType& type, void* dst, const void* src, const ObjectRemap& remap);
void CopyFields(const ClassInfo& type, Object& dst, const Object& src, const ObjectRemap& remap);

}  // namespace engine
