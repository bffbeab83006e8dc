// Reads JSON values into fields through a class's field table (format in template_loader.h). Ill-typed
// values are reported as one [CONTENT] error line each and leave the field as it was. References are
// not resolved here: each one is recorded with the way back to its slot and resolved once the whole
// file is built.
#pragma once

#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/object/class_info.h"

namespace engine::content {

// One step from an object down to a value: into a field, or into element `index` of a list.
struct FieldStep {
    const FieldInfo* field = nullptr;  // null: a list element
    const FieldType* list = nullptr;
    size_t index = 0;
};

struct PendingRef {
    Ref<Object> owner;             // the component whose field holds the reference
    std::vector<FieldStep> steps;  // from the owner down to the Ref
    const FieldType* type = nullptr;
    std::string target;  // the path given
    bool asset = false;  // {"asset": ...} rather than {"ref": ...}
    std::string where;   // "Steps/Step1 > Enemy.target", for messages
};

// "a string", "a number", "an array"... for messages.
const char* JsonKindName(const Json& v);

// Writes one error line: "[CONTENT] <file>: <where>: <message>".
void ReportError(const std::string& file, const std::string& where, const std::string& message);

class FieldReader {
public:
    FieldReader(const std::string& file, std::vector<PendingRef>& refs) : file_(file), refs_(refs) {}

    // Sets `object`'s fields from every key of `fields` except "type" and comments. `where` is the
    // object path and class, "Steps/Step1 > Enemy".
    void ReadFields(Object& object, const Json& fields, const std::string& where);

    // Plain value readers, shared with the transform and node keys. False (and an error line) when
    // `v` does not fit; `out` is then untouched.
    bool ReadBool(const Json& v, bool& out, const std::string& where);
    bool ReadInt(const Json& v, int& out, const std::string& where);
    bool ReadFloat(const Json& v, float& out, const std::string& where);
    bool ReadString(const Json& v, std::string& out, const std::string& where);
    bool ReadVector3(const Json& v, Vector3& out, const std::string& where);

private:
    // ReadValue, then the field's own bounds (FieldInfo::Range).
    bool ReadField(const FieldInfo& f, const Json& v, void* dst, const std::string& where);
    bool ReadValue(const FieldType& type, const Json& v, void* dst, const std::string& where);
    bool ReadFloats(const Json& v, float* out, size_t n, const char* shape, const std::string& where);
    bool ReadColor(const Json& v, Color& out, const std::string& where);
    bool ReadEnum(const FieldType& type, const Json& v, void* dst, const std::string& where);
    bool ReadRef(const FieldType& type, const Json& v, void* dst, const std::string& where);
    bool Fail(const std::string& where, const std::string& message);

    const std::string& file_;
    std::vector<PendingRef>& refs_;
    Object* owner_ = nullptr;
    std::vector<FieldStep> steps_;
};

}  // namespace engine::content
