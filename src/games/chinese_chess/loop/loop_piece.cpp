/*
 * Creates pieces and carries a soldier's extra state through game start, saving and restoring. A
 * new piece has zeros for that state until onGameStart or RestorePieceData fills it in. The other
 * kinds pass through all three state functions untouched.
 */
#include "games/chinese_chess/loop/loop_piece.h"

#include <fmt/format.h>

#include <charconv>

#include "platform/core/log.h"

namespace games::chinese_chess::loop {
namespace {

constexpr std::string_view kBlackPalaceSeat = "黑方";

// Takes one field off the front of the text. A bar must follow every field but the last, so too
// few or too many fields fail, as does an empty field or one with trailing characters. The range
// check keeps the caller's casts to int8_t from changing the value.
bool readInt(std::string_view& text, int& value, bool last) {
    std::size_t bar = text.find('|');
    if (last != (bar == std::string_view::npos)) return false;
    std::string_view field = text.substr(0, bar);
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) return false;
    text = last ? std::string_view() : text.substr(bar + 1);
    return value >= -128 && value <= 127;
}

}  // namespace

LoopPiece makeLoopPiece(ChinesePieceType kind, std::int8_t seat, std::string_view seatName) {
    LoopPiece piece;
    piece.kind = kind;
    piece.seat = seat;
    piece.blackPalace = seatName == kBlackPalaceSeat;
    return piece;
}

void onGameStart(LoopPiece& piece, std::string_view seatName, int row) {
    if (piece.kind != ChinesePieceType::卒) return;
    piece.startY = static_cast<std::int8_t>(row);
    // Each side's two soldier rows face away from each other: black's row 2 heads down the rows
    // and row 8 up, and red's 11 and 17 do the same.
    if (row == 2 || row == 11) piece.allowedDir = -1;
    if (row == 8 || row == 17) piece.allowedDir = 1;
    // Row 14 is red's back rank and row 5 black's, as the openings place them.
    piece.maxY = seatName.find("黑") != std::string_view::npos ? 14 : 5;
}

std::string GetPieceData(const LoopPiece& piece) {
    if (piece.kind != ChinesePieceType::卒) return "";
    return fmt::format("{}|{}|{}", piece.allowedDir, piece.maxY, piece.startY);
}

void RestorePieceData(LoopPiece& piece, std::string_view data) {
    if (piece.kind != ChinesePieceType::卒) return;
    int dir = 0, maxY = 0, startY = 0;
    std::string_view rest = data;
    // Parsed into locals first, so a bad third field cannot leave the piece half updated. "1|14|8"
    // is a black soldier that started on row 8.
    if (!readInt(rest, dir, false) || !readInt(rest, maxY, false) || !readInt(rest, startY, true)) {
        engine::Log::errorf("LoopChineseChess", "soldier data '{}' is not three integers", data);
        return;
    }
    piece.allowedDir = static_cast<std::int8_t>(dir);
    piece.maxY = static_cast<std::int8_t>(maxY);
    piece.startY = static_cast<std::int8_t>(startY);
}

}  // namespace games::chinese_chess::loop
