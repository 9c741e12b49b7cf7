/*
 * Keeps callbacks in one list and runs those that are due by time or by frame number. Adding
 * appends an entry, stopping only clears its alive flag, and run() erases the dead entries after
 * its loop. Callbacks may therefore add or stop routines while the loop walks the list.
 */
#include "platform/core/routines.h"

#include <algorithm>
#include <cmath>

namespace engine {

RoutineId Routines::add(Component* owner, double due, double interval, std::int64_t dueFrame,
                        std::function<void()> fn) {
    RoutineId id = ++lastId_;
    entries_.push_back({id, owner, due, interval, dueFrame, std::move(fn), true});
    return id;
}

void Routines::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) e.alive = false;
}

void Routines::stopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.alive = false;
}

void Routines::run(double now, std::int64_t frame) {
    // Entries added by a callback lie past this count and wait for the next run.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!entries_[i].alive) continue;
        bool due =
            entries_[i].dueFrame >= 0 ? frame >= entries_[i].dueFrame : now >= entries_[i].due;
        if (!due) continue;
        if (entries_[i].interval > 0) {
            // Keeps the cadence of the first due time; intervals missed in a long frame are
            // skipped.
            Entry& e = entries_[i];
            e.due += e.interval;
            // With due 1, interval 1 and now 3.5, due becomes 2 above, then 2 + (1 + 1) * 1 = 4.
            if (e.due <= now) e.due += (std::floor((now - e.due) / e.interval) + 1) * e.interval;
        } else {
            entries_[i].alive = false;
        }
        std::function<void()> fn = entries_[i].fn;  // the vector may grow while it runs
        fn();
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

size_t Routines::count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

}  // namespace engine
