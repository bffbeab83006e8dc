// The simulation workload, defined by numbers only (arena, robots, target loop, knock schedule), so the
// engine run and the bare run do exactly the same work. Everything here is plain data and arithmetic.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace sim {

struct V3 {
    float x = 0, y = 0, z = 0;
};

// ---- time ----
constexpr int kWarmupFrames = 60;
constexpr int kTimedFrames = 3000;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kFixedStep = 0.02;

// ---- arena: two static boxes 20 x 1 x 20, tops at y = 0, forming an L ----
struct Box {
    V3 centre, half;
};
constexpr Box kArena[2] = {{{-10, -0.5f, 0}, {10, 0.5f, 10}}, {{10, -0.5f, 10}, {10, 0.5f, 10}}};
constexpr float kFloorFriction = 0.6f;  // the engine's default for a collider without a body

// ---- navigation mesh ----
constexpr float kCellSize = 0.2f;
constexpr float kCellHeight = 0.1f;
constexpr float kAgentMaxClimb = 0.4f;
constexpr float kAgentMaxSlope = 45.0f;

// ---- robots ----
constexpr float kRadius = 0.35f;
constexpr float kStraight = 0.8f;     // the capsule's straight part
constexpr float kHeight = 1.5f;       // overall
constexpr float kCentreLift = 0.75f;  // capsule centre above the floor when standing
constexpr float kMass = 1.0f;
constexpr float kFriction = 1.0f;
constexpr float kDamping = 0.1f;
constexpr float kWalkSpeed = 3.0f;
constexpr float kWalkAcceleration = 8.0f;
constexpr float kAngularSpeed = 120.0f;  // degrees per second of turning towards the motion
constexpr int kKnockFrames = 60;
constexpr float kTargetSpeed = 4.0f;

// Robot i's spawn point on the floor: point (i * 487) mod 1250 of a 0.8 grid over both boxes.
inline V3 SpawnPoint(int i) {
    int p = int((int64_t(i) * 487) % 1250);
    int box = p / 625, cell = p % 625;
    float x = -19.6f + 0.8f * float(cell % 25);
    float z = -9.6f + 0.8f * float(cell / 25);
    if (box == 1) x += 20, z += 10;
    return {x, 0, z};
}

// The target walks a closed loop at 4 m/s; frame f shows it where it is after f frames.
inline V3 TargetAt(int frame) {
    static const V3 loop[] = {{-15, 0, -5}, {-3, 0, 3}, {10, 0, 5}, {15, 0, 15},
                              {5, 0, 12},   {-3, 0, 7}, {-15, 0, 5}};
    constexpr int n = int(sizeof(loop) / sizeof(loop[0]));
    static const std::vector<double> lengths = [] {
        std::vector<double> l;
        for (int k = 0; k < n; ++k) {
            const V3& a = loop[k];
            const V3& b = loop[(k + 1) % n];
            l.push_back(std::hypot(double(b.x - a.x), double(b.z - a.z)));
        }
        return l;
    }();
    double total = 0;
    for (double l : lengths)
        total += l;
    double s = std::fmod(double(frame) * kFrameSeconds * kTargetSpeed, total);
    for (int k = 0; k < n; ++k) {
        if (s <= lengths[size_t(k)] || k == n - 1) {
            double t = std::min(1.0, s / lengths[size_t(k)]);
            const V3& a = loop[k];
            const V3& b = loop[(k + 1) % n];
            return {float(a.x + (b.x - a.x) * t), 0, float(a.z + (b.z - a.z) * t)};
        }
        s -= lengths[size_t(k)];
    }
    return loop[0];
}

inline bool Replans(int f, int i) {
    return (f + i) % 15 == 0;
}

// The velocity change robot i at `pos` receives on frame f (punch, explosion, black hole), and whether
// it is knocked at all. Every robot hit is knocked whatever its state.
struct Knock {
    bool hit = false;
    V3 dv;
};
inline V3 AwayHorizontally(V3 from, V3 to) {
    float dx = to.x - from.x, dz = to.z - from.z;
    float len = std::sqrt(dx * dx + dz * dz);
    if (len < 1e-4f) return {1, 0, 0};
    return {dx / len, 0, dz / len};
}
inline Knock KnockAt(int f, int i, V3 pos, V3 target) {
    Knock k;
    if ((f + 37 * i) % 300 == 0) {
        V3 d = AwayHorizontally(target, pos);
        k.hit = true;
        k.dv.x += 6 * d.x, k.dv.y += 4, k.dv.z += 6 * d.z;
    }
    if (f % 120 == 60 && i % 10 == (f / 120) % 10) {
        V3 d = AwayHorizontally(target, pos);
        k.hit = true;
        k.dv.x += 8 * d.x, k.dv.y += 5, k.dv.z += 8 * d.z;
    }
    if (f % 300 >= 150 && f % 300 < 240 && i % 20 == (f / 300) % 20) {
        const V3 hole{0, 2, 5};
        float dx = hole.x - pos.x, dy = hole.y - pos.y, dz = hole.z - pos.z;
        float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        k.hit = true;
        if (len > 1e-4f) {
            float s = float(15.0 * kFrameSeconds) / len;
            k.dv.x += dx * s, k.dv.y += dy * s, k.dv.z += dz * s;
        }
    }
    return k;
}

// A knocked robot whose centre has dropped below the floors, or left their footprint, is respawned.
inline bool OffArena(V3 centre) {
    if (centre.y < -1.0f) return true;
    bool overA = centre.x >= -20 && centre.x <= 0 && centre.z >= -10 && centre.z <= 10;
    bool overB = centre.x >= 0 && centre.x <= 20 && centre.z >= 0 && centre.z <= 20;
    return !(overA || overB);
}

// What shows that the same work was done, over the timed frames.
struct Fingerprint {
    double dynamicSum = 0;   // dynamic robots, summed over frames
    double distanceSum = 0;  // walker-to-target horizontal distance, summed over walkers and frames
    long walkerSamples = 0;
    long frames = 0;
    long knocks = 0;  // walking robots turned dynamic
    long respawns = 0;

    double meanDynamic() const { return frames ? dynamicSum / double(frames) : 0; }
    double meanDistance() const { return walkerSamples ? distanceSum / double(walkerSamples) : 0; }
};

// Where a side's frame time goes (ms summed over the timed frames): the physics step, the per-robot
// decisions (events, destinations), the agents (crowd update and transform writes), and the rest.
struct PhaseTimes {
    double physics = 0, decisions = 0, agents = 0, other = 0;
    long frames = 0;
};

inline float HorizontalDistance(V3 a, V3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Counts steps the way the engine's frame loop does: a step is due when its end is not past the time.
struct FixedClock {
    double time = 0;
    long steps = 0;
    // Advances one frame; returns how many fixed steps the frame runs.
    int Advance() {
        time += kFrameSeconds;
        int n = 0;
        while (double(steps + 1) * kFixedStep <= time + 1e-9)
            ++steps, ++n;
        return n;
    }
};

}  // namespace sim
