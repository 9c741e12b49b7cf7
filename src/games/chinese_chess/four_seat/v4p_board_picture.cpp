/*
 * Turns text pictures into positions and back. Reading cuts each line into words, checks the row
 * label and lets each of the eighteen point words place a piece or nothing. The first fault fills
 * a shared reason string, which stops the reading and leaves no position to return. Writing uses
 * the same letter table.
 */
#include "games/chinese_chess/four_seat/v4p_board_picture.h"

#include <array>
#include <cctype>
#include <charconv>
#include <sstream>
#include <vector>

namespace games::chinese_chess::four_seat {
namespace {

constexpr std::string_view kLetters = "rnbakcp";  // in ChinesePieceType order

// The words are views into `line`, so they stay usable only while the caller keeps that text
// unchanged.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool placeToken(V4PBoardState& state, std::string_view token, V4PPoint at, std::string& error) {
    if (token == ".") return true;
    std::size_t kind = token.size() == 2 ? kLetters.find(token[0]) : std::string_view::npos;
    // `kind` is found only for two-character words, so the tests of token[1] after it never read
    // past a shorter one.
    if (kind == std::string_view::npos || token[1] < '0' || token[1] > '3') {
        error = "unknown point '" + std::string(token) + "'";
        return false;
    }
    int seat = token[1] - '0';
    V4PPiece piece{static_cast<ChinesePieceType>(kind), static_cast<std::int8_t>(seat), 0, 0};
    // The start comes from the seat, not from the drawn point, so a soldier drawn across the river
    // keeps its origin: p2 starts on board 0, row 6, and p3 on board 1, row 3.
    if (piece.kind == ChinesePieceType::卒) {
        piece.startBoardIndex = static_cast<std::int8_t>(homeBoard(seat));
        piece.startY = static_cast<std::int8_t>(homeIsUpper(seat) ? 6 : 3);
    }
    state.put(at, piece);
    return true;
}

bool parseRow(V4PBoardState& state, const std::vector<std::string_view>& words,
              std::array<bool, kRows>& seen, std::string& error) {
    int row = -1;
    // The label must be a number to its last character: "9x" stops at the x and is refused.
    auto [end, ec] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), row);
    if (ec != std::errc() || end != words[0].data() + words[0].size() || row < 0 || row >= kRows ||
        seen[static_cast<std::size_t>(row)]) {
        error = "bad or repeated row label '" + std::string(words[0]) + "'";
        return false;
    }
    seen[static_cast<std::size_t>(row)] = true;
    // Twenty words are needed: the label, nine points, "|" at index 10 and nine points. The size
    // is tested first so that index 10 exists.
    if (words.size() != 2 * kColumns + 2 || words[kColumns + 1] != "|") {
        error = "row " + std::to_string(row) + " is not nine points, '|' and nine points";
        return false;
    }
    for (int board = 0; board < kBoards; ++board) {
        for (int x = 0; x < kColumns; ++x) {
            // Board 1 begins after the divider: its column 0 is word 1 + 1 * 10 + 0 = 11.
            std::string_view token =
                words[static_cast<std::size_t>(1 + board * (kColumns + 1) + x)];
            if (!placeToken(state, token, {board, {x, row}}, error)) return false;
        }
    }
    return true;
}

std::string token(const V4PPiece* piece) {
    if (!piece) return ". ";
    // The parser takes only the digits 0 to 3, so a picture holding "?" can be written but not
    // read back.
    char seat = piece->seat == kNoSeat ? '?' : static_cast<char>('0' + piece->seat);
    return std::string{kLetters[static_cast<std::size_t>(piece->kind)], seat};
}

}  // namespace

std::optional<V4PBoardState> parseBoardPicture(std::string_view picture, std::string* error) {
    V4PBoardState state;
    std::array<bool, kRows> seen{};
    std::string why;
    std::istringstream lines{std::string(picture)};
    for (std::string line; std::getline(lines, line) && why.empty();) {
        std::vector<std::string_view> words = splitWords(line);
        if (!words.empty()) parseRow(state, words, seen, why);
    }
    if (why.empty()) return state;
    if (error) *error = why;
    return std::nullopt;
}

std::string formatBoardPicture(const V4PBoardState& state) {
    std::string out;
    for (int y = kRows - 1; y >= 0; --y) {
        out += std::to_string(y) + " ";
        for (int board = 0; board < kBoards; ++board) {
            if (board == 1) out += " |";
            for (int x = 0; x < kColumns; ++x) out += " " + token(state.at({board, {x, y}}));
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += '\n';
    }
    return out;
}

std::string pointText(V4PPoint p) {
    return std::to_string(p.board) + ":" + std::to_string(p.at.x) + "," + std::to_string(p.at.y);
}

}  // namespace games::chinese_chess::four_seat
