/*
 * Turns JSON values into typed writes to raw memory, steered by the field table. ReadFields looks
 * up each key and calls ReadField, which applies bounds, and ReadValue, which picks a reader by
 * kind and recurses for lists and structs. A value that does not fit goes through Fail, which logs
 * a line and yields false, while reading goes on with the next key or element. owner_ and steps_
 * track the place being filled during ReadFields, and ReadRef copies them into the caller's list
 * of pending references.
 */
#include "engine/content/field_reader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>

#include "engine/base/log.h"

namespace engine::content {
namespace {

// A key that starts with two slashes is a note to the reader of the JSON, so it must not be
// reported as an unknown field.
bool IsComment(const std::string& key) {
    return key.rfind("//", 0) == 0;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string FieldList(const std::vector<const FieldInfo*>& fields) {
    std::string out;
    for (const FieldInfo* f : fields)
        out += (out.empty() ? "" : ", ") + f->name;
    return out.empty() ? "no fields" : out;
}

// Strips spaces and nothing else: "A | B" yields both names, but a tab beside a name stays part of
// it and the lookup fails.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The value must have passed FitsEnumSize, since the casts keep just the low bits. In one byte,
// 200 is stored with the same bits as -56, which an unsigned enum reads back as 200.
void WriteEnum(void* dst, int size, long long value) {
    // The field table only knows the enum's size; store the value in an integer of that size.
    switch (size) {
        case 1: {
            auto v = static_cast<int8_t>(value);
            std::memcpy(dst, &v, 1);
            break;
        }
        case 2: {
            auto v = static_cast<int16_t>(value);
            std::memcpy(dst, &v, 2);
            break;
        }
        case 8:
            std::memcpy(dst, &value, 8);
            break;
        default: {
            auto v = static_cast<int32_t>(value);
            std::memcpy(dst, &v, 4);
            break;
        }
    }
}

// Finite, and finite once narrowed: 1e39 would become infinity in a float.
bool FitsFloat(const Json& v) {
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max());
}

// Whether `value` can be stored in an enum of `size` bytes (signed or unsigned underlying type).
bool FitsEnumSize(int size, long long value) {
    // Eight bytes hold any long long, and the shift by 64 that would follow is undefined.
    if (size >= 8) return true;
    const long long bits = 8LL * size;
    // The signed and unsigned ranges are joined, because the table does not say which one applies:
    // one byte takes -128 to 255, two bytes -32768 to 65535.
    return value >= -(1LL << (bits - 1)) && value < (1LL << bits);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

const char* JsonKindName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unreadable value";
    }
}

void ReportError(const std::string& file, const std::string& where, const std::string& message) {
    Log::Error("[CONTENT] " + file + ": " + (where.empty() ? "" : where + ": ") + message);
}

// The result is false in every case, so a reader can report and give up in one return statement.
bool FieldReader::Fail(const std::string& where, const std::string& message) {
    ReportError(file_, where, message);
    return false;
}

void FieldReader::ReadFields(Object& object, const Json& fields, const std::string& where) {
    const ClassInfo& type = object.GetClass();
    // ReadRef stores this in each reference it records; with steps_ it leads back to the slot
    // after the file is built.
    owner_ = &object;
    for (auto& [key, value] : fields.items()) {
        if (key == "type" || IsComment(key)) continue;
        std::string at = where + "." + key;
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            Fail(at, "unknown field; " + type.name() + " has " + FieldList(type.AllFields()));
            continue;
        }
        // Starts the path afresh at the top-level field; lists and structs push and pop their own
        // steps below it.
        steps_.assign(1, FieldStep{f, nullptr, 0});
        ReadField(*f, value, f->In(static_cast<void*>(&object)), at);
    }
    steps_.clear();
    owner_ = nullptr;
}

