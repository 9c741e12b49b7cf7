/*
 * Does the arithmetic and the texts of counting without any game state, so its results depend on
 * the arguments alone.
 */
#include "games/go/stones/go_counting.h"

#include <charconv>
#include <cstdio>

#include "framework/chess_grid_base.h"

namespace games::go {

GoScore ScoreAreas(std::size_t blackArea, std::size_t whiteArea) {
    GoScore s;
    // Areas 184 and 177 give 180.25 to 180.75, so black (seat 0) loses; with 185 and 176 it is
    // 181.25 to 179.75 and white (seat 1) loses.
    s.black = static_cast<float>(blackArea) - kKomiShare;
    s.white = static_cast<float>(whiteArea) + kKomiShare;
    s.losingSeat = s.black > s.white ? 1 : 0;
    return s;
}

int CountingThreshold(bool isMini) {
    return isMini ? kSmallBoardThreshold : kBoardThreshold;
}

std::string CountingRefusalText(int threshold, bool cn) {
    std::string n = std::to_string(threshold);
    return cn ? "还不到" + n + "步，不能结束对弈!"
              : "It's less than " + n + " moves,you can't end game!";
}

std::string PreviewScore(float score) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(score));
    return text;
}

std::string PlainScore(float score) {
    char text[32];
    // to_chars writes no terminating zero, so the string is built from the range up to the
    // returned end.
    auto end = std::to_chars(text, text + sizeof text, score).ptr;
    return std::string(text, end);
}

StoneCount CountStones(const std::vector<framework::ChessGridBase*>& points) {
    StoneCount count;
    for (const framework::ChessGridBase* p : points) {
        if (p->State() == framework::GridBWState::Black) ++count.black;
        if (p->State() == framework::GridBWState::White) ++count.white;
    }
    return count;
}

}  // namespace games::go
