// Object: the base of everything game code reaches through a handle (scene objects, components, assets).
// Ref<T>: a weak, generation-checked handle. It reads as null once its object is destroyed, and a slot
// reused by a newer object never revives an old handle. Equality is identity.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Object;
class ClassInfo;

namespace detail {
struct Handle {
    uint32_t index = 0;       // slot in the object table; 0 is never used
    uint32_t generation = 0;  // 0 means null
};
// The object table: one slot per live or recycled object. Inline so a handle check is two loads.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct ObjectTableView {
    ObjectSlot* slots = nullptr;
    uint32_t count = 0;
};
inline ObjectTableView g_objectTable;
inline Object* LookupObject(Handle h) {
    if (h.index >= g_objectTable.count) return nullptr;  // also catches the null handle (index 0 is empty)
    const ObjectSlot& s = g_objectTable.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}
[[noreturn]] void DieOnDeadRef(Handle h, const char* typeName);
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The object's name; a component answers with its scene object's name.
    virtual const std::string& name() const;
    virtual void SetName(std::string name);

    detail::Handle handle() const { return handle_; }
    int GetInstanceID() const { return int(handle_.index); }

    // The class description (fields, named operations); every class declares it with ENGINE_CLASS.
    static const ClassInfo& StaticClass();
    virtual const ClassInfo& GetClass() const;

protected:
    std::string name_;

private:
    detail::Handle handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) handle_ = static_cast<const Object*>(object)->handle();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or nullptr when it is missing or destroyed.
    T* get() const { return static_cast<T*>(detail::LookupObject(handle_)); }
    explicit operator bool() const { return get() != nullptr; }
    // Dereferencing a dead handle is a programming error: it logs the object's name and aborts.
    T* operator->() const {
        T* p = get();
        if (!p) detail::DieOnDeadRef(handle_, typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return handle_.index == o.handle().index && handle_.generation == o.handle().generation;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    // The same object seen as a U, or null when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    detail::Handle handle() const { return handle_; }

private:
    detail::Handle handle_;
};

// Objects alive right now (for leak checks in tests).
int LiveObjectCount();

}  // namespace engine
