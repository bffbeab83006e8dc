// ClassInfo: what the engine knows of a class of objects, declared once next to the class.
// - its fields (name, member, type): one table loads templates, clones instances and validates content,
//   down to what the code needs of a field (Required, Carrying: checked by --check-content);
// - its named operations: invoked by name after a delay, or by animation events;
// - which per-frame hooks it overrides, so only classes that tick get a tick.
//
//   class Enemy : public QVBehaviour {
//       ENGINE_CLASS(Enemy, QVBehaviour)
//       static void Describe(engine::ClassBuilder<Enemy>& c) {
//           c.Field("speed", &Enemy::speed);
//           c.Operation("Roam", &Enemy::Roam);
//       }
//       ...
//   };
//   ENGINE_REGISTER_CLASS(Enemy)   // in the .cpp: templates may name it
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/assert.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/object/object.h"

namespace engine {

class Component;
class Behaviour;
class GameObject;
class Transform;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    Enum,
    ObjectRef,
    List,
    Struct
};

struct FieldInfo;

// Describes one member type. Built once per C++ type by FieldTypeOf<T>().
struct FieldType {
    FieldKind kind = FieldKind::Int;
    const char* name = "";  // for messages: "float", "Ref<Transform>", "list<int>"
    void (*copy)(void* dst, const void* src) = nullptr;  // plain value copy (not for refs, lists, structs)
    // ObjectRef: the class the reference must point to.
    const ClassInfo* (*refClass)() = nullptr;
    // Enum: the underlying size and an optional name table ("Swap" -> 2); flags enums accept "A|B".
    int enumSize = 4;
    const std::vector<std::pair<std::string, long long>>* (*enumNames)() = nullptr;
    bool enumFlags = false;
    // List (std::vector<E>).
    const FieldType* element = nullptr;
    size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, size_t n) = nullptr;
    void* (*listAt)(void* list, size_t i) = nullptr;
    // Struct: nested fields.
    const std::vector<FieldInfo>* (*structFields)() = nullptr;
};

// A component a referenced template must carry for the code that reads the field (see Carrying).
struct CarriedComponent {
    const ClassInfo* (*type)() = nullptr;
    bool inChildren = false;  // on the template's root or anywhere below it, not only on its root
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    // The member inside its owner: an Object* for class fields, the struct itself for struct fields.
    void* (*access)(void* owner, const void* member) = nullptr;
    std::shared_ptr<const void> member;  // the erased pointer to data member
    // What the code needs of the value, checked by --check-content only (loading never reads these):
    // a reference that must be set (a list of references: not empty, no entry missing), and the
    // components the referenced template must carry.
    bool required = false;
    std::vector<CarriedComponent> carries;
    // An int or float field's bounds (both included), checked where content is read, in play as in the
    // check: a value outside is an error line and the field keeps its default. Hit points, charges, counts.
    bool ranged = false;
    double min = 0, max = 0;

    FieldInfo& Range(double lo, double hi) {
        ranged = true, min = lo, max = hi;
        return *this;
    }

    void* In(void* owner) const { return access(owner, member.get()); }
    const void* In(const void* owner) const { return access(const_cast<void*>(owner), member.get()); }
};

// A named operation without arguments (animation events, Invoke).
struct OperationInfo {
    std::string name;
    void (*call)(Behaviour& self, const void* member) = nullptr;
    std::shared_ptr<const void> member;  // the erased pointer to member function
};

enum TickFlags : unsigned {
    kTickNone = 0,
    kTickFixedUpdate = 1u << 0,
    kTickUpdate = 1u << 1,
    kTickLateUpdate = 1u << 2,
};

class ClassInfo {
public:
    const std::string& name() const { return name_; }
    const ClassInfo* base() const { return base_; }
    bool IsA(const ClassInfo& other) const;
    bool IsComponent() const { return isComponent_; }
    bool CanCreate() const { return create_ != nullptr; }
    Object* Create() const { return create_ ? create_() : nullptr; }
    unsigned tickFlags() const { return tickFlags_; }

    // Own fields first from the root class down, as a template lists them.
    const FieldInfo* FindField(std::string_view name) const;
    std::vector<const FieldInfo*> AllFields() const;
    const OperationInfo* FindOperation(std::string_view name) const;