bool FieldReader::ReadField(const FieldInfo& f, const Json& v, void* dst, const std::string& where) {
    const FieldKind kind = f.type->kind;
    // Bounds apply to a plain int or float field. A field of another kind, such as a list of ints,
    // is read without them.
    if (!f.ranged || (kind != FieldKind::Int && kind != FieldKind::Float))
        return ReadValue(*f.type, v, dst, where);
    // Read into locals first, so that a number of the right type but out of bounds leaves the
    // field untouched.
    int whole = 0;
    float number = 0;
    if (kind == FieldKind::Int ? !ReadInt(v, whole, where) : !ReadFloat(v, number, where)) return false;
    // Out of bounds, a count or hit points would overflow or ask for the impossible in play.
    const double value = kind == FieldKind::Int ? double(whole) : double(number);
    // Both ends are allowed: bounds of 1 and 10 take 10 and refuse 11.
    if (!(value >= f.min && value <= f.max)) {
        // Ten digits are enough to print any 32-bit int whole; at the stream's default of six,
        // 1234567 would appear as 1.23457e+06.
        std::ostringstream text;
        text << std::setprecision(10) << "the value " << value << " is outside " << f.min << ".." << f.max;
        return Fail(where, text.str());
    }
    if (kind == FieldKind::Int)
        *static_cast<int*>(dst) = whole;
    else
        *static_cast<float*>(dst) = number;
    return true;
}

// The casts are unchecked, so `dst` must point at a value of exactly the kind `type` describes.
// Lists call back here for each element, and structs go through ReadField for each member.
bool FieldReader::ReadValue(const FieldType& type, const Json& v, void* dst, const std::string& where) {
    switch (type.kind) {
        case FieldKind::Bool:
            return ReadBool(v, *static_cast<bool*>(dst), where);
        case FieldKind::Int:
            return ReadInt(v, *static_cast<int*>(dst), where);
        case FieldKind::Float:
            return ReadFloat(v, *static_cast<float*>(dst), where);
        case FieldKind::String:
            return ReadString(v, *static_cast<std::string*>(dst), where);
        case FieldKind::Vector2: {
            float f[2];
            if (!ReadFloats(v, f, 2, "[x, y]", where)) return false;
            *static_cast<Vector2*>(dst) = {f[0], f[1]};
            return true;
        }
        case FieldKind::Vector3:
            return ReadVector3(v, *static_cast<Vector3*>(dst), where);
        case FieldKind::Quaternion: {
            float f[4];
            // The array's length picks the form. Three numbers are Euler degrees; any other length
            // goes to the four-number read, whose message names both forms. Four numbers are
            // normalised, as hand-written ones are seldom of unit length: [0, 0, 0, 2] becomes [0,
            // 0, 0, 1].
            if (v.is_array() && v.size() == 3) {
                if (!ReadFloats(v, f, 3, "[x, y, z]", where)) return false;
                *static_cast<Quaternion*>(dst) = Quaternion::Euler(f[0], f[1], f[2]);
                return true;
            }
            if (!ReadFloats(v, f, 4, "[x, y, z, w] or Euler degrees [x, y, z]", where)) return false;
            *static_cast<Quaternion*>(dst) = Quaternion(f[0], f[1], f[2], f[3]).normalized();
            return true;
        }
        case FieldKind::Color:
            return ReadColor(v, *static_cast<Color*>(dst), where);
        case FieldKind::Enum:
            return ReadEnum(type, v, dst, where);
        case FieldKind::ObjectRef:
            return ReadRef(type, v, dst, where);
        case FieldKind::List: {
            if (!v.is_array()) return Fail(where, std::string("expected an array, got ") + JsonKindName(v));
            // The list takes the array's length before its elements are read, so an empty array
            // empties it. An element of the wrong type is reported and stays as the resize left
            // it, and those after it are still read.
            type.listResize(dst, v.size());
            bool ok = true;
            for (size_t i = 0; i < v.size(); ++i) {
                steps_.push_back(FieldStep{nullptr, &type, i});
                // The &= matters: unlike &&, it runs the read even after an earlier element has
                // failed, so each bad element gets its own line.
                ok &= ReadValue(*type.element, v[i], type.listAt(dst, i),
                                where + "[" + std::to_string(i) + "]");
                steps_.pop_back();
            }
            return ok;
        }
        case FieldKind::Struct: {
            if (!v.is_object()) return Fail(where, std::string("expected an object, got ") + JsonKindName(v));
            // Members the JSON does not mention are not written, so they keep the values they had.
            const std::vector<FieldInfo>& fields = *type.structFields();
            bool ok = true;
            for (auto& [key, value] : v.items()) {
                if (IsComment(key)) continue;
                const FieldInfo* f = nullptr;
                for (const FieldInfo& candidate : fields)
                    if (candidate.name == key) f = &candidate;
                std::string at = where + "." + key;
                if (!f) {
                    std::vector<const FieldInfo*> all;
                    for (const FieldInfo& candidate : fields)
                        all.push_back(&candidate);
                    ok = Fail(at, "unknown field; the struct has " + FieldList(all));
                    continue;
                }
                // The step is on the path just while this member is read. A reference found inside
                // copies the path, so the pop does not disturb it.
                steps_.push_back(FieldStep{f, nullptr, 0});
                // ReadField and not ReadValue, so that a member's own bounds hold inside a struct
                // too.
                ok &= ReadField(*f, value, f->In(dst), at);
                steps_.pop_back();
            }
            return ok;
        }
    }
    return Fail(where, "this field cannot be read from a template");
}

