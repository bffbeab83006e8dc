/*
 * Evaluates a gradient as two independent key tracks, colour and alpha. Evaluate clamps t, runs
 * both tracks through the same Sample scan under one shared mode, then writes the sampled alpha
 * into the colour. Keys stay in the order given, so nothing has to be sorted before evaluation.
 */
#include "engine/render/gradient.h"

namespace engine {
namespace {

// Keys need not be sorted: find the neighbours of t by scanning, which also avoids sorting (and
// allocating) on every call from the particle loop.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    const Key* below = nullptr;  // latest key at or before t
    const Key* above = nullptr;  // earliest key at or after t
    const Key* first = &keys[0];
    const Key* last = &keys[0];
    for (const Key& k : keys) {
        if (k.time < first->time) first = &k;
        if (k.time > last->time) last = &k;
        // Among keys with equal times, this keeps the last listed and the next test keeps the
        // first. Two keys at 0.5 thus make a hard step: the first ends the blend before it, the
        // second starts the one after.
        if (k.time <= t && (!below || k.time >= below->time)) below = &k;
        if (k.time >= t && (!above || k.time < above->time)) above = &k;
    }
    if (!below) return get(*first);
    if (!above) return get(*last);
    // Fixed takes the later neighbour: with keys at 0.25 and 0.75, t = 0.5 gives the key at 0.75.
    // The time test also keeps the division below from dividing by zero.
    if (mode == GradientMode::Fixed || above == below || above->time <= below->time) return get(*above);
    float f = (t - below->time) / (above->time - below->time);
    return Value::Lerp(get(*below), get(*above), f);
}

// Gives a plain float the static Lerp that Sample calls on its Value type.
struct Scalar {
    float v;
    static Scalar Lerp(Scalar a, Scalar b, float t) { return {a.v + (b.v - a.v) * t}; }
};

}  // namespace

const std::vector<std::pair<std::string, long long>>& EnumNames<GradientMode>::Get() {
    static const std::vector<std::pair<std::string, long long>> names = {{"Blend", 0}, {"Fixed", 1}};
    return names;
}

Gradient Gradient::TwoColors(Color start, Color end) {
    Gradient g;
    g.colorKeys = {{start, 0}, {end, 1}};
    // Evaluate takes alpha from this track alone, so the end colours' alphas must be copied here.
    g.alphaKeys = {{start.a, 0}, {end.a, 1}};
    return g;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

Color Gradient::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    Color c = Sample(colorKeys, t, mode, Color::white(), [](const GradientColorKey& k) { return k.color; });
    Scalar a =
        Sample(alphaKeys, t, mode, Scalar{1}, [](const GradientAlphaKey& k) { return Scalar{k.alpha}; });
    c.a = a.v;
    return c;
}

// Compares keys by position, so the same keys listed in another order are unequal.
bool Gradient::operator==(const Gradient& o) const {
    if (mode != o.mode || colorKeys.size() != o.colorKeys.size() || alphaKeys.size() != o.alphaKeys.size())
        return false;
    for (size_t i = 0; i < colorKeys.size(); ++i)
        if (!(colorKeys[i].color == o.colorKeys[i].color) || colorKeys[i].time != o.colorKeys[i].time)
            return false;
    for (size_t i = 0; i < alphaKeys.size(); ++i)
        if (alphaKeys[i].alpha != o.alphaKeys[i].alpha || alphaKeys[i].time != o.alphaKeys[i].time)
            return false;
    return true;
}

}  // namespace engine