    // Classes that templates may name.
    static bool Register(const ClassInfo& info);
    static const ClassInfo* Find(std::string_view name);

    // For ENGINE_CLASS only.
    template <class T>
    static ClassInfo Build(const char* name);
    ClassInfo() = default;

private:
    template <class T>
    friend class ClassBuilder;

    std::string name_;
    const ClassInfo* base_ = nullptr;
    Object* (*create_)() = nullptr;
    unsigned tickFlags_ = 0;
    bool isComponent_ = false;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
};

// ---- member types ---------------------------------------------------------------------------------

template <class T>
struct EnumNames {
    // Specialise to give an enum's names: static const std::vector<std::pair<std::string, long long>>&
    // Get(); static constexpr bool flags = false;
};

template <class T>
const FieldType* FieldTypeOf();

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
concept HasEnumNames = requires {
    EnumNames<T>::Get();
};
template <class T>
concept DescribedStruct = requires(std::vector<FieldInfo>& out) {
    T::DescribeStruct(out);
};

template <class T>
void CopyValue(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <class T>
FieldType MakeFieldType() {
    FieldType t;
    if constexpr (std::is_same_v<T, bool>) {
        t.kind = FieldKind::Bool, t.name = "bool", t.copy = &CopyValue<T>;
    } else if constexpr (std::is_same_v<T, int>) {
        t.kind = FieldKind::Int, t.name = "int", t.copy = &CopyValue<T>;
    } else if constexpr (std::is_same_v<T, float>) {
        t.kind = FieldKind::Float, t.name = "float", t.copy = &CopyValue<T>;
    } else if constexpr (std::is_same_v<T, std::string>) {
        t.kind = FieldKind::String, t.name = "string", t.copy = &CopyValue<T>;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        t.kind = FieldKind::Vector2, t.name = "Vector2", t.copy = &CopyValue<T>;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        t.kind = FieldKind::Vector3, t.name = "Vector3", t.copy = &CopyValue<T>;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        t.kind = FieldKind::Quaternion, t.name = "Quaternion", t.copy = &CopyValue<T>;
    } else if constexpr (std::is_same_v<T, Color>) {
        t.kind = FieldKind::Color, t.name = "Color", t.copy = &CopyValue<T>;
    } else if constexpr (std::is_enum_v<T>) {
        t.kind = FieldKind::Enum, t.name = "enum", t.copy = &CopyValue<T>;
        t.enumSize = int(sizeof(T));
        if constexpr (HasEnumNames<T>) {
            t.enumNames = +[]() { return &EnumNames<T>::Get(); };
            t.enumFlags = EnumNames<T>::flags;
        }
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        t.kind = FieldKind::ObjectRef, t.name = "reference";
        t.refClass = +[]() { return &Target::StaticClass(); };
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        t.kind = FieldKind::List, t.name = "list";
        t.element = FieldTypeOf<E>();
        t.listSize = +[](const void* l) { return static_cast<const T*>(l)->size(); };
        t.listResize = +[](void* l, size_t n) { static_cast<T*>(l)->resize(n); };
        t.listAt = +[](void* l, size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
    } else if constexpr (DescribedStruct<T>) {
        t.kind = FieldKind::Struct, t.name = "struct";
        t.structFields = +[]() {
            static const std::vector<FieldInfo> fields = [] {
                std::vector<FieldInfo> f;
                T::DescribeStruct(f);
                return f;
            }();
            return &fields;
        };
    } else {
        static_assert(sizeof(T) == 0, "this member type cannot be a field");
    }
    return t;
}

template <class C, class M>
FieldInfo MakeField(const char* name, M C::*member, bool ownerIsObject) {
    using Member = M C::*;
    FieldInfo f;
    f.name = name;
    f.type = FieldTypeOf<M>();
    f.member = std::make_shared<Member>(member);
    if (ownerIsObject) {
        if constexpr (std::is_base_of_v<Object, C>)
            f.access = +[](void* o, const void* m) -> void* {
                return &(static_cast<C*>(static_cast<Object*>(o))->*(*static_cast<const Member*>(m)));
            };
    } else {
        f.access = +[](void* o, const void* m) -> void* {
            return &(static_cast<C*>(o)->*(*static_cast<const Member*>(m)));
        };
    }
    return f;
}

}  // namespace detail

template <class T>
const FieldType* FieldTypeOf() {
    static const FieldType type = detail::MakeFieldType<T>();
    return &type;
}

// For plain structs used as fields: static void DescribeStruct(std::vector<FieldInfo>& f) {
//     engine::StructField(f, "time", &Key::time); engine::StructField(f, "count", &Key::count).Range(0, 99);
// ... }
template <class S, class M>
FieldInfo& StructField(std::vector<FieldInfo>& out, const char* name, M S::*member) {
    out.push_back(detail::MakeField(name, member, false));
    return out.back();
}

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class C, class M>
    ClassBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields_.push_back(detail::MakeField(name, static_cast<M T::*>(member), true));
        return *this;
    }

    // What the code needs of the field declared just before, for --check-content:
    //   c.Field("prefOrbitalPower", &Player::prefOrbitalPower).Required().Carrying<OrbitalPower>();
    //   c.Field("_hitFx", &Enemy::_hitFx).Required().CarryingInChildren<engine::ParticleSystem>();
    // Required: a reference that must be set (a list of references: not empty, no entry missing).
    ClassBuilder& Required() {
        LastField().required = true;
        return *this;
    }
    // The int or float field declared just before takes values lo..hi only (read time, see
    // FieldInfo::Range).
    ClassBuilder& Range(double lo, double hi) {
        ENGINE_ASSERT(LastField().type->kind == FieldKind::Int || LastField().type->kind == FieldKind::Float,
                      "only an int or float field has a range");
        LastField().Range(lo, hi);
        return *this;
    }
    // The referenced template's root carries a C.
    template <class C>
    ClassBuilder& Carrying() {
        LastField().carries.push_back({+[]() { return &C::StaticClass(); }, false});
        return *this;
    }
    // The referenced template carries a C on its root or below it.
    template <class C>
    ClassBuilder& CarryingInChildren() {
        LastField().carries.push_back({+[]() { return &C::StaticClass(); }, true});
        return *this;
    }

    template <class C>
    ClassBuilder& Operation(const char* name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<Behaviour, T>);
        using Method = void (C::*)();
        OperationInfo op;
        op.name = name;
        op.member = std::make_shared<Method>(method);
        op.call = +[](Behaviour& self, const void* m) {
            (static_cast<T&>(self).*(*static_cast<const Method*>(m)))();
        };
        info_.operations_.push_back(std::move(op));
        return *this;
    }

