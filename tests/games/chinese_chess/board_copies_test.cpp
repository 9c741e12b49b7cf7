// The copies of the looped board: which copy answers a row past either end, which copy a world
// point falls on, and how a scrolled copy jumps to the other end of the row of copies.
#include "games/chinese_chess/loop/board_copies.h"

#include <gtest/gtest.h>

#include <cmath>

#include "games/chinese_chess/loop/loop_ring.h"

namespace games::chinese_chess::loop {
namespace {

struct IndexCase {
    int copy, copies;
    GridCoord asked;
    std::optional<CopyPoint> answer;
};

TEST(BoardCopies, RowsPastEitherEndAnswerTheNeighbouringCopy) {
    const IndexCase cases[] = {
        {0, 3, {4, 7}, CopyPoint{0, {4, 7}}},
        {0, 3, {4, -1}, CopyPoint{1, {4, 17}}},  // below row 0: the next copy
        {2, 3, {4, -1}, CopyPoint{0, {4, 17}}},
        {0, 3, {4, 18}, CopyPoint{2, {4, 0}}},  // above row 17: the copy before
        {1, 3, {4, 18}, CopyPoint{0, {4, 0}}},
        {0, 3, {4, -19}, CopyPoint{2, {4, 17}}},  // two copies on
        {1, 3, {0, 40}, CopyPoint{2, {0, 4}}},
        {0, 1, {8, -1}, CopyPoint{0, {8, 17}}},  // one copy answers itself
        {0, 1, {8, 35}, CopyPoint{0, {8, 17}}},
        {0, 3, {-1, 5}, std::nullopt},  // columns never wrap
        {1, 3, {9, -1}, std::nullopt},
    };
    for (const IndexCase& c : cases) {
        EXPECT_EQ(resolveCopyPoint(c.copy, c.copies, c.asked), c.answer)
            << "copy " << c.copy << " of " << c.copies << " asked " << c.asked;
    }
}

TEST(BoardCopies, PickTheFirstCopyWhoseRangeHoldsTheNearestPoint) {
    // Copy i + 1 lies directly below copy i's row 0.
    std::vector<PlaneXZ> origins{{0, 0}, {0, -18}, {0, -36}};
    EXPECT_EQ(pickCopyPoint(origins, {2.4, 3.6}), (CopyPoint{0, {2, 4}}));
    EXPECT_EQ(pickCopyPoint(origins, {2.5, 3.5}), (CopyPoint{0, {2, 4}}));  // halves go to even
    EXPECT_EQ(pickCopyPoint(origins, {1.5, 0.5}), (CopyPoint{0, {2, 0}}));
    EXPECT_EQ(pickCopyPoint(origins, {8.4, -0.5}), (CopyPoint{0, {8, 0}}));
    EXPECT_EQ(pickCopyPoint(origins, {3, -0.6}), (CopyPoint{1, {3, 17}}));
    EXPECT_EQ(pickCopyPoint(origins, {3, -22}), (CopyPoint{2, {3, 14}}));
    EXPECT_EQ(pickCopyPoint(origins, {3, -55}), std::nullopt);
    EXPECT_EQ(pickCopyPoint(origins, {8.6, 3}), std::nullopt);
    EXPECT_EQ(pickCopyPoint(origins, {3, 17.6}), std::nullopt);
}

TEST(BoardCopies, ScrollingCarriesEveryCopyRoundWithoutFlicker) {
    EXPECT_FLOAT_EQ(scrolledCopyZ(0, -1), -1);
    EXPECT_FLOAT_EQ(scrolledCopyZ(-26.5f, -1),
                    26.5f);  // leaving the band below, it reappears on top
    EXPECT_FLOAT_EQ(scrolledCopyZ(26.5f, 1), -26.5f);  // and the other way round
    EXPECT_FLOAT_EQ(scrolledCopyZ(-26.5f, 0.5f), -26);
    // The scene's copies at -18 i, brought into the band, keep copy i + 1 below copy i round the
    // ring of 54.
    EXPECT_FLOAT_EQ(wrappedCopyZ(0), 0);
    EXPECT_FLOAT_EQ(wrappedCopyZ(-18), -18);
    EXPECT_FLOAT_EQ(wrappedCopyZ(-36), 18);
    // Three copies 18 apart stay 18 apart round the ring of 54, however far they scroll.
    float z[3] = {wrappedCopyZ(0), wrappedCopyZ(-18), wrappedCopyZ(-36)};
    for (int frame = 0; frame < 3000; ++frame) {
        for (float& c : z) c = scrolledCopyZ(c, frame < 1500 ? -0.37f : 0.61f);
        for (float c : z) ASSERT_TRUE(c >= -27 && c < 27) << frame << " " << c;
        for (int i = 0; i < 3; ++i) {
            float gap = std::fmod(z[i] - z[(i + 1) % 3] + 108, 54.0f);
            ASSERT_NEAR(gap, 18, 1e-2) << frame;
        }
    }
}

}  // namespace
}  // namespace games::chinese_chess::loop
