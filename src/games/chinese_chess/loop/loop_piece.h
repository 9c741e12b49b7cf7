// What the loop rules need to know of a piece: its kind, its seat, the palace its seat name picks
// and, for a soldier, the direction, enemy back rank and start row set when the opening placed it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "games/chinese_chess/model/chinese_piece_type.h"

namespace games::chinese_chess::loop {

inline constexpr std::int8_t kNoSeat = -1;

struct LoopPiece {
    ChinesePieceType kind = ChinesePieceType::车;
    std::int8_t seat = kNoSeat;  // index into the board's seat names
    bool blackPalace = false;    // the seat is named "黑方"
    std::int8_t allowedDir = 0;  // a soldier's forward direction along the rows
    std::int8_t maxY = 0;        // a soldier's enemy back rank, where it moves sideways only
    std::int8_t startY = 0;      // a soldier's row at game start

    bool operator==(const LoopPiece&) const = default;
};

// A piece of a seat as replay or a picture creates it: soldier state not yet set.
LoopPiece makeLoopPiece(ChinesePieceType kind, std::int8_t seat, std::string_view seatName);

// The soldier's start hook: notes its row, its direction and the enemy back rank.
void onGameStart(LoopPiece& piece, std::string_view seatName, int row);

// Replay's state text: "allowedDir|maxY|startY" for a soldier, "" for every other kind.
std::string GetPieceData(const LoopPiece& piece);
// Reads such a text back; a text that is not three integers logs a line and changes nothing.
void RestorePieceData(LoopPiece& piece, std::string_view data);

}  // namespace games::chinese_chess::loop
