// The move lists of the six kinds on the crossed boards. A step that crosses the centre line of its
// board lands on its own board and on both halves of the other board (the same coordinate and the
// mirrored row), and every branch goes on away from the centre line. Lists are pseudo-legal; pieces
// of an allied seat are captured like any others; the pawn's first move and its captures stay on
// one board, and there is no capture in passing.
#pragma once

#include <vector>

#include "games/international_chess/four_seat/crossed_boards.h"
#include "games/international_chess/model/check_warning.h"

namespace games::international_chess::four_seat {

// The cells reached from a cell by an offset, at most three: the own board's target, then, when the
// step crosses the centre line, the other board's cell at the target and at the mirrored row.
std::vector<BoardCell> GetOffsetGrids(BoardCell source, CellCoord offset);

// The list of the piece on `from` (empty for an empty cell), in the order the rules walk it.
std::vector<BoardCell> GetMoveable(const CrossedBoards& boards, BoardCell from);

// Whether the piece on `from` lists `target`.
bool IsReachable(const CrossedBoards& boards, BoardCell from, BoardCell target);

// The check warning over both boards: kings on board 0 then board 1, each in cell order; for each,
// the pieces of other seats on board 0 then board 1 whose list names the king's cell. Each
// threatened seat is named once, with its first attacker.
std::vector<KingThreat> CheckWangDanger(const CrossedBoards& boards);

}  // namespace games::international_chess::four_seat
