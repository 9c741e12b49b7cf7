// A monotonic millisecond stopwatch; the search players read one so tests can drive time.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Stopwatch {
public:
    virtual ~Stopwatch() = default;
    virtual std::int64_t elapsedMilliseconds() const = 0;
    virtual void restart() = 0;
};

class SteadyStopwatch : public Stopwatch {
public:
    SteadyStopwatch() { restart(); }
    std::int64_t elapsedMilliseconds() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }
    void restart() override { start_ = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::time_point start_;
};

// Advanced by hand; restart() sets it back to zero.
class ManualStopwatch : public Stopwatch {
public:
    std::int64_t elapsedMilliseconds() const override { return ms_; }
    void restart() override { ms_ = 0; }
    void advance(std::int64_t ms) { ms_ += ms; }

private:
    std::int64_t ms_ = 0;
};

}  // namespace engine
