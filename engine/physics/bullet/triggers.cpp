// Trigger overlaps: found by a contact test of each trigger after the step (nothing touches Bullet
// inside its callbacks), compared with the previous step's set, and delivered afterwards.
#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/physics/bullet/world_impl.h"

namespace engine::physics_internal {
namespace {

struct TriggerCallback final : btCollisionWorld::ContactResultCallback {
    const BodySlot& self;
    std::vector<ShapeSlot*>& out;

    TriggerCallback(const BodySlot& s, std::vector<ShapeSlot*>& o) : self(s), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const BodySlot* other =
            WorldImpl::BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!other || other == &self || other->shapes.empty()) return false;
        if (!self.rigidbody && !other->rigidbody) return false;          // two static colliders never report
        return !(self.rigidbody && other->rigidbody == self.rigidbody);  // nor do parts of one body
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > btScalar(1e-4)) return 0;
        bool selfFirst = w0->getCollisionObject() == self.object.get();
        ShapeSlot* s = WorldImpl::ShapeAt(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                          selfFirst ? index1 : index0);
        if (s) out.push_back(s);
        return 0;
    }
};

}  // namespace

void WorldImpl::ScanTriggers() {
    pairs_.clear();
    for (BodySlot* t : triggers_) {
        if (!t->inWorld) continue;
        found_.clear();
        TriggerCallback cb(*t, found_);
        dynamics_.contactTest(t->object.get(), cb);
        ShapeSlot* self = t->shapes.front().get();
        for (ShapeSlot* other : found_) {
            TriggerPair p{self->collider->order_, other->collider->order_, self, other};
            if (other->body->trigger && p.b < p.a)
                p = {p.b, p.a, other, self};  // each trigger finds the other
            pairs_.push_back(p);
        }
    }
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());

    // Entries: pairs now that were not there after the previous step (both lists are sorted).
    auto prev = previousPairs_.begin();
    for (const TriggerPair& p : pairs_) {
        while (prev != previousPairs_.end() && *prev < p)
            ++prev;
        if (prev != previousPairs_.end() && *prev == p) continue;
        enters_.push_back({Ref<Collider>(p.sa->collider), Ref<Collider>(p.sb->collider)});
    }
    pairs_.swap(previousPairs_);
}

void WorldImpl::ForgetPairs(uint64_t order) {
    // A collider that leaves the world ends its overlaps: joining again is a new entry.
    std::erase_if(previousPairs_, [order](const TriggerPair& p) { return p.a == order || p.b == order; });
}

void WorldImpl::DispatchEnters() {
    if (enters_.empty()) return;
    std::vector<PendingEnter> batch;
    batch.swap(enters_);
    for (PendingEnter& e : batch) {
        if (e.a && e.b) Deliver(*e.a, *e.b);
        if (e.a && e.b) Deliver(*e.b, *e.a);
    }
}

void WorldImpl::Deliver(Collider& self, Collider& other) {
    // The collider's own object hears it, and so does its rigidbody's object when that is another one.
    Ref<Collider> otherRef(&other);
    Ref<GameObject> targets[2] = {Ref<GameObject>(self.gameObject()), {}};
    Rigidbody* rb = self.attachedRigidbody();
    if (rb && rb->gameObject() != self.gameObject()) targets[1] = Ref<GameObject>(rb->gameObject());
    std::vector<Ref<Behaviour>> receivers;
    for (auto& target : targets) {
        GameObject* go = target.get();
        if (!go || !go->activeInHierarchy()) continue;
        receivers.clear();
        for (auto& c : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
        for (auto& r : receivers) {
            Behaviour* b = r.get();
            if (!b || !b->awoken()) continue;
            if (!otherRef) return;
            b->OnTriggerEnter(other);
        }
    }
}

}  // namespace engine::physics_internal
