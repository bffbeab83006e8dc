#include "engine/object/object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/log.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    std::string lastName;  // for the message when a dead handle is dereferenced
};

struct ObjectTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: index 0 is null
    std::vector<uint32_t> freeList;
    int live = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

namespace detail {

Object* LookupObject(Handle h) {
    if (h.generation == 0) return nullptr;
    auto& slots = Table().slots;
    if (h.index >= slots.size()) return nullptr;
    const Slot& s = slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

void DieOnDeadRef(Handle h, const char* typeName) {
    auto& slots = Table().slots;
    std::string what = "a missing object";
    if (h.generation != 0 && h.index < slots.size()) {
        const Slot& s = slots[h.index];
        if (s.generation == h.generation + 1 && !s.lastName.empty())
            what = "the destroyed object '" + s.lastName + "'";
        else
            what = "a destroyed object";
    } else if (h.generation == 0) {
        what = "a null handle";
    }
    Log::Error(std::string("[ENGINE] dereferenced ") + what + " through a Ref<" + typeName + ">");
    std::fflush(stderr);
    std::abort();
}

}  // namespace detail

Object::Object() {
    ObjectTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.object = this;
    handle_ = {index, s.generation};
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = Table();
    Slot& s = t.slots[handle_.index];
    s.object = nullptr;
    s.lastName = name();
    if (++s.generation == 0) s.generation = 1;  // 0 is the null generation
    t.freeList.push_back(handle_.index);
    --t.live;
}

const std::string& Object::name() const {
    return name_;
}
void Object::SetName(std::string name) {
    name_ = std::move(name);
}

int LiveObjectCount() {
    return Table().live;
}

}  // namespace engine
