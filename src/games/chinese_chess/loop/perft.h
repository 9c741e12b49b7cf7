// Counting the move tree, the generator's regression check: the leaves of the tree of move-list
// entries, seats moving in turn, every entry counted as the lists give it, no end rule applied.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "games/chinese_chess/loop/loop_board_state.h"

namespace games::chinese_chess::loop {

// `turnOrder` names the seats from the one to move; the state is left as it was given.
std::uint64_t perft(LoopBoardState& state, const std::vector<std::string_view>& turnOrder,
                    int depth);

}  // namespace games::chinese_chess::loop
