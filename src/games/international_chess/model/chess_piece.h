// What the rules know of an international chess piece: its kind, its seat, the moves it has made
// and, for a pawn, its direction and the window in which it may be taken in passing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "games/international_chess/model/international_chess_piece_type.h"

namespace games::international_chess {

inline constexpr std::int8_t kNoSeat = -1;

struct ChessPiece {
    InternationalChessPieceType kind = InternationalChessPieceType::王;
    std::int8_t seat = kNoSeat;  // index into the position's seat names
    std::int32_t stepCount = 0;
    // The pawn's state; zero for every other kind.
    std::int32_t lastStepLength = 0;
    std::int32_t startParentBoard = 0;
    std::int32_t passantLoop = 0;
    std::int32_t lastY = 0;
    std::int32_t forwardDir = 0;

    bool operator==(const ChessPiece&) const = default;
    bool isPawn() const { return kind == InternationalChessPieceType::兵; }
    bool isKing() const { return kind == InternationalChessPieceType::王; }
};

// The pawn's start hook: its row and its direction from that row.
void pawnOnGameStart(ChessPiece& pawn, int row, int direction);
// Counts a move that ended on `row`; a pawn notes its step and, after a two-row first step, the
// turn during which it may be taken in passing (the turn after `currentLoop`).
void onMove(ChessPiece& piece, int row, int currentLoop);
// A pawn that made a two-row first step in the turn before `currentLoop`.
bool canBePassant(const ChessPiece& piece, int currentLoop);

// The replay text: {"stepCount":n}, a pawn adding its five fields.
std::string GetPieceData(const ChessPiece& piece);
// Reads such a text back; a text that is not such an object logs a line and changes nothing.
void RestorePieceData(ChessPiece& piece, std::string_view data);

}  // namespace games::international_chess
