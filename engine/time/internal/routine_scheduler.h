// RoutineScheduler: the world's list of started routines, resumed by the frame loop. Internal to the
// engine; game code uses Behaviour::StartCoroutine.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/object/object.h"
#include "engine/time/routine.h"

namespace engine {

class Behaviour;
struct TimeState;

namespace detail {
struct RoutineEntry {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    Ref<Behaviour> ownerRef;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine, the one to resume
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    int64_t waitFrame = 0;
    bool finished = false;
    bool cancelled = false;
    bool running = false;
};
}  // namespace detail

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(Behaviour& owner, RoutineHandle handle);
    void StopAll(Behaviour& owner);

    // Resumes routines waiting a frame or seconds (ResumeFrame) or the end of the frame.
    void ResumeFrame() { Resume(false); }
    void ResumeEndOfFrame() { Resume(true); }

    size_t liveCount() const;
    void Clear();  // destroys every routine (world shutdown)

    // Called by the awaiters of a routine that is running.
    static void OnWait(detail::RoutineEntry* e, detail::WaitKind kind, double seconds, Routine::Handle leaf);

private:
    void Resume(bool endOfFrame);
    void Cancel(detail::RoutineEntry& e);
    void Retire(detail::RoutineEntry& e);  // drops a finished routine from its owner's list
    void RunStep(detail::RoutineEntry& e);
    void Compact();

    const TimeState& time_;
    std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;
    // The unfinished routines of each owner, so stopping one behaviour's routines does not walk all.
    std::unordered_map<const Behaviour*, std::vector<detail::RoutineEntry*>> byOwner_;
    uint64_t nextId_ = 1;
    size_t deadCount_ = 0;
};

}  // namespace engine
