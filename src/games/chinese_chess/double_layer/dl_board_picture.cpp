/*
 * Turns a drawn position into a DLBoardState and back. parseBoardPicture hands each line that is
 * not blank to readRow, which hands each point to readPoint; the first failure writes its reason,
 * travels up as false and discards the partly filled state. A letter's place in kLetters is its
 * piece kind in both directions, so the string and the enumeration must stay in the same order.
 */
#include "games/chinese_chess/double_layer/dl_board_picture.h"

#include <fmt/format.h>

#include <cctype>
#include <sstream>

namespace games::chinese_chess::double_layer {
namespace {

constexpr std::string_view kLetters = "rnbakcp";  // in ChinesePieceType order

// Returns false so a caller can report and leave in one statement; with a null error the reason is
// dropped.
bool fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

bool readPoint(DLBoardState& state, GridCoord at, std::string_view token, std::string* error) {
    if (token == ".") return true;
    if (token.size() > static_cast<std::size_t>(kMaxLayer))
        return fail(error, fmt::format("({},{}): more than two pieces", at.x, at.y));
    for (char letter : token) {
        // The index found is the kind: 'N' becomes 'n', index 1. The casts to unsigned char are
        // needed because tolower is undefined for negative values.
        std::size_t kind =
            kLetters.find(static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
        if (kind == std::string_view::npos)
            return fail(error, fmt::format("({},{}): '{}' names no piece", at.x, at.y, letter));
        // Here lower means the lower seat, not lower case: an upper-case letter sets it. Every
        // kind gets the start row, not just soldiers.
        bool lower = std::isupper(static_cast<unsigned char>(letter)) != 0;
        std::int8_t seat = state.seatIndex(lower ? kLowerSeat : kUpperSeat);
        state.push(at, DLPiece{static_cast<ChinesePieceType>(kind), seat,
                               static_cast<std::int8_t>(lower ? 3 : 6)});
    }
    return true;
}

bool readRow(DLBoardState& state, const std::string& line, std::string* error) {
    std::istringstream words(line);
    int row = -1;
    if (!(words >> row) || row < 0 || row >= ChineseChessboardGeometry::Size.y) {
        return fail(error, fmt::format("'{}' does not start with a row from 0 to 9", line));
    }
    std::string token;
    int x = 0;
    for (; words >> token; ++x) {
        if (x >= ChineseChessboardGeometry::Size.x)
            return fail(error, fmt::format("row {} has more than nine points", row));
        // Each line visits a point once, so pieces found here come from an earlier line with the
        // same row number. The check also keeps push within its limit of two.
        if (state.height({x, row}) != 0)
            return fail(error, fmt::format("row {} is drawn twice", row));
        if (!readPoint(state, {x, row}, token, error)) return false;
    }
    // Too many points are refused inside the loop, so only a short row fails here, for example
    // with "row 4 has 8 points".
    return x == ChineseChessboardGeometry::Size.x ||
           fail(error, fmt::format("row {} has {} points", row, x));
}

char letterOf(const DLBoardState& state, const DLPiece& piece) {
    char letter = kLetters[static_cast<std::size_t>(piece.kind)];
    const std::string& seat = state.seatName(piece.seat);
    // Compares names, not indexes, because a state built elsewhere may have registered its seats
    // in another order.
    if (seat == kLowerSeat)
        return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return seat == kUpperSeat ? letter : '?';
}

}  // namespace

std::optional<DLBoardState> parseBoardPicture(std::string_view picture, std::string* error) {
    DLBoardState state;
    // Registering both seats first fixes their indexes at 0 and 1 whatever the picture shows.
    // State equality includes the seat list, so this order matters when positions are compared.
    state.seatIndex(kLowerSeat);
    state.seatIndex(kUpperSeat);
    std::istringstream lines{std::string(picture)};
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!readRow(state, line, error)) return std::nullopt;
    }
    return state;
}

std::string formatBoardPicture(const DLBoardState& state) {
    std::string out;
    for (int y = ChineseChessboardGeometry::Size.y - 1; y >= 0; --y) {
        std::string line = fmt::format("{} ", y);
        for (int x = 0; x < ChineseChessboardGeometry::Size.x; ++x) {
            const DLStack& s = state.stack({x, y});
            std::string token;
            for (int i = 0; i < s.count; ++i)
                token += letterOf(state, s.pieces[static_cast<std::size_t>(i)]);
            // Each point takes a space and two columns, so single pieces and dots line up with
            // full stacks; the padding after the last point is stripped below.
            line += fmt::format(" {:<2}", token.empty() ? "." : token);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

}  // namespace games::chinese_chess::double_layer
