/*
 * Converts between a loop board position and a text picture in which each line holds a row label
 * and nine tokens. Parsing splits a line into words, checks the label and places the tokens one by
 * one until an error text is set; formatting writes the rows from the highest down. A letter gives
 * the kind and its case the seat, and a soldier away from its start row carries + or - for its
 * direction.
 */
#include "games/chinese_chess/loop/board_picture.h"

#include <array>
#include <cctype>
#include <charconv>
#include <sstream>
#include <vector>

#include "games/chinese_chess/loop/loop_modes.h"

namespace games::chinese_chess::loop {
namespace {

using enum ChinesePieceType;

// Used both ways: a letter's position is cast to the enum, and the enum's value indexes the text,
// so the two orders must change together.
constexpr std::string_view kLetters = "rnbakcp";  // in ChinesePieceType order

std::optional<ChinesePieceType> kindOfLetter(char letter) {
    std::size_t at =
        kLetters.find(static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<ChinesePieceType>(at);
}

// The words are views into the text behind `line`, which must outlive them.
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

// The start row of a soldier walking in `dir`: the outer rows of its seat's half.
int soldierStart(bool black, int dir) {
    if (black) return dir < 0 ? 2 : 8;
    return dir < 0 ? 11 : 17;
}

bool placeToken(LoopBoardState& state, std::string_view token, GridCoord at, std::string& error) {
    if (token == ".") return true;
    auto kind = kindOfLetter(token[0]);
    bool black = std::islower(static_cast<unsigned char>(token[0]));
    std::string_view suffix = token.substr(1);
    // The kind is tested first because the later parts dereference it. "p+" passes, while "r+" and
    // "p++" fail.
    if (!kind || suffix.size() > 1 ||
        (!suffix.empty() && (*kind != 卒 || (suffix != "+" && suffix != "-")))) {
        error = "unknown point '" + std::string(token) + "'";
        return false;
    }
    std::string_view seat = black ? kBlackSeat : kRedSeat;
    LoopPiece& piece = state.put(at, seat, *kind, false);
    if (*kind != 卒) return true;
    // A black "p+" on row 5 gets start row 8, while a plain "p" is accepted only on row 2 or 8 and
    // starts where it stands.
    int start = at.y;
    if (!suffix.empty()) {
        start = soldierStart(black, suffix == "+" ? 1 : -1);
    } else if (start != soldierStart(black, 1) && start != soldierStart(black, -1)) {
        error = "a soldier off its seat's start rows needs + or -";
        return false;
    }
    onGameStart(piece, seat, start);
    return true;
}

char letterOf(const LoopBoardState& state, const LoopPiece& piece) {
    char letter = kLetters[static_cast<std::size_t>(piece.kind)];
    const std::string& seat = state.seatName(piece.seat);
    if (seat == kRedSeat)
        return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // A seat with any other name prints as '?', which the parser rejects.
    return seat == kBlackSeat ? letter : '?';
}

}  // namespace

std::optional<LoopBoardState> parseBoardPicture(std::string_view picture, std::string* error) {
    LoopBoardState state;
    state.seatIndex(kBlackSeat);
    state.seatIndex(kRedSeat);
    std::array<bool, kRows> seen{};
    std::string why;
    std::istringstream lines{std::string(picture)};
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string_view> words = splitWords(line);
        if (words.empty()) continue;
        int row = -1;
        auto [end, ec] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), row);
        // The range tests come before seen[row], so a label such as 18 or -1 never indexes the
        // array.
        if (ec != std::errc() || end != words[0].data() + words[0].size() || row < 0 ||
            row >= kRows || seen[row]) {
            why = "bad or repeated row label in '" + line + "'";
            break;
        }
        seen[row] = true;
        if (words.size() != kColumns + 1) {
            why = "row " + std::to_string(row) + " does not have nine points";
            break;
        }
        // The loop watches `why` and not the return value, so each failing path in placeToken must
        // set the text.
        for (int x = 0; x < kColumns && why.empty(); ++x)
            placeToken(state, words[x + 1], {x, row}, why);
        if (!why.empty()) break;
    }
    // Rows the picture leaves out are accepted and get no pieces; after an error the partly filled
    // state is dropped.
    if (why.empty()) return state;
    if (error) *error = why;
    return std::nullopt;
}

std::string formatBoardPicture(const LoopBoardState& state) {
    std::string out;
    for (int y = kRows - 1; y >= 0; --y) {
        out += (y < 10 ? " " : "") + std::to_string(y) + " ";
        for (int x = 0; x < kColumns; ++x) {
            const LoopPiece* piece = state.at(GridCoord{x, y});
            std::string token = piece ? std::string(1, letterOf(state, *piece)) : ".";
            bool startRow = piece && piece->kind == 卒 && piece->startY == y;
            if (piece && piece->kind == 卒 && !startRow) token += piece->allowedDir > 0 ? "+" : "-";
            // Pads each token to two characters so that the columns line up beside soldiers with a
            // sign; the blanks at the end of the row are cut afterwards.
            out += " " + token + (token.size() == 1 ? " " : "");
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += '\n';
    }
    return out;
}

}  // namespace games::chinese_chess::loop