private:
    FieldInfo& LastField() {
        ENGINE_ASSERT(!info_.fields_.empty(), "declare the field before its content rules");
        return info_.fields_.back();
    }

    ClassInfo& info_;
};

template <class T>
ClassInfo ClassInfo::Build(const char* name) {
    ClassInfo info;
    info.name_ = name;
    if constexpr (!std::is_same_v<T, Object>) info.base_ = &T::Super::StaticClass();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create_ = +[]() -> Object* { return new T(); };
    info.isComponent_ = std::is_base_of_v<Component, T>;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        // A hook counts when some class below Behaviour declares it: only those classes get a tick.
        using Hook = void (Behaviour::*)();
        unsigned f = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) f |= kTickFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) f |= kTickUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) f |= kTickLateUpdate;
        info.tickFlags_ = f;
    }
    if constexpr (requires(ClassBuilder<T> & b) { static_cast<void (*)(ClassBuilder<T>&)>(&T::Describe); }) {
        ClassBuilder<T> b(info);
        T::Describe(b);
    }
    return info;
}

}  // namespace engine

// Declares a class's description. Put it first in the class body; it leaves the access at public.
#define ENGINE_CLASS(Class, Base)                                                          \
    friend class ::engine::ClassInfo;                                                      \
                                                                                           \
public:                                                                                    \
    using Super = Base;                                                                    \
    static const ::engine::ClassInfo& StaticClass() {                                      \
        static const ::engine::ClassInfo info = ::engine::ClassInfo::Build<Class>(#Class); \
        return info;                                                                       \
    }                                                                                      \
    const ::engine::ClassInfo& GetClass() const override {                                 \
        return StaticClass();                                                              \
    }                                                                                      \
                                                                                           \
public:

// Lets templates name the class. Put it in exactly one .cpp.
#define ENGINE_REGISTER_CLASS(Class)                               \
    [[maybe_unused]] static const bool engine_registered_##Class = \
        ::engine::ClassInfo::Register(Class::StaticClass())