bool FieldReader::ReadBool(const Json& v, bool& out, const std::string& where) {
    if (!v.is_boolean()) return Fail(where, std::string("expected true or false, got ") + JsonKindName(v));
    out = v.get<bool>();
    return true;
}

bool FieldReader::ReadInt(const Json& v, int& out, const std::string& where) {
    if (!v.is_number()) return Fail(where, std::string("expected an integer, got ") + JsonKindName(v));
    double d = v.get<double>();
    // A whole number written as a float is accepted: 3.0 gives 3, while 3.5 is refused.
    if (v.is_number_float() && d != std::floor(d)) return Fail(where, "expected an integer, got " + v.dump());
    // A double holds every 32-bit int exactly, so the limits compare without rounding. The test
    // must come before the conversion, because casting a double that is out of range to int is
    // undefined.
    if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
        return Fail(where, "the integer " + v.dump() + " does not fit in 32 bits");
    out = v.is_number_float() ? int(d) : int(v.get<long long>());
    return true;
}

bool FieldReader::ReadFloat(const Json& v, float& out, const std::string& where) {
    if (!v.is_number()) return Fail(where, std::string("expected a number, got ") + JsonKindName(v));
    if (!FitsFloat(v)) return Fail(where, "the number " + v.dump() + " does not fit in a float");
    out = v.get<float>();
    return true;
}

bool FieldReader::ReadString(const Json& v, std::string& out, const std::string& where) {
    if (!v.is_string()) return Fail(where, std::string("expected a string, got ") + JsonKindName(v));
    out = v.get<std::string>();
    return true;
}

bool FieldReader::ReadVector3(const Json& v, Vector3& out, const std::string& where) {
    float f[3];
    if (!ReadFloats(v, f, 3, "[x, y, z]", where)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

// Wants exactly `n` numbers. On failure `out` may be partly filled: [1, 2, "a"] writes 1 and 2
// before the string is refused. Callers therefore pass a local array and copy it to the field on
// success.
bool FieldReader::ReadFloats(const Json& v, float* out, size_t n, const char* shape,
                             const std::string& where) {
    if (!v.is_array()) return Fail(where, std::string("expected ") + shape + ", got " + JsonKindName(v));
    if (v.size() != n)
        return Fail(where,
                    std::string("expected ") + shape + ", got an array of " + std::to_string(v.size()));
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number())
            return Fail(where, std::string("expected ") + shape + ", got " + JsonKindName(v[i]) + " at " +
                                   std::to_string(i));
        if (!FitsFloat(v[i]))
            return Fail(
                where, "the number " + v[i].dump() + " at " + std::to_string(i) + " does not fit in a float");
        out[i] = v[i].get<float>();
    }
    return true;
}

