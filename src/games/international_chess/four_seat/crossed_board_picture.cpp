/*
 * Converts crossed boards to text and back. Parsing splits each line into words, keeps track of
 * the board the last board line opened, and places one token per cell; the first error ends it and
 * no position is returned. Formatting walks both boards from the top row down and writes tokens
 * that parsing accepts. Moves are not counted in the text: a piece that has moved, however often,
 * reads back with a step count of 1.
 */
#include "games/international_chess/four_seat/crossed_board_picture.h"

#include <sstream>
#include <vector>

#include "games/international_chess/four_seat/seat_names.h"

namespace games::international_chess::four_seat {
namespace {

// The index of a letter is cast to the piece kind and back, so the order must follow the enum.
constexpr std::string_view kLetters = "kqbrpn";  // in InternationalChessPieceType order

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Returns false and fills `error` for a bad token. A "." places nothing, so it does not clear a
// piece that an earlier line put there.
bool placeToken(CrossedBoards& boards, const std::string& token, BoardCell at, std::string& error) {
    if (token == ".") return true;
    auto bad = [&] {
        error = "unknown cell '" + token + "' on board " + std::to_string(at.board) + " row " +
                std::to_string(at.at.y);
        return false;
    };
    if (token.size() < 2 || token[0] < '0' || token[0] > '3') return bad();
    std::size_t letter = kLetters.find(token[1]);
    if (letter == std::string_view::npos) return bad();
    auto kind = static_cast<InternationalChessPieceType>(letter);
    // What follows the digit and letter: "0p+x" leaves "+x" and "0r" leaves nothing.
    std::string suffix = token.substr(2);
    bool pawn = kind == InternationalChessPieceType::兵;
    bool valid =
        suffix.empty() ||
        (pawn ? suffix == "+" || suffix == "-" || suffix == "+x" || suffix == "-x" : suffix == "*");
    if (!valid) return bad();
    // No suffix means unmoved, so `put` runs the opening setup that gives a pawn its direction and
    // start board; otherwise the fields are filled in below.
    ChessPiece& piece = boards.put(at, token[0] - '0', kind, suffix.empty());
    if (suffix.empty()) return true;
    piece.stepCount = 1;
    if (pawn) {
        piece.forwardDir = suffix[0] == '+' ? 1 : -1;
        piece.lastY = at.at.y;
        piece.lastStepLength = 1;
        // Two characters mean the "x" is present: on board 0, "+x" gives start board 1 and "+"
        // gives 0.
        piece.startParentBoard = suffix.size() == 2 ? 1 - at.board : at.board;
    }
    return true;
}

std::string tokenOf(const ChessPiece& piece, BoardCell at) {
    std::string token = std::to_string(piece.seat) + kLetters[static_cast<std::size_t>(piece.kind)];
    if (piece.isPawn()) {
        // A pawn goes without a suffix only if parsing would rebuild the same direction and start
        // board from its cell; otherwise both are spelled out.
        bool unmoved = piece.stepCount == 0 && piece.startParentBoard == at.board &&
                       piece.forwardDir == kStandardBoard.pawnStartDirection(at.at.y);
        if (!unmoved)
            token += std::string(piece.forwardDir > 0 ? "+" : "-") +
                     (piece.startParentBoard != at.board ? "x" : "");
    } else if (piece.stepCount > 0) {
        token += "*";
    }
    return token;
}

}  // namespace

std::optional<CrossedBoards> parseCrossedPicture(std::string_view picture, std::string* error) {
    CrossedBoards boards(kSeatNames);
    std::string why;
    int board = -1;
    std::istringstream lines{std::string(picture)};
    for (std::string line; why.empty() && std::getline(lines, line);) {
        std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        if (w[0] == "board") {
            // A bad number sets -1, the same value as before the first board line, where row lines
            // are refused.
            board = w.size() == 2 && (w[1] == "0" || w[1] == "1") ? w[1][0] - '0' : -1;
            if (board < 0) why = "bad board line '" + line + "'";
            continue;
        }
        // A row line is one digit from 0 to 7 and exactly eight cells, nine words in all.
        if (board < 0 || w[0].size() != 1 || w[0][0] < '0' || w[0][0] > '7' ||
            w.size() != kSide + 1) {
            why = "bad row line '" + line + "'";
            continue;
        }
        int row = w[0][0] - '0';
        // The result can be ignored because a bad token fills `why`, which ends both loops.
        for (int x = 0; x < kSide && why.empty(); ++x)
            placeToken(boards, w[static_cast<std::size_t>(x) + 1], {board, {x, row}}, why);
    }
    if (why.empty()) return boards;
    if (error) *error = why;
    return std::nullopt;
}

std::string formatCrossedPicture(const CrossedBoards& boards) {
    std::string out;
    for (int b = 0; b < kBoards; ++b) {
        out += "board " + std::to_string(b) + "\n";
        for (int y = kSide - 1; y >= 0; --y) {
            std::string line = std::to_string(y) + " ";
            for (int x = 0; x < kSide; ++x) {
                const ChessPiece* piece = boards.at({b, {x, y}});
                std::string token = piece ? tokenOf(*piece, {b, {x, y}}) : ".";
                // Short tokens are padded to two characters to line up the columns; longer ones
                // such as "0p+x" push the rest of the row along.
                line += " " + token + std::string(token.size() < 2 ? 2 - token.size() : 0, ' ');
            }
            while (line.back() == ' ') line.pop_back();
            out += line + "\n";
        }
    }
    return out;
}

}  // namespace games::international_chess::four_seat
