// InvokeScheduler: the world's pending named calls (Behaviour::Invoke and InvokeRepeating), run by
// the frame loop after routines. Internal to the engine.
#pragma once

#include <string>
#include <vector>

#include "engine/object/object.h"

namespace engine {

class Behaviour;
struct OperationInfo;

class InvokeScheduler {
public:
    void Add(Behaviour& owner, const OperationInfo& op, double dueTime, double interval);
    void Cancel(const Behaviour& owner);
    void Cancel(const Behaviour& owner, std::string_view name);
    bool IsInvoking(const Behaviour& owner) const;
    bool IsInvoking(const Behaviour& owner, std::string_view name) const;
    // Runs every call due at or before `now`, in due order; repeats are rescheduled from their due time.
    void RunDue(double now);
    void Clear() { calls_.clear(); }
    size_t pendingCount() const { return calls_.size(); }

    // Delays arrive as floats: a call due "at 0.1 s" must run on the frame whose time is 0.1.
    static constexpr double kDueTolerance = 1e-6;

private:
    void Sweep();
    struct Call {
        uint64_t order;
        Ref<Behaviour> owner;
        const OperationInfo* op;
        double due;
        double interval;  // <= 0: once
        bool cancelled = false;
    };
    std::vector<Call> calls_;
    uint64_t nextOrder_ = 1;
    bool running_ = false;
};

}  // namespace engine
