/*
 * Translates ring positions to text and back. Parsing splits each line into a row label and cell
 * tokens, puts the pieces on a fresh position and stops at the first error, whose text doubles as
 * the failure flag. Formatting walks the rows from the top and pads tokens into columns. Both
 * directions share one letter table and one start-row test, so a change to either affects reading
 * and writing together.
 */
#include "games/international_chess/loop/board_picture.h"

#include <array>
#include <cctype>
#include <charconv>
#include <sstream>
#include <vector>

#include "games/international_chess/loop/loop_ring.h"

namespace games::international_chess::loop {
namespace {

using enum InternationalChessPieceType;

// A letter's index is the kind's enum value, used in both directions, so reordering the enum
// without this string would swap pieces.
constexpr std::string_view kLetters = "kqbrpn";  // in InternationalChessPieceType order

bool startRow(int row) {
    return row == 2 || row == 4 || row == 9 || row == 11;
}

// The words are views into `line` and are valid only as long as its text lives unchanged.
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

bool placeToken(InternationalChessPosition& pos, std::string_view token, CellCoord at,
                std::string& error) {
    if (token == ".") return true;
    std::size_t letter =
        kLetters.find(static_cast<char>(std::tolower(static_cast<unsigned char>(token[0]))));
    // Taking the first character and the rest is valid because splitWords yields no empty words.
    std::string_view suffix = token.substr(1);
    bool pawn = letter == static_cast<std::size_t>(兵);
    bool validSuffix = suffix.empty() || (pawn ? suffix == "+" || suffix == "-" : suffix == "*");
    // A bare pawn off the start rows is refused because nothing would tell its direction: "p" is
    // accepted on row 4 but not on row 5, where it must be "p+" or "p-".
    if (letter == std::string_view::npos || !validSuffix ||
        (pawn && suffix.empty() && !startRow(at.y))) {
        error = "unknown cell '" + std::string(token) + "' on row " + std::to_string(at.y);
        return false;
    }
    bool black = std::islower(static_cast<unsigned char>(token[0]));
    auto kind = static_cast<InternationalChessPieceType>(letter);
    ChessPiece& piece = pos.put(at, black ? kBlackSeat : kWhiteSeat, kind, suffix.empty());
    if (suffix.empty()) return true;
    // The picture does not hold the real count, so any moved piece comes back with one step. A
    // pawn's last step is likewise entered as a single row.
    piece.stepCount = 1;
    if (pawn) {
        piece.forwardDir = suffix == "+" ? 1 : -1;
        piece.lastY = at.y;
        piece.lastStepLength = 1;
    }
    return true;
}

std::string tokenOf(const InternationalChessPosition& pos, const ChessPiece& piece, int row) {
    char letter = kLetters[static_cast<std::size_t>(piece.kind)];
    const std::string& seat = pos.seatName(piece.seat);
    if (seat == kWhiteSeat)
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // A third seat's piece prints as "?", which the parser rejects, so such a picture cannot be
    // read back.
    if (seat != kWhiteSeat && seat != kBlackSeat) letter = '?';
    std::string token(1, letter);
    if (piece.isPawn()) {
        // All three conditions are needed for a bare pawn, since the parser takes its direction
        // from the row. An unmoved pawn standing elsewhere or facing the other way gets a sign,
        // and is read back as moved.
        bool unmoved = piece.stepCount == 0 && startRow(row) &&
                       piece.forwardDir == kLoopBoard.pawnStartDirection(row);
        if (!unmoved) token += piece.forwardDir > 0 ? "+" : "-";
    } else if (piece.stepCount > 0) {
        token += "*";
    }
    return token;
}

}  // namespace

std::optional<InternationalChessPosition> parseBoardPicture(std::string_view picture,
                                                            std::string* error) {
    InternationalChessPosition pos(kLoopBoard);
    pos.setHalves(kBlackSeat, kWhiteSeat, kFirstUpperRow);
    std::array<bool, kRows> seen{};
    std::string why;
    std::istringstream lines{std::string(picture)};
    for (std::string line; std::getline(lines, line) && why.empty();) {
        std::vector<std::string_view> words = splitWords(line);
        if (words.empty()) continue;
        int row = -1;
        auto [end, ec] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), row);
        // The number must fill the whole word, so "10x" fails although its digits parse. The range
        // is tested before `seen` is indexed.
        if (ec != std::errc() || end != words[0].data() + words[0].size() || row < 0 ||
            row >= kRows || seen[row]) {
            why = "bad or repeated row label in '" + line + "'";
            break;
        }
        seen[row] = true;
        if (words.size() != kColumns + 1) {
            why = "row " + std::to_string(row) + " does not have eight cells";
            break;
        }
        for (int x = 0; x < kColumns && why.empty(); ++x)
            placeToken(pos, words[x + 1], {x, row}, why);
    }
    if (why.empty()) return pos;
    if (error) *error = why;
    return std::nullopt;
}

std::string formatBoardPicture(const InternationalChessPosition& pos) {
    std::string out;
    for (int y = kRows - 1; y >= 0; --y) {
        out += (y < 10 ? " " : "") + std::to_string(y) + " ";
        for (int x = 0; x < kColumns; ++x) {
            const ChessPiece* piece = pos.at(CellCoord{x, y});
            std::string token = piece ? tokenOf(pos, *piece, y) : ".";
            // Labels and tokens are padded to two characters, so "P" and "P+" take equal width and
            // the columns line up.
            out += " " + token + (token.size() == 1 ? " " : "");
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += '\n';
    }
    return out;
}

}  // namespace games::international_chess::loop
