#include "engine/time/internal/invoke_scheduler.h"

#include <algorithm>

#include "engine/object/behaviour.h"

namespace engine {

void InvokeScheduler::Add(Behaviour& owner, const OperationInfo& op, double dueTime, double interval) {
    calls_.push_back({nextOrder_++, Ref<Behaviour>(&owner), &op, dueTime, interval});
}

void InvokeScheduler::Cancel(const Behaviour& owner) {
    for (Call& c : calls_)
        if (c.owner == &owner) c.cancelled = true;
    Sweep();
}

void InvokeScheduler::Cancel(const Behaviour& owner, std::string_view name) {
    for (Call& c : calls_)
        if (c.owner == &owner && c.op->name == name) c.cancelled = true;
    Sweep();
}

void InvokeScheduler::Sweep() {
    if (running_) return;  // RunDue sweeps when it ends
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled || !c.owner; }),
        calls_.end());
}

bool InvokeScheduler::IsInvoking(const Behaviour& owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == &owner; });
}

bool InvokeScheduler::IsInvoking(const Behaviour& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == &owner && c.op->name == name;
    });
}

void InvokeScheduler::RunDue(double now) {
    // Calls added while running land at the end of calls_ and wait for a later frame unless due now; a
    // repeating call that fell several intervals behind runs once per missed due time, in due order.
    std::vector<std::pair<double, uint64_t>> due;
    running_ = true;
    for (int pass = 0; pass < 100; ++pass) {
        due.clear();
        for (const Call& c : calls_)
            if (!c.cancelled && c.due <= now + kDueTolerance) due.push_back({c.due, c.order});
        if (due.empty()) break;
        std::sort(due.begin(), due.end());
        for (auto [when, order] : due) {
            auto it = std::find_if(calls_.begin(), calls_.end(),
                                   [o = order](const Call& c) { return c.order == o; });
            if (it == calls_.end() || it->cancelled || it->due != when) continue;
            Behaviour* owner = it->owner.get();
            const OperationInfo* op = it->op;
            if (it->interval > 0)
                it->due += it->interval;
            else
                it->cancelled = true;
            if (!owner) {
                it->cancelled = true;
                continue;
            }
            op->call(*owner, op->member.get());  // may add or cancel calls: `it` is not used after this
        }
    }
    running_ = false;
    Sweep();
}

}  // namespace engine
