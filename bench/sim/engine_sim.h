// The workload through the engine: scene objects with Rigidbody, CapsuleCollider, NavMeshAgent and one
// behaviour per robot, run by World::RunFrame.
#pragma once

#include <memory>

#include "bench/sim/workload.h"

namespace sim {

class EngineSim {
public:
    explicit EngineSim(int robots);
    ~EngineSim();
    EngineSim(const EngineSim&) = delete;
    EngineSim& operator=(const EngineSim&) = delete;

    void RunFrame(int frame, bool record);
    const Fingerprint& fingerprint() const;
    const PhaseTimes& phases() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
