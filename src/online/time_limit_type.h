// The time limit of a room, part of its key: no clocks, or a turn allowance and a reserve.
#pragma once

namespace online {

enum class TimeLimitType : int {
    NoLimit = 0,
    t_3min_30s = 1,
    t_10min_60s = 2,
};

}  // namespace online
