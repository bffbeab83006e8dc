/*
 * Registers every live Object in a table of slots, so that a handle (index plus generation) can be
 * checked after its object dies. The constructor claims a slot and the destructor advances its
 * generation before freeing it, which makes old handles stale even when the slot is reused.
 */
#include "engine/object/object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

struct ObjectTable {
    std::vector<detail::ObjectSlot> slots = std::vector<detail::ObjectSlot>(1);  // slot 0 stays empty
    std::vector<std::string> lastNames = std::vector<std::string>(1);            // for dead-handle messages
    std::vector<uint32_t> freeList;
    int live = 0;

    // Must follow every growth of slots, since growing may move the array and leave the published
    // pointer dangling.
    void Publish() { detail::g_objectTable = {slots.data(), uint32_t(slots.size())}; }
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

namespace detail {

void DieOnDeadRef(Handle h, const char* typeName) {
    ObjectTable& t = Table();
    std::string what = "a missing object";
    if (h.generation == 0) {
        what = "a null handle";
    } else if (h.index < t.slots.size()) {
        // lastNames keeps only the slot's latest death. A handle of generation 3 matches that name
        // while the slot is at 4; at 5 the name belongs to a later object.
        if (t.slots[h.index].generation == h.generation + 1 && !t.lastNames[h.index].empty())
            what = "the destroyed object '" + t.lastNames[h.index] + "'";
        else
            what = "a destroyed object";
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
        t.lastNames.emplace_back();
        t.Publish();
    }
    detail::ObjectSlot& s = t.slots[index];
    s.object = this;
    handle_ = {index, s.generation};
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = Table();
    detail::ObjectSlot& s = t.slots[handle_.index];
    s.object = nullptr;
    // Derived parts are already gone, so this calls Object::name() and reads name_; a class that
    // overrides name() must store its name there in its own destructor.
    t.lastNames[handle_.index] = name();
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
