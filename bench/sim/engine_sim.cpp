#include "bench/sim/engine_sim.h"

#include <cstdio>
#include <cstdlib>

namespace sim {

// Placeholder until the engine's physics lands: the engine side is not runnable yet.
struct EngineSim::Impl {
    Fingerprint fingerprint;
};

EngineSim::EngineSim(int) : impl_(std::make_unique<Impl>()) {
    std::fprintf(stderr, "bench_sim: the engine side needs engine physics; run with --bare-only\n");
    std::exit(2);
}
EngineSim::~EngineSim() = default;
void EngineSim::RunFrame(int, bool) {}
const Fingerprint& EngineSim::fingerprint() const {
    return impl_->fingerprint;
}

}  // namespace sim
