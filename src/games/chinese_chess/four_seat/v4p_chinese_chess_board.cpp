/*
 * Builds one board's grids with their owners, directions and opening pieces, then answers lookups
 * on it. A step lookup asks the plain-data rule for points on either board and turns them into
 * grids, going through the model for the other board.
 */
#include "games/chinese_chess/four_seat/v4p_chinese_chess_board.h"

#include <memory>

#include "games/chinese_chess/four_seat/v4p_chinese_chess_model_manager.h"
#include "games/chinese_chess/four_seat/v4p_move_rules.h"
#include "games/chinese_chess/model/chinese_piece_base.h"

namespace games::chinese_chess::four_seat {

V4P_ChineseChessBoard::V4P_ChineseChessBoard(int index, engine::Transform* boardTrans,
                                             engine::Transform* originTrans,
                                             const framework::ChessLayout<ChinesePieceType>& layout,
                                             const V4P_ChineseChessModelManager* model)
    : boardIndex(index), model_(model) {
    chessboardTrans = boardTrans;
    origin = originTrans;
    framework::Pawn* lower = layoutSeat(layout, {0, 0});
    framework::Pawn* upper = layoutSeat(layout, {0, 6});
    for (int x = 0; x < kColumns; ++x) {
        // point() finds grids by ChineseChessboardGeometry::index, so the order in which they are
        // added has to agree with it.
        for (int y = 0; y < kRows; ++y) {
            std::optional<int> half = halfOwner(index, y);
            // Row 3 still goes to `lower` and row 6 to `upper`, while rows 4 and 5 get no owner.
            // Those two still get a forward direction, +1 on row 4 and -1 on row 5.
            framework::Pawn* owner = !half ? nullptr : (y < 5 ? lower : upper);
            auto* grid = AddGrid(
                std::make_unique<V4P_ChineseChessGrid>(this, framework::GridCoord{x, y}, owner));
            grid->forwardDir = forwardDirOf(y);
            auto entry = layout.find({x, y});
            if (entry == layout.end()) continue;
            if (ChinesePieceBase* piece =
                    grid->ClearAndCreateChess(entry->second.seatName, entry->second.kind)) {
                piece->OnGameStart();
            }
        }
    }
}

V4P_ChineseChessGrid* V4P_ChineseChessBoard::point(GridCoord at) const {
    if (!onBoard(at)) return nullptr;
    return static_cast<V4P_ChineseChessGrid*>(
        Grids()[static_cast<std::size_t>(ChineseChessboardGeometry::index(at))].get());
}

std::vector<V4P_ChineseChessGrid*> V4P_ChineseChessBoard::GetOffsetGrids(GridCoord source,
                                                                         GridCoord offset) const {
    std::vector<V4P_ChineseChessGrid*> out;
    // The qualifier is needed because this member hides the free function of the same name.
    for (V4PPoint p : four_seat::GetOffsetGrids({boardIndex, source}, offset)) {
        // Without a model, or when the other board or its point is not there, the step is dropped,
        // so the result holds no null entries.
        const V4P_ChineseChessBoard* b =
            p.board == boardIndex ? this : (model_ ? model_->otherBoard(*this) : nullptr);
        if (V4P_ChineseChessGrid* g = b ? b->point(p.at) : nullptr) out.push_back(g);
    }
    return out;
}

}  // namespace games::chinese_chess::four_seat
