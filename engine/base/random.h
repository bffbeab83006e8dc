// The engine's random generator: one seeded Mersenne Twister, so a seeded run draws the same numbers on
// every machine (the mapping to ranges is ours, not the standard library's implementation-defined one).
#pragma once

#include <cstdint>
#include <random>

namespace engine {

namespace Random {
void InitState(uint32_t seed);
// A whole number from min (included) to maxExclusive (excluded); min when the range is empty.
int Range(int min, int maxExclusive);
// A real number from min to max, both included.
float Range(float min, float max);
// A real number in [0, 1].
float value();
uint32_t NextUInt();
// The generator's whole state: a world made inside another hands the running sequence back with it.
std::mt19937 SaveState();
void RestoreState(const std::mt19937& state);
}  // namespace Random

}  // namespace engine
