// Counting the move tree, the generator's regression check: the leaves of the tree of move-list
// entries as the game plays them (castling as an exchange, capture in passing taking the passed
// pawn, a promoting pawn becoming a queen, the turn counter moving on), no end rule applied.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "games/international_chess/model/international_chess_position.h"

namespace games::international_chess {

// `turnOrder` names the seats from the one to move; the position is left as it was given.
std::uint64_t perft(InternationalChessPosition& pos, const std::vector<std::string_view>& turnOrder,
                    int depth);

// Plays one entry of a piece's list as the game does; false when the entry is no move (a cell of
// the mover's own seat that is not a castling candidate).
bool playListedMove(InternationalChessPosition& pos, int from, int to);

}  // namespace games::international_chess
