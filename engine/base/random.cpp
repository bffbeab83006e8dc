/*
 * Routes seeding, drawing and state saving through one shared static Mersenne Twister.
 */
#include "engine/base/random.h"

#include <random>

namespace engine::Random {
namespace {
std::mt19937& Generator() {
    static std::mt19937 gen(5489u);
    return gen;
}
}  // namespace

void InitState(uint32_t seed) {
    Generator().seed(seed);
}

std::mt19937 SaveState() {
    return Generator();
}

void RestoreState(const std::mt19937& state) {
    Generator() = state;
}

uint32_t NextUInt() {
    return Generator()();
}

int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because max minus min can overflow int. With span 10, a draw of
    // 2147483648 gives offset 5.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    return int(int64_t(min) + int64_t((uint64_t(NextUInt()) * span) >> 32));
}

float value() {
    return float(double(NextUInt()) / 4294967295.0);
}

float Range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace engine::Random
