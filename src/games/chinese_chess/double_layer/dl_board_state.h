// A double-layer position as plain data: for each of the 90 points a stack of at most two pieces,
// bottom first. The scene copies its board into one to ask the rules, and the tests and the
// benchmark build one from a picture.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/chess_init_config.h"
#include "games/chinese_chess/model/chinese_chessboard_geometry.h"
#include "games/chinese_chess/model/chinese_piece_type.h"
#include "games/chinese_chess/model/grid_coord.h"

namespace games::chinese_chess::double_layer {

inline constexpr int kMaxLayer = 2;
inline constexpr int kPoints =
    ChineseChessboardGeometry::Size.x * ChineseChessboardGeometry::Size.y;

struct DLPiece {
    ChinesePieceType kind = ChinesePieceType::车;
    std::int8_t seat = -1;   // index into the position's seat names
    std::int8_t startY = 0;  // a soldier's row at game start

    bool operator==(const DLPiece&) const = default;
};

struct DLStack {
    std::array<DLPiece, kMaxLayer> pieces{};  // bottom first
    int count = 0;

    const DLPiece* top() const { return count == 0 ? nullptr : &pieces[count - 1]; }
    bool operator==(const DLStack& other) const;
};

constexpr bool onBoard(GridCoord c) {
    return c.x >= 0 && c.x < ChineseChessboardGeometry::Size.x && c.y >= 0 &&
           c.y < ChineseChessboardGeometry::Size.y;
}

class DLBoardState {
public:
    // The opening of a layout: every entry a stack of two identical pieces given their start hook.
    static DLBoardState fromLayout(const framework::ChessLayout<ChinesePieceType>& layout);

    // The index of a seat name, registering it when it is new.
    std::int8_t seatIndex(std::string_view seatName);
    std::optional<std::int8_t> findSeat(std::string_view seatName) const;
    const std::string& seatName(std::int8_t seat) const {
        return seatNames_[static_cast<std::size_t>(seat)];
    }
    int seatCount() const { return static_cast<int>(seatNames_.size()); }

    const DLStack& stack(GridCoord at) const { return stacks_[index(at)]; }
    // The top piece of a point; null for an empty point or a coordinate off the board.
    const DLPiece* top(GridCoord at) const { return onBoard(at) ? stack(at).top() : nullptr; }
    int height(GridCoord at) const { return onBoard(at) ? stack(at).count : 0; }

    // Stacks a piece on a point that holds fewer than two.
    void push(GridCoord at, const DLPiece& piece);
    DLPiece pop(GridCoord at);
    // Plays a move: the target's top piece is removed first when `capture`, then the mover's top
    // piece is stacked on what remains. Returns the removed piece, if any.
    std::optional<DLPiece> play(GridCoord from, GridCoord to, bool capture);
    // Takes a move of `play` back.
    void undo(GridCoord from, GridCoord to, const std::optional<DLPiece>& captured);

    // The number of pieces of a seat and kind on the whole board, covered pieces included.
    int count(std::int8_t seat, ChinesePieceType kind) const;

    bool operator==(const DLBoardState& other) const = default;

private:
    static std::size_t index(GridCoord at) {
        return static_cast<std::size_t>(ChineseChessboardGeometry::index(at));
    }

    std::vector<std::string> seatNames_;
    std::array<DLStack, kPoints> stacks_{};
};

}  // namespace games::chinese_chess::double_layer