bool FieldReader::ReadColor(const Json& v, Color& out, const std::string& where) {
    static const char* kShape = "[r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"";
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // `i` steps over pairs of digits and `k` over channels: "#FF8000" gives 255, 128 and
            // 0, stored as 1, about 0.502 and 0, and alpha keeps its starting 1. The two accepted
            // lengths leave an even number of digits, so s[i + 1] stays inside the string.
            for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                // The channel computed from a bad digit is meaningless, but `c` is then dropped
                // and the error below is reported.
                if (hi < 0 || lo < 0) ok = false;
                c[k] = float(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return true;
            }
        }
        return Fail(where, std::string("expected ") + kShape + ", got " + Quoted(s));
    }
    float c[4] = {1, 1, 1, 1};
    // Three numbers leave alpha at 1. Whatever is not an array of three goes to the four-number
    // read, which reports the wrong shape.
    if (v.is_array() && v.size() == 3) {
        if (!ReadFloats(v, c, 3, kShape, where)) return false;
    } else if (!ReadFloats(v, c, 4, kShape, where)) {
        return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool FieldReader::ReadEnum(const FieldType& type, const Json& v, void* dst, const std::string& where) {
    // Null when the enum has no name table. `known` dereferences it, so call that only where
    // `names` has been checked.
    const auto* names = type.enumNames ? type.enumNames() : nullptr;
    auto known = [&](bool withValues = false) {
        std::string list;
        for (auto& [n, value] : *names)
            list += (list.empty() ? "" : ", ") + n + (withValues ? " (" + std::to_string(value) + ")" : "");
        return list;
    };
    // A number this large would turn negative when converted to long long below and could then
    // pass for a valid value.
    if (v.is_number_unsigned() &&
        v.get<unsigned long long>() > uint64_t(std::numeric_limits<long long>::max()))
        return Fail(where, "the value " + v.dump() + " is out of range");
    if (v.is_number_integer()) {
        const long long value = v.get<long long>();
        if (!FitsEnumSize(type.enumSize, value))
            return Fail(where, "the value " + v.dump() + " is out of range");
        if (names) {
            // A plain enum takes one of its values; a flags enum any union of its flags.
            long long all = 0;
            bool named = false;
            for (auto& entry : *names) {
                all |= entry.second;
                named = named || entry.second == value;
            }
            // With flags 1, 2 and 4, `all` is 7: 5 passes, and 8 is refused for its bit outside
            // the set. Zero passes for a flags enum even when no name stands for it; a plain enum
            // needs an exact match.
            const bool ok = type.enumFlags ? (value & ~all) == 0 : named;
            if (!ok) return Fail(where, "the value " + v.dump() + " is not one of " + known(true));
        }
        WriteEnum(dst, type.enumSize, value);
        return true;
    }
    if (!v.is_string())
        return Fail(where, std::string("expected a name or an integer, got ") + JsonKindName(v));
    if (!names) return Fail(where, "this enum has no names: give its integer value");
    const std::string text = v.get<std::string>();
    std::string_view rest = text;
    long long value = 0;
    int parts = 0;
    // Each turn takes the text up to the next bar and merges that name's value: with A = 1 and C =
    // 4, "A | C" gives 5. The part after a trailing bar is empty and is looked up like any other
    // name, so "A|" is normally reported as unknown.
    while (true) {
        size_t bar = rest.find('|');
        std::string_view part = Trim(rest.substr(0, bar));
        const std::pair<std::string, long long>* hit = nullptr;
        for (auto& entry : *names)
            if (entry.first == part) hit = &entry;
        if (!hit) return Fail(where, "unknown name " + Quoted(part) + "; known: " + known());
        value |= hit->second;
        ++parts;
        if (bar == std::string_view::npos) break;
        rest = rest.substr(bar + 1);
    }
    // Tested after the loop, so an unknown name is reported in preference to this. Nothing has
    // been written to the field yet.
    if (parts > 1 && !type.enumFlags)
        return Fail(where, "only a flags enum takes \"A|B\"; give one of " + known());
    WriteEnum(dst, type.enumSize, value);
    return true;
}

bool FieldReader::ReadRef(const FieldType& type, const Json& v, void* dst, const std::string& where) {
    if (v.is_null()) {
        // The slot may hold a nested template's value (an override): clear it.
        *static_cast<detail::Handle*>(dst) = detail::Handle{};
        return true;
    }
    auto bad = [&] {
        return Fail(where, std::string("expected null, {\"ref\": path} or {\"asset\": path}, got ") +
                               JsonKindName(v));
    };
    // Exactly one key is allowed, so an object giving both "ref" and "asset" is refused rather
    // than one of them silently winning.
    if (!v.is_object() || v.size() != 1) return bad();
    bool asset = v.contains("asset");
    // With neither key present, `target` is bound to `v` itself, and the comparison of addresses
    // below detects that.
    const Json& target = asset ? v["asset"] : v.contains("ref") ? v["ref"] : v;
    if (&target == &v) return bad();
    if (!target.is_string())
        return Fail(where, std::string("expected a path string, got ") + JsonKindName(target));
    // The slot keeps its old value for now. The owner and a copy of the steps are stored instead
    // of `dst`, so the slot is found again through the field table when references are resolved.
    // True here means the reference is well formed, not that its target exists.
    refs_.push_back(PendingRef{Ref<Object>(owner_), steps_, &type, target.get<std::string>(), asset, where});
    return true;
}

}  // namespace engine::content
