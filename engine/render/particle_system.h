// ParticleSystem: a CPU-simulated effect of camera-facing particles. Emission (a rate per second and
// bursts at times of the cycle) runs while the system plays; each particle is born on the emitter's
// shape with a speed, size, colour and lifetime, falls with the gravity modifier, and fades through
// the colour and size over its life. Simulation follows game time (it pauses with a time scale of 0),
// runs in headless runs too, and draws with engine::Random, so a seeded run repeats exactly.
//
// Play() starts emitting (from the start of the cycle when stopped); Stop() stops emitting and lets the
// live particles finish; Clear() removes the live particles; Emit(n) adds n particles now.
#pragma once

#include <vector>

#include "engine/object/behaviour.h"
#include "engine/render/gradient.h"

namespace engine {

// A constant (min == max) or a value drawn between two constants for each particle.
struct MinMax {
    float min = 0;
    float max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    float Draw() const;  // uses engine::Random when min != max
    static void DescribeStruct(std::vector<FieldInfo>& f) {
        StructField(f, "min", &MinMax::min);
        StructField(f, "max", &MinMax::max);
    }
};

// Content may ask for at most this many live particles, or particles in one burst.
inline constexpr int kMaxParticleCount = 100000;

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
    static void DescribeStruct(std::vector<FieldInfo>& f) {
        StructField(f, "time", &ParticleBurst::time);
        StructField(f, "count", &ParticleBurst::count).Range(0, kMaxParticleCount);
    }
};

// A piecewise-linear curve over a particle's life (t in 0..1); no keys means 1 everywhere.
struct CurveKey {
    float time = 0;
    float value = 1;
    static void DescribeStruct(std::vector<FieldInfo>& f) {
        StructField(f, "time", &CurveKey::time);
        StructField(f, "value", &CurveKey::value);
    }
};
float EvaluateCurve(const std::vector<CurveKey>& keys, float t);

enum class ParticleShape { Point, Sphere, Hemisphere, Cone };
enum class ParticleSpace { Local, World };

template <>
struct EnumNames<ParticleShape> {
    static const std::vector<std::pair<std::string, long long>>& Get();
    static constexpr bool flags = false;
};
template <>
struct EnumNames<ParticleSpace> {
    static const std::vector<std::pair<std::string, long long>>& Get();
    static constexpr bool flags = false;
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;  // metres per second
    float age = 0;     // seconds
    float lifetime = 1;
    float startSize = 1;
    Color startColor;
};

class ParticleSystem : public Behaviour {
    ENGINE_CLASS(ParticleSystem, Behaviour)

    ParticleSystem() = default;
    ~ParticleSystem() override;

    void Play();
    void Stop();
    void Clear();
    void Emit(int count);
    // True from Play until Stop, or until a non-looping system's cycle has ended and its last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing, or with particles left.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    // Main.
    float duration = 5;  // seconds per cycle
    bool looping = true;
    bool playOnAwake = true;  // plays whenever it is enabled
    MinMax startLifetime{5};
    MinMax startSpeed{5};
    MinMax startSize{1};
    Color startColor = Color::white();
    float gravityModifier = 0;  // times (0, -9.81, 0)
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    // Shape, in the object's local space; the cone opens along +Z.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;  // cone half-angle, degrees
    // Over life (t = age / lifetime): colour multiplies the start colour; size multiplies the start size.
    Gradient colorOverLifetime;
    std::vector<CurveKey> sizeOverLifetime;
    // Drawing.
    bool additive = false;  // additive glow, otherwise alpha-blended

    // Advances by `deltaSeconds` of game time; the renderer calls it once per frame.
    void Simulate(float deltaSeconds);
    // A particle's colour and size now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // Local (simulation) space to world: identity for world-space systems.
    Matrix4x4 SimulationToWorld() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ClassBuilder<ParticleSystem>& c) {
        c.Field("duration", &ParticleSystem::duration);
        c.Field("looping", &ParticleSystem::looping);
        c.Field("playOnAwake", &ParticleSystem::playOnAwake);
        c.Field("startLifetime", &ParticleSystem::startLifetime);
        c.Field("startSpeed", &ParticleSystem::startSpeed);
        c.Field("startSize", &ParticleSystem::startSize);
        c.Field("startColor", &ParticleSystem::startColor);
        c.Field("gravityModifier", &ParticleSystem::gravityModifier);
        c.Field("simulationSpace", &ParticleSystem::simulationSpace);
        c.Field("maxParticles", &ParticleSystem::maxParticles).Range(0, kMaxParticleCount);
        c.Field("rateOverTime", &ParticleSystem::rateOverTime);
        c.Field("bursts", &ParticleSystem::bursts);
        c.Field("shape", &ParticleSystem::shape);
        c.Field("shapeRadius", &ParticleSystem::shapeRadius);
        c.Field("shapeAngle", &ParticleSystem::shapeAngle);
        c.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
        c.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
        c.Field("additive", &ParticleSystem::additive);
    }

    int systemSlot = -1;

private:
    void EmitOne();
    void EmitOverSpan(float from, float to);  // rate and bursts for cycle times in (from, to]

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstsAtZeroPending_ = false;  // bursts at time 0 of a fresh cycle
    float cycleTime_ = 0;
    float emitAccumulator_ = 0;
};

}  // namespace engine
