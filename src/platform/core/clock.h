// Clocks: the frame clock (real or manual) and the wall clock that gives the minute of the hour.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// A monotonic source of seconds; tests use ManualClock and advance it themselves.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double nowSeconds() const = 0;
    // A clock moved by hand: only frames pass, so work off the frame must land by frame count.
    virtual bool manual() const { return false; }
};

class RealClock : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double nowSeconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

class ManualClock : public Clock {
public:
    double nowSeconds() const override { return now_; }
    bool manual() const override { return true; }
    void advance(double seconds) { now_ += seconds; }
    void set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

// The local wall clock; only its minute of the hour is read by the game.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int minuteOfHour() const;
    virtual std::int64_t unixSeconds() const;
};

class FixedWallClock : public WallClock {
public:
    explicit FixedWallClock(int minute = 0, std::int64_t unixTime = 0)
        : minute_(minute), unix_(unixTime) {}
    int minuteOfHour() const override { return minute_; }
    std::int64_t unixSeconds() const override { return unix_; }
    void setMinute(int minute) { minute_ = minute; }

private:
    int minute_;
    std::int64_t unix_;
};

}  // namespace engine
