// PassTimer: adds the processor time spent since the last mark to a pass of RenderStats::passMs
// (renderer internals, for profiling). A null stats makes every call a no-op.
#pragma once

#include <ctime>

#include "engine/render/render_system.h"

namespace engine {

class PassTimer {
public:
    explicit PassTimer(RenderStats* stats) : stats_(stats), last_(stats ? Now() : 0) {}

    bool active() const { return stats_ != nullptr; }
    void Mark(RenderPass pass) {
        if (!stats_) return;
        double now = Now();
        stats_->passMs[int(pass)] += now - last_;
        last_ = now;
    }

private:
    // Every thread of the process: the software rasteriser draws on threads of its own.
    static double Now() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    }

    RenderStats* stats_;
    double last_;
};

}  // namespace engine
