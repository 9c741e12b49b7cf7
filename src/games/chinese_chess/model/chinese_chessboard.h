// The standard 9-by-10 board in the scene, its points held column by column.
#pragma once

#include "framework/chess_init_config.h"
#include "framework/chessboard_2d_base.h"
#include "framework/pawn.h"
#include "games/chinese_chess/model/chinese_chessboard_geometry.h"
#include "games/chinese_chess/model/chinese_piece_type.h"

namespace games::chinese_chess {

class ChineseChessboard : public framework::Chessboard2DBase {
public:
    // For the boards that create their points themselves.
    ChineseChessboard() = default;
    // A complete standard board under `boardTrans` from a layout; rows 0 to 4 belong to the seat
    // named at (0, 0), rows 5 to 9 to the seat named at (0, 6).
    ChineseChessboard(engine::Transform* boardTrans,
                      const framework::ChessLayout<ChinesePieceType>& layout);

    framework::GridCoord Size() const override {
        return {ChineseChessboardGeometry::Size.x, ChineseChessboardGeometry::Size.y};
    }
    engine::Vec2 GridWorldSize() const override { return {1, 1}; }
};

// The first seat of the scene's game bearing a layout entry's seat name, or null.
framework::Pawn* layoutSeat(const framework::ChessLayout<ChinesePieceType>& layout, GridCoord at);

}  // namespace games::chinese_chess
