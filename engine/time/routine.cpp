#include "engine/time/routine.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/object/behaviour.h"
#include "engine/time/internal/routine_scheduler.h"
#include "engine/time/time.h"

namespace engine {

namespace detail {

Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

void RoutinePromise::unhandled_exception() {
    // Gameplay never throws; a routine that does is reported and ends.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[ENGINE] a routine threw: ") + e.what());
    } catch (...) {
        Log::Error("[ENGINE] a routine threw an unknown exception");
    }
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
    RoutinePromise& p = h.promise();
    p.done = true;
    if (p.parent) {
        // A nested routine ended: its parent goes on at once, in the same frame.
        if (p.entry) p.entry->leaf = p.parent;
        return p.parent;
    }
    if (p.entry) p.entry->finished = true;
    return std::noop_coroutine();
}

void RoutinePromise::WaitAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
    RoutineScheduler::OnWait(h.promise().entry, kind, seconds, h);
}

std::coroutine_handle<> RoutinePromise::ChildAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
    Routine::Handle c = child.Release();
    // Keep ownership of the child's frame in a fresh Routine so the parent's frame destroys it.
    child = Routine(c);
    c.promise().parent = h;
    c.promise().entry = h.promise().entry;
    if (h.promise().entry) h.promise().entry->leaf = c;
    return c;
}

}  // namespace detail

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// ---- scheduler --------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::OnWait(detail::RoutineEntry* e, detail::WaitKind kind, double seconds,
                              Routine::Handle leaf) {
    if (!e) return;
    e->leaf = leaf;
    e->wait = kind;
    e->waitFrame = 0;
    e->wakeAt = 0;
    // The awaiter only knows the entry; the clocks are the current world's.
    const TimeState* t = CurrentTimeState();
    if (t) {
        e->waitFrame = t->frameCount;
        if (kind == detail::WaitKind::Seconds) e->wakeAt = t->time + seconds;
        if (kind == detail::WaitKind::Realtime) e->wakeAt = t->unscaledTime + seconds;
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    auto e = std::make_unique<detail::RoutineEntry>();
    e->id = nextId_++;
    e->owner = &owner;
    e->ownerRef = &owner;
    e->root = routine.Release();
    e->leaf = e->root;
    e->root.promise().entry = e.get();
    detail::RoutineEntry* raw = e.get();
    entries_.push_back(std::move(e));
    byOwner_[&owner].push_back(raw);
    ++owner.routineCount_;
    RoutineHandle handle{raw->id};
    RunStep(*raw);
    return handle;
}

void RoutineScheduler::RunStep(detail::RoutineEntry& e) {
    e.running = true;
    e.wait = detail::WaitKind::None;
    e.leaf.resume();
    e.running = false;
    if (e.finished || e.cancelled) {
        e.cancelled = false;
        e.finished = true;
        if (e.root) e.root.destroy();
        e.root = {};
        e.leaf = {};
        ++deadCount_;
        if (e.ownerRef) --e.owner->routineCount_;
        Retire(e);
    }
}

void RoutineScheduler::Retire(detail::RoutineEntry& e) {
    auto it = byOwner_.find(e.owner);
    if (it == byOwner_.end()) return;
    auto& list = it->second;
    auto pos = std::find(list.begin(), list.end(), &e);
    if (pos != list.end()) list.erase(pos);
    if (list.empty()) byOwner_.erase(it);
}

void RoutineScheduler::Cancel(detail::RoutineEntry& e) {
    if (e.finished) return;
    if (e.running) {
        // Cancelling from inside the routine itself: its frame goes when it next suspends.
        e.cancelled = true;
        return;
    }
    e.finished = true;
    Routine::Handle root = e.root;
    e.root = {};
    e.leaf = {};
    ++deadCount_;
    if (e.ownerRef) --e.owner->routineCount_;
    Retire(e);
    if (root) root.destroy();  // runs the locals' destructors; may start or stop other routines
}

void RoutineScheduler::Stop(Behaviour& owner, RoutineHandle handle) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    for (detail::RoutineEntry* e : it->second)
        if (e->id == handle.id) {
            Cancel(*e);
            return;
        }
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    if (owner.routineCount_ <= 0) return;
    // Cancelling destroys frames whose destructors may start or stop routines, so the owner's list is
    // looked up again after each. A running routine (stopping itself) stays listed until it suspends.
    for (size_t i = 0;;) {
        auto it = byOwner_.find(&owner);
        if (it == byOwner_.end() || i >= it->second.size()) return;
        detail::RoutineEntry* e = it->second[i];
        if (e->running) ++i;
        Cancel(*e);  // otherwise retires it, and the next one moves up to i
    }
}

void RoutineScheduler::Resume(bool endOfFrame) {
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        detail::RoutineEntry& e = *entries_[i];
        if (e.finished || e.running) continue;
        if (!e.ownerRef) {  // owner gone without the usual path
            Cancel(e);
            continue;
        }
        bool due = false;
        switch (e.wait) {
            case detail::WaitKind::NextFrame:
                due = !endOfFrame && time_.frameCount > e.waitFrame;
                break;
            case detail::WaitKind::Seconds:
                due = !endOfFrame && time_.frameCount > e.waitFrame && time_.time >= e.wakeAt - 1e-6;
                break;
            case detail::WaitKind::Realtime:
                due = !endOfFrame && time_.frameCount > e.waitFrame && time_.unscaledTime >= e.wakeAt - 1e-6;
                break;
            case detail::WaitKind::EndOfFrame:
                due = endOfFrame;
                break;
            default:
                break;
        }
        if (due) RunStep(e);
    }
    if (!endOfFrame && deadCount_ > 64 && deadCount_ * 2 > entries_.size()) Compact();
}

void RoutineScheduler::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e->finished; }),
                   entries_.end());
    deadCount_ = 0;
}

size_t RoutineScheduler::liveCount() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->finished; }));
}

void RoutineScheduler::Clear() {
    for (size_t i = 0; i < entries_.size(); ++i)
        Cancel(*entries_[i]);
    entries_.clear();
    byOwner_.clear();
    deadCount_ = 0;
}

}  // namespace engine
