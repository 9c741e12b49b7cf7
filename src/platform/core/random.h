// Random sources: every draw in the game goes through one, so tests can seed or script them.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

namespace engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    virtual int range(int min, int maxExclusive) = 0;
    // Uniform float in [min, max], both ends included.
    virtual float rangeFloat(float min, float max) = 0;
    // An independent source for work on another thread, seeded with this one's next draw, so
    // a fixed seed still fixes every draw made off the main thread.
    virtual std::unique_ptr<RandomSource> fork();
};

// A Mersenne-twister source, seeded with a given number or from the clock.
class Random : public RandomSource {
public:
    Random();
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    int range(int min, int maxExclusive) override;
    float rangeFloat(float min, float max) override;

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
