// Counting a Go game: the scores from the two areas with 3.75 points moved from black to
// white, the losing seat, the step threshold below which a game cannot end by counting, its
// refusal text and the score texts of the panels.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace framework {
class ChessGridBase;
}

namespace games::go {

inline constexpr float kKomiShare = 3.75f;
inline constexpr int kSmallBoardThreshold = 40;
inline constexpr int kBoardThreshold = 120;

struct GoScore {
    float black = 0;
    float white = 0;
    int losingSeat = 0;  // seat 0 plays black, seat 1 white
};

// The areas' scores; the difference is a whole number plus one half, so never a tie.
GoScore ScoreAreas(std::size_t blackArea, std::size_t whiteArea);

// Turn changes a room needs before its game may end by counting.
int CountingThreshold(bool isMini);
// "还不到{0}步，不能结束对弈!" or its English form, chosen by the language flag itself.
std::string CountingRefusalText(int threshold, bool cn);

// A preview score with two decimals ("96.25").
std::string PreviewScore(float score);
// A score in the shortest form that reads back exactly ("96.25", "90").
std::string PlainScore(float score);

// The points each colour counts, as an area scorer gives them; a point may be in both.
struct GoAreas {
    std::unordered_set<framework::ChessGridBase*> black;
    std::unordered_set<framework::ChessGridBase*> white;
};

struct StoneCount {
    int black = 0;
    int white = 0;
};
StoneCount CountStones(const std::vector<framework::ChessGridBase*>& points);

}  // namespace games::go
