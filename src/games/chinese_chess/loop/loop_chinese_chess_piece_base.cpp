/*
 * Connects scene pieces to the ring rules, which work on plain data. A piece describes itself as a
 * LoopPiece, or its board as a snapshot, the rules compute on that copy, and the results are
 * carried back into grids or fields. The soldier's three extra fields must therefore be copied
 * both ways.
 */
#include "games/chinese_chess/loop/loop_chinese_chess_piece_base.h"

#include "games/chinese_chess/loop/loop_chinese_chessboard.h"
#include "games/chinese_chess/loop/loop_move_rules.h"

namespace games::chinese_chess::loop {

std::vector<ChineseChessGrid*> LoopChineseChessPieceBase::GetMoveable() const {
    std::vector<ChineseChessGrid*> out;
    auto* at = dynamic_cast<ChineseChessGrid*>(ParentGrid());
    auto* board = at ? dynamic_cast<LoopChineseChessboard*>(at->ParentBoard()) : nullptr;
    // A piece that stands on no loop board has no moves.
    if (!board) return out;
    LoopBoardState position = board->snapshot();
    for (GridCoord target : position.GetMoveable({at->coord.x, at->coord.y})) {
        out.push_back(dynamic_cast<ChineseChessGrid*>((*board)[{target.x, target.y}]));
    }
    return out;
}

bool LoopChineseChessPieceBase::CrossRiver(const ChineseChessGrid& g1,
                                           const ChineseChessGrid& g2) const {
    return loop::CrossRiver(g1.coord.y, g2.coord.y);
}

LoopPiece LoopChineseChessPieceBase::describe(std::int8_t seat) const {
    return makeLoopPiece(type, seat, seatName());
}

void P_LoopChineseChess_Zu::OnGameStart() {
    LoopPiece soldier = describe(0);
    int row = ParentGrid() ? ParentGrid()->coord.y : 0;
    // The rule function changes only the local description, so its results are copied back into
    // the fields below.
    onGameStart(soldier, seatName(), row);
    allowedDir = soldier.allowedDir;
    maxY = soldier.maxY;
    startY = soldier.startY;
}

std::string P_LoopChineseChess_Zu::GetPieceData() const {
    return loop::GetPieceData(describe(0));
}

void P_LoopChineseChess_Zu::RestorePieceData(std::string_view data) {
    // Starting from the present values means that a field which the restore leaves untouched keeps
    // its value.
    LoopPiece soldier = describe(0);
    loop::RestorePieceData(soldier, data);
    allowedDir = soldier.allowedDir;
    maxY = soldier.maxY;
    startY = soldier.startY;
}

LoopPiece P_LoopChineseChess_Zu::describe(std::int8_t seat) const {
    // The base description knows nothing of this soldier's own fields, so they are laid over it;
    // each must fit in eight signed bits.
    LoopPiece soldier = LoopChineseChessPieceBase::describe(seat);
    soldier.allowedDir = static_cast<std::int8_t>(allowedDir);
    soldier.maxY = static_cast<std::int8_t>(maxY);
    soldier.startY = static_cast<std::int8_t>(startY);
    return soldier;
}

bool P_LoopChineseChess_Zu::HasPassRiver() const {
    // A soldier that stands on no point has not passed the river.
    return ParentGrid() && loop::HasPassRiver(describe(0), ParentGrid()->coord.y);
}

bool P_LoopChineseChess_Zu::HasReachedMax() const {
    return ParentGrid() && ParentGrid()->coord.y == maxY;
}

}  // namespace games::chinese_chess::loop
