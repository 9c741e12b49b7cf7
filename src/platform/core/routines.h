// Timed routines: callbacks run after a delay, after some frames, or repeatedly.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;
using RoutineId = std::uint64_t;

class Routines {
public:
    RoutineId add(Component* owner, double due, double interval, std::int64_t dueFrame,
                  std::function<void()> fn);
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    // Runs every routine that is due at this time and frame, once each.
    void run(double now, std::int64_t frame);
    size_t count() const;

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        double due;
        double interval;        // > 0 repeats
        std::int64_t dueFrame;  // >= 0: frame-based
        std::function<void()> fn;
        bool alive;
    };

    std::vector<Entry> entries_;
    RoutineId lastId_ = 0;
};

}  // namespace engine
