// The check warning on the ring: every attack the move rules allow is named, across the ring's
// seam included, and a blocked line names nothing.
#include "games/international_chess/model/check_warning.h"

#include <gtest/gtest.h>

#include "ring_pictures.h"

namespace games::international_chess::loop {
namespace {

using testing::board;

constexpr std::int8_t kBlack = 0, kWhite = 1;

// In a threat the attacking side comes first and the side of the threatened king second. An
// upper-case piece is white.
struct WarningCase {
    const char* name;
    const char* picture;
    std::vector<KingThreat> expected;
};

class RingCheckWarning : public ::testing::TestWithParam<WarningCase> {};

// The whole list is compared, so the order of the threats and any repeated entry count too.
TEST_P(RingCheckWarning, NamesEveryAttackOnAKing) {
    const WarningCase& c = GetParam();
    EXPECT_EQ(CheckWangDanger(board(c.picture)), c.expected) << c.name;
}

// The rows run from 0 to 13 and then start again at 0. In the first case the pawn on row 4 shuts
// the short way down, so the rook on row 10 reaches the king on row 3 by going up through 13 and
// 0. In the last case the black rook on row 1 goes down through 0 and 13 to the king on row 12,
// while the pawn on row 9 blocks the other way round.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingCheckWarning,
    ::testing::Values(WarningCase{"a rook attacks along its file through rows 11-13 and 0-2",
                                  R"(
            10  . . . . . . . R*
             4  . . . . . . . p
             3  . . . . . . . k)",
                                  {{kWhite, kBlack}}},
                      WarningCase{"a bishop attacks along a diagonal over the seam",
                                  R"(
            13  . . . . . . B* .
             1  . . . . k* . . .)",
                                  {{kWhite, kBlack}}},
                      WarningCase{"a knight jumps over the seam",
                                  R"(
            13  . . . N* . . . .
             1  . . . . k* . . .)",
                                  {{kWhite, kBlack}}},
                      WarningCase{"a piece between rook and king blocks the line on both sides",
                                  R"(
            13  . . . . . . . p+
            10  . . . . . . . R*
             5  . . . . . . . b*
             3  . . . . . . . k)",
                                  {}},
                      WarningCase{"each side's king is named once, with its first attacker",
                                  R"(
            13  . . . . R* . . .
            12  . . . . . . . K*
             9  . . . . . . . P
             4  . . . . p . . .
             3  . . . . k . . .
             1  . . . . . . . r*)",
                                  {{kWhite, kBlack}, {kBlack, kWhite}}}));

}  // namespace
}  // namespace games::international_chess::loop
