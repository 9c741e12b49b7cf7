/*
 * Keeps a piece's move history current and turns it into text and back. `onMove` counts each move
 * and, for a pawn, measures the step against `lastY`, so `pawnOnGameStart` has to set that row
 * before the first move. `canBePassant` then reads what `onMove` left, and the text pair carries
 * the same state through a replay.
 */
#include "games/international_chess/model/chess_piece.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace games::international_chess {

void pawnOnGameStart(ChessPiece& pawn, int row, int direction) {
    pawn.lastY = row;
    pawn.forwardDir = direction;
}

void onMove(ChessPiece& piece, int row, int currentLoop) {
    ++piece.stepCount;
    if (!piece.isPawn()) return;
    // Measured before `lastY` is overwritten. A first move from row 1 to row 3 in loop 4 gives
    // length 2 and `passantLoop` 5, so `canBePassant` holds in loop 5 only.
    piece.lastStepLength = std::abs(row - piece.lastY);
    piece.lastY = row;
    if (piece.stepCount == 1 && piece.lastStepLength == 2) piece.passantLoop = currentLoop + 1;
}

bool canBePassant(const ChessPiece& piece, int currentLoop) {
    return piece.isPawn() && piece.stepCount == 1 && piece.lastStepLength == 2 &&
           piece.passantLoop == currentLoop;
}

std::string GetPieceData(const ChessPiece& piece) {
    nlohmann::ordered_json data;
    data["stepCount"] = piece.stepCount;
    if (piece.isPawn()) {
        data["lastStepLength"] = piece.lastStepLength;
        data["passantLoop"] = piece.passantLoop;
        data["lastY"] = piece.lastY;
        data["forwardDir"] = piece.forwardDir;
        data["startParentBoard"] = piece.startParentBoard;
    }
    return data.dump();
}

void RestorePieceData(ChessPiece& piece, std::string_view data) {
    // With exceptions off, malformed text yields a discarded value, which then fails the
    // `is_object` test.
    nlohmann::json parsed = nlohmann::json::parse(data, nullptr, false);
    auto readInt = [&parsed](const char* key, std::int32_t& out) {
        auto found = parsed.find(key);
        if (found == parsed.end() || !found->is_number_integer()) return false;
        out = found->get<std::int32_t>();
        return true;
    };
    // Fields are read into a copy, so a missing or non-integer field leaves `piece` untouched even
    // when earlier ones were read. The kind comes from `piece`, not from the text, and decides
    // which fields are required.
    ChessPiece restored = piece;
    bool valid = parsed.is_object() && readInt("stepCount", restored.stepCount);
    if (valid && piece.isPawn()) {
        valid = readInt("lastStepLength", restored.lastStepLength) &&
                readInt("passantLoop", restored.passantLoop) && readInt("lastY", restored.lastY) &&
                readInt("forwardDir", restored.forwardDir) &&
                readInt("startParentBoard", restored.startParentBoard);
    }
    if (!valid) {
        engine::Log::errorf("InternationalChess", "piece data '{}' is not a piece state", data);
        return;
    }
    piece = restored;
}

}  // namespace games::international_chess
