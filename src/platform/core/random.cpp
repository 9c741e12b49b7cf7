/*
 * Draws integers and floats from one Mersenne-twister engine, so each draw advances its state and
 * the order of calls decides what later ones return.
 */
#include "platform/core/random.h"

#include <chrono>
#include <limits>

namespace engine {

std::unique_ptr<RandomSource> RandomSource::fork() {
    int seed = range(0, std::numeric_limits<int>::max());
    return std::make_unique<Random>(static_cast<std::uint64_t>(seed));
}

Random::Random()
    : engine_(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, hence the minus one: range(0, 6) yields 0 to 5.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
}

float Random::rangeFloat(float min, float max) {
    if (max <= min) return min;
    // Draw on a closed grid so that both ends can come up.
    constexpr std::uint64_t kSteps = 1u << 24;
    auto k = std::uniform_int_distribution<std::uint64_t>(0, kSteps)(engine_);
    // For (0, 10), k = 2^23 gives 5.
    return min + (max - min) * static_cast<float>(static_cast<double>(k) / kSteps);
}

}  // namespace engine
