/*
 * Emits particles from a shape, ages and moves them, and works out their colour and size over
 * life. Play starts a cycle clock; Simulate first advances the live particles, then walks the
 * clock over dt and emits by rate and bursts through EmitOverSpan, Emit and EmitOne. Stop ends
 * emission but leaves live particles in the list, while Clear empties it. Positions and velocities
 * are kept in the space named by simulationSpace, and SimulationToWorld gives the matrix that goes
 * with it.
 */
#include "engine/render/particle_system.h"

#include <cmath>

#include "engine/base/random.h"
#include "engine/object/game_object.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

constexpr Vector3 kGravity{0, -9.81f, 0};

// Uniform over the sphere's surface: equal steps in z cover equal areas, so z is drawn evenly and
// r is the ring's radius at that height.
Vector3 RandomUnitVector() {
    float z = Random::Range(-1.0f, 1.0f);
    float a = Random::Range(0.0f, 2 * Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

float MinMax::Draw() const {
    return min == max ? min : Random::Range(std::min(min, max), std::max(min, max));
}

// Keys may come in any order: one pass finds the nearest key on each side of t. No keys give 1,
// and beyond the outermost keys their value holds. With keys (0, 1) and (1, 0), t = 0.25 gives
// 0.75.
float EvaluateCurve(const std::vector<CurveKey>& keys, float t) {
    if (keys.empty()) return 1;
    const CurveKey* below = nullptr;
    const CurveKey* above = nullptr;
    for (const CurveKey& k : keys) {
        if (k.time <= t && (!below || k.time >= below->time)) below = &k;
        if (k.time >= t && (!above || k.time < above->time)) above = &k;
    }
    if (!below) return above->value;
    if (!above) return below->value;
    if (above->time <= below->time) return below->value;
    return Mathf::Lerp(below->value, above->value, (t - below->time) / (above->time - below->time));
}

const std::vector<std::pair<std::string, long long>>& EnumNames<ParticleShape>::Get() {
    static const std::vector<std::pair<std::string, long long>> names = {
        {"Point", 0}, {"Sphere", 1}, {"Hemisphere", 2}, {"Cone", 3}};
    return names;
}

const std::vector<std::pair<std::string, long long>>& EnumNames<ParticleSpace>::Get() {
    static const std::vector<std::pair<std::string, long long>> names = {{"Local", 0}, {"World", 1}};
    return names;
}

ParticleSystem::~ParticleSystem() {
    if (systemSlot >= 0)
        if (RenderSystem* rs = RenderSystem::FindCurrent()) rs->Remove(this);
}

void ParticleSystem::Play() {
    if (!playing_) {
        cycleTime_ = 0;
        emitAccumulator_ = 0;
        burstsAtZeroPending_ = true;
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
    burstsAtZeroPending_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

Matrix4x4 ParticleSystem::SimulationToWorld() const {
    if (simulationSpace == ParticleSpace::World) return Matrix4x4{};
    return transform()->localToWorldMatrix();
}

void ParticleSystem::EmitOne() {
    if (int(particles_.size()) >= maxParticles) return;
    Vector3 pos, dir;
    float radius = std::max(0.0f, shapeRadius);
    switch (shape) {
        case ParticleShape::Point:
            dir = RandomUnitVector();
            break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere:
            dir = RandomUnitVector();
            if (shape == ParticleShape::Hemisphere) dir.z = std::fabs(dir.z);
            pos = dir * (radius * std::cbrt(Random::value()));  // uniform in the volume
            break;
        case ParticleShape::Cone: {
            // A point on the base disc; its direction leans out with its distance from the axis, so the
            // cone's half-angle is reached at the rim (and drawn at random for a zero radius).
            float a = Random::Range(0.0f, 2 * Mathf::PI);
            // The square root spreads points evenly over the disc's area. With radius 1, a 30
            // degree angle and f = 0.5, the particle starts 0.5 from the axis and leans 15
            // degrees.
            float f = std::sqrt(Random::value());
            float lean =
                Mathf::Clamp(shapeAngle, 0, 89.9f) * Mathf::Deg2Rad * (radius > 0 ? f : Random::value());
            Vector3 radial{std::cos(a), std::sin(a), 0};
            pos = radial * (radius * f);
            dir = radial * std::sin(lean) + Vector3::forward() * std::cos(lean);
            break;
        }
    }
    Particle p;
    p.position = pos;
    p.velocity = dir * startSpeed.Draw();
    // A positive lifetime keeps the division age / lifetime in ColorOf and SizeOf defined.
    p.lifetime = std::max(0.01f, startLifetime.Draw());
    p.startSize = std::max(0.0f, startSize.Draw());
    p.startColor = startColor;
    // World particles leave the emitter's space at birth, so moving the object later does not drag
    // them along.
    if (simulationSpace == ParticleSpace::World && gameObject()) {
        const Matrix4x4& m = transform()->localToWorldMatrix();
        p.position = m.MultiplyPoint(p.position);
        p.velocity = m.MultiplyVector(p.velocity);
    }
    particles_.push_back(p);
}

void ParticleSystem::EmitOverSpan(float from, float to) {
    // The fraction carries over to the next span: at rate 10, a 0.25 s step makes 2.5, emits 2 and
    // keeps 0.5, and the next such step emits 3.
    emitAccumulator_ += std::max(0.0f, rateOverTime) * (to - from);
    int n = int(emitAccumulator_);
    emitAccumulator_ -= float(n);
    // The span excludes from and includes to, so adjacent spans fire a burst once; a burst at 0
    // needs burstsAtZeroPending_ instead.
    for (const ParticleBurst& b : bursts)
        if (b.time > from && b.time <= to) n += std::max(0, b.count);
    Emit(n);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the live particles first; the ones born this frame start next frame.
    Vector3 gravity = kGravity * gravityModifier;
    // Gravity points down in the world, so local particles need it turned into the object's space.
    if (simulationSpace == ParticleSpace::Local && gravityModifier != 0)
        gravity = transform()->worldToLocalMatrix().MultiplyVector(gravity);
    size_t w = 0;
    for (size_t r = 0; r < particles_.size(); ++r) {
        Particle& p = particles_[r];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[w++] = p;
    }
    particles_.resize(w);

    if (emitting_) {
        float cycle = std::max(0.01f, duration);
        float from = cycleTime_, to = cycleTime_ + dt;
        // A pass covers at most one cycle, and a call at most 1000. With duration 1 and the clock
        // at 0.9, dt 0.3 emits over 0.9 to 1, wraps, then emits over 0 to 0.2.
        for (int guard = 0; guard < 1000; ++guard) {
            if (burstsAtZeroPending_) {
                burstsAtZeroPending_ = false;
                for (const ParticleBurst& b : bursts)
                    if (b.time <= 0) Emit(std::max(0, b.count));
            }
            if (to < cycle) {
                EmitOverSpan(from, to);
                cycleTime_ = to;
                break;
            }
            EmitOverSpan(from, cycle);
            if (!looping) {
                emitting_ = false;
                cycleTime_ = cycle;
                break;
            }
            from = 0;
            to -= cycle;
            burstsAtZeroPending_ = true;
        }
    }
    // After emission ends, playing_ holds until the last particle dies.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color g = colorOverLifetime.Evaluate(p.age / p.lifetime);
    return {p.startColor.r * g.r, p.startColor.g * g.g, p.startColor.b * g.b, p.startColor.a * g.a};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.startSize * EvaluateCurve(sizeOverLifetime, p.age / p.lifetime);
}

void ParticleSystem::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Current()) rs->Add(this);
    if (playOnAwake) {
        // Stopping first makes Play see a stopped system and reset the clock.
        Stop();
        Play();
    }
}

void ParticleSystem::OnDisable() {
    if (RenderSystem* rs = RenderSystem::FindCurrent()) rs->Remove(this);
    Stop();
    Clear();
}

ENGINE_REGISTER_CLASS(ParticleSystem);

}  // namespace engine
