// bench_sim: the simulation workload (workload.h) run bare and through the engine, interleaved in
// blocks of frames so machine noise hits both alike. One line per robot count:
//   robots=N engine_ms=X bare_ms=Y ratio=R ratio_q1=A ratio_q3=B pairs=K engine_p99_ms=P bare_p99_ms=Q
// (median and 99th percentile of ms per frame; R the median of the K block pairs' ratios, A..B their
// quartiles), then both fingerprints.
//
// Options: --robots 10,50,200   --frames 3000 (timed frames)   --block 100 (frames per turn)
//          --bare-only / --engine-only   --phases (where each side's frame time goes)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/sim/bare_sim.h"
#include "bench/sim/engine_sim.h"

namespace {

struct Timed {
    const char* label;
    std::vector<double> ms;
};

// Nearest-rank percentile for q from 0 to 1. It takes the vector by value, so sorting leaves the
// caller's samples in frame order. A side that was not run has no samples and gives 0.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Adding 0.5 rounds to the nearest index: for 3000 samples, q = 0.99 gives 2969.51 and so
    // index 2969, and the median is index 1500.
    size_t k = size_t(q * double(v.size() - 1) + 0.5);
    return v[std::min(k, v.size() - 1)];
}

// Runs frames [first, first + count) and returns the median of their times (also appended to ms).
template <class Sim>
double RunBlock(Sim& sim, int first, int count, std::vector<double>& ms) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> block;
    for (int f = first; f < first + count; ++f) {
        auto t0 = Clock::now();
        sim.RunFrame(f, true);
        auto t1 = Clock::now();
        block.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    ms.insert(ms.end(), block.begin(), block.end());
    return Percentile(block, 0.5);
}

void PrintPhases(const char* label, const sim::PhaseTimes& p) {
    // With no recorded frames the sums are divided by 1 and print as zeros.
    double n = p.frames ? double(p.frames) : 1;
    std::printf("  %-6s phases (mean ms): physics=%.4f decisions=%.4f agents=%.4f other=%.4f\n", label,
                p.physics / n, p.decisions / n, p.agents / n, p.other / n);
}

void PrintFingerprint(const char* label, const sim::Fingerprint& fp) {
    std::printf("  %-6s fingerprint: dynamic=%.2f distance=%.3f knocks=%ld respawns=%ld\n", label,
                fp.meanDynamic(), fp.meanDistance(), fp.knocks, fp.respawns);
}

// atoi stops at the comma, so "10,50" gives 10 and 50. A trailing comma adds nothing, an empty
// string gives an empty list, and an item that is not a number becomes 0.
std::vector<int> ParseList(const char* s) {
    std::vector<int> out;
    for (const char* p = s; *p;) {
        out.push_back(std::atoi(p));
        const char* comma = std::strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts = {10, 50, 100, 200, 250, 500, 1000};
    int frames = sim::kTimedFrames;
    int block = 100;
    bool bare = true, engine = true, phases = false;
    for (int a = 1; a < argc; ++a) {
        std::string arg = argv[a];
        if (arg == "--robots" && a + 1 < argc) {
            counts = ParseList(argv[++a]);
        } else if (arg == "--frames" && a + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++a]));
        } else if (arg == "--block" && a + 1 < argc) {
            block = std::max(1, std::atoi(argv[++a]));
        } else if (arg == "--phases") {
            phases = true;
        } else if (arg == "--bare-only") {
            engine = false;
        } else if (arg == "--engine-only") {
            bare = false;
        } else {
            std::fprintf(stderr,
                         "usage: bench_sim [--robots 10,50,...] [--frames N] [--block N] "
                         "[--bare-only|--engine-only] [--phases]\n");
            return 2;
        }
    }

    for (int n : counts) {
        std::unique_ptr<sim::BareSim> b = bare ? std::make_unique<sim::BareSim>(n) : nullptr;
        std::unique_ptr<sim::EngineSim> e = engine ? std::make_unique<sim::EngineSim>(n) : nullptr;
        for (int f = 0; f < sim::kWarmupFrames; ++f) {
            if (b) b->RunFrame(f, false);
            if (e) e->RunFrame(f, false);
        }
        std::vector<double> bareMs, engineMs, ratios;  // ratios: one per pair of blocks
        bareMs.reserve(size_t(frames));
        engineMs.reserve(size_t(frames));
        // Alternate which side goes first so neither always runs on a cache the other just warmed.
        for (int done = 0, turn = 0; done < frames; done += block, ++turn) {
            int first = sim::kWarmupFrames + done;
            int count = std::min(block, frames - done);
            double bBlock = 0, eBlock = 0;
            if (turn % 2 == 0) {
                if (b) bBlock = RunBlock(*b, first, count, bareMs);
                if (e) eBlock = RunBlock(*e, first, count, engineMs);
            } else {
                if (e) eBlock = RunBlock(*e, first, count, engineMs);
                if (b) bBlock = RunBlock(*b, first, count, bareMs);
            }
            if (bBlock > 0) ratios.push_back(eBlock / bBlock);
        }
        double bMed = Percentile(bareMs, 0.5), bP99 = Percentile(bareMs, 0.99);
        double eMed = Percentile(engineMs, 0.5), eP99 = Percentile(engineMs, 0.99);
        if (b && e) {
            // The ratio is the median over pairs of blocks (each pair ran the same frames back to back),
            // so load that comes and goes moves a few pairs, not the figure; q1..q3 is its spread.
            std::printf(
                "robots=%d engine_ms=%.4f bare_ms=%.4f ratio=%.3f ratio_q1=%.3f ratio_q3=%.3f pairs=%zu "
                "engine_p99_ms=%.4f bare_p99_ms=%.4f\n",
                n, eMed, bMed, Percentile(ratios, 0.5), Percentile(ratios, 0.25), Percentile(ratios, 0.75),
                ratios.size(), eP99, bP99);
        } else if (b) {
            std::printf("robots=%d bare_ms=%.4f bare_p99_ms=%.4f\n", n, bMed, bP99);
        } else {
            std::printf("robots=%d engine_ms=%.4f engine_p99_ms=%.4f\n", n, eMed, eP99);
        }
        if (e) PrintFingerprint("engine", e->fingerprint());
        if (b) PrintFingerprint("bare", b->fingerprint());
        if (phases && e) PrintPhases("engine", e->phases());
        if (phases && b) PrintPhases("bare", b->phases());
        std::fflush(stdout);
    }
    return 0;
}
