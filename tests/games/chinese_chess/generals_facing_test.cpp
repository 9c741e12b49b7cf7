// Facing generals on the ring: either open stretch of a shared file between them counts.
#include "games/chinese_chess/loop/generals_facing.h"

#include <gtest/gtest.h>

#include "loop_pictures.h"

namespace games::chinese_chess::loop {
namespace {

using testing::board;

// Runs CheckWangFacing over a table of drawn boards, one test per entry: board() turns the picture
// into a position and the result must equal the entry's flag.
struct FacingCase {
    // Printed when the check fails, so the failing entry can be told by its situation.
    const char* name;
    // Each line gives a row number, then its nine points from column 0 to 8; rows without pieces
    // can be left out, and the order is free, as where row 0 stands before row 5.
    const char* picture;
    bool facing;
};

class GeneralsFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(GeneralsFacing, LooksBothWaysRoundTheFile) {
    EXPECT_EQ(CheckWangFacing(board(GetParam().picture)), GetParam().facing) << GetParam().name;
}

// With generals on rows 14 and 5, a horse on row 10 closes only the inside stretch; rows 15 to 17
// and 0 to 4 still join them, until a soldier on row 0 closes that way too.
INSTANTIATE_TEST_SUITE_P(
    Ring, GeneralsFacing,
    ::testing::Values(FacingCase{"open between them inside the board", R"(14  . . . . K . . . .
                                                            5  . . . . k . . . .)",
                                 true},
                      FacingCase{"inside stretch blocked, the stretch across the ring's end open",
                                 R"(14  . . . . K . . . .
                      10  . . . . N . . . .
                       5  . . . . k . . . .)",
                                 true},
                      FacingCase{"both stretches blocked", R"(14  . . . . K . . . .
                                                10  . . . . N . . . .
                                                 0  . . . . P+ . . . .
                                                 5  . . . . k . . . .)",
                                 false},
                      FacingCase{"across the ring's end only, the other stretch blocked",
                                 R"(16  . . . . . . . . .
                      12  . . . . K . . . .
                       8  . . . . p . . . .
                       7  . . . . k . . . .)",
                                 true},
                      FacingCase{"different files", R"(14  . . . K . . . . .
                                          5  . . . . k . . . .)",
                                 false},
                      FacingCase{"a lone general meets only itself", R"(5  . . . . k . . . .)",
                                 false}));

}  // namespace
}  // namespace games::chinese_chess::loop
