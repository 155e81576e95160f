#pragma once
// The game's one random source. Seeded once per run (--seed) so runs repeat exactly.
#include <cstdint>

namespace eng {

class Random {
public:
    static void Seed(uint64_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    static float Value();

private:
    static uint64_t Next();
};

}  // namespace eng
