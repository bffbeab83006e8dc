/*
 * Finds class descriptions by name in a program-wide registry, and answers questions about one
 * class by walking its chain of bases. Each description is a static object with a fixed address,
 * so the registry stores plain pointers and classes are compared by address.
 */
#include "engine/object/class_info.h"

#include <map>

#include "engine/base/log.h"
#include "engine/object/behaviour.h"

namespace engine {
namespace {
std::map<std::string, const ClassInfo*, std::less<>>& Registry() {
    // Built on first use, so registrations made by static initialisers in other source files work
    // in any order. The transparent std::less<> lets Find search with a string_view without making
    // a string.
    static std::map<std::string, const ClassInfo*, std::less<>> registry;
    return registry;
}
}  // namespace

const ClassInfo& Object::StaticClass() {
    static const ClassInfo info = ClassInfo::Build<Object>("Object");
    return info;
}
const ClassInfo& Object::GetClass() const {
    return StaticClass();
}

bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        if (c == &other) return true;
    return false;
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
    // The most derived class is searched first, so its field hides a base field of the same name.
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const FieldInfo& f : c->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> ClassInfo::AllFields() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base_)
        chain.push_back(c);
    std::vector<const FieldInfo*> out;
    // The chain was collected from this class up to the root, so walking it backwards lists base
    // fields first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields_)
            out.push_back(&f);
    return out;
}

const OperationInfo* ClassInfo::FindOperation(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const OperationInfo& op : c->operations_)
            if (op.name == name) return &op;
    return nullptr;
}

bool ClassInfo::Register(const ClassInfo& info) {
    // emplace keeps the first entry, so a second class of the same name is logged and cannot be
    // found by name. Registering the same class again is silent.
    auto [it, inserted] = Registry().emplace(info.name(), &info);
    if (!inserted && it->second != &info) Log::Error("[ENGINE] two classes are registered as " + info.name());
    // The constant result gives ENGINE_REGISTER_CLASS a value to initialise its static variable
    // with.
    return true;
}

const ClassInfo* ClassInfo::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

}  // namespace engine
