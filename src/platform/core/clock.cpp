/*
 * Reads the system clock on each call; the minute follows the process's local time zone.
 */
#include "platform/core/clock.h"

#include <ctime>

namespace engine {

int WallClock::minuteOfHour() const {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_min;
}

std::int64_t WallClock::unixSeconds() const {
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace engine
