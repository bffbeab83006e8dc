// The workload on bare libraries: a Bullet world and a Detour crowd driven by plain loops, with no
// engine objects in between. The reference the engine run is measured against.
#pragma once

#include <memory>

#include "bench/sim/workload.h"

namespace sim {

class BareSim {
public:
    explicit BareSim(int robots);
    ~BareSim();
    BareSim(const BareSim&) = delete;
    BareSim& operator=(const BareSim&) = delete;

    // Runs frame `frame` (events, agents, physics); `record` adds it to the fingerprint.
    void RunFrame(int frame, bool record);
    const Fingerprint& fingerprint() const { return fingerprint_; }
    const PhaseTimes& phases() const { return phases_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Fingerprint fingerprint_;
    PhaseTimes phases_;
};

}  // namespace sim
