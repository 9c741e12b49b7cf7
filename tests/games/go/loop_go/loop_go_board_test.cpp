// The looped Go board in its scene: nine tiles, neighbours that wrap and skip holes, the room's
// board size and hole map, scrolling without end and picking among the tiles.
#include <gtest/gtest.h>

#include "loop_go_fixture.h"
#include "platform/core/transform.h"

namespace games::go::loop_go {
namespace {

using framework::ChessGridBase;
using framework::GridCoord;
using testing::LoopGoGame;

// Checks the nine-tile looped board through its model: neighbour lists, hole maps, tile scale,
// scrolling and picking. Neighbour lists are reduced to coordinates and compared as ordered
// vectors, so a changed order fails as well as a wrong point. Tiles repeat the same coordinates,
// so tests that care which tile answered compare grid pointers or parent boards instead. Scrolling
// is driven through the game manager, whose direction reaches the board a frame later.
std::vector<GridCoord> coords(const std::vector<ChessGridBase*>& cells) {
    std::vector<GridCoord> out;
    for (ChessGridBase* c : cells) out.push_back(c->coord);
    return out;
}

TEST(LoopGoBoard, NeighboursWrapAtTheEdgesInTheirFixedOrder) {
    LoopGoGame g;
    struct Case {
        GridCoord at;
        std::vector<GridCoord> orthogonal, diagonal;
    };
    // Orthogonal order is x - 1, y - 1, y + 1, x + 1; diagonals run (-,-), (-,+), (+,-), (+,+).
    // Indices wrap modulo 19, so from (0, 5) the step to x = -1 arrives at 18, and from (18, 18)
    // the step to y = 19 arrives at 0.
    const Case cases[] = {
        {{0, 5}, {{18, 5}, {0, 4}, {0, 6}, {1, 5}}, {{18, 4}, {18, 6}, {1, 4}, {1, 6}}},
        {{0, 0}, {{18, 0}, {0, 18}, {0, 1}, {1, 0}}, {{18, 18}, {18, 1}, {1, 18}, {1, 1}}},
        {{18, 18}, {{17, 18}, {18, 17}, {18, 0}, {0, 18}}, {{17, 17}, {17, 0}, {0, 17}, {0, 0}}},
        {{9, 9}, {{8, 9}, {9, 8}, {9, 10}, {10, 9}}, {{8, 8}, {8, 10}, {10, 8}, {10, 10}}},
    };
    ASSERT_EQ(g.model().boardParts.size(), 9u);
    for (const Case& c : cases) {
        for (int tile : {0, 4, 8}) {
            ChessGridBase* cell = g.cell(tile, c.at.x, c.at.y);
            auto ortho = g.model().GetNeighbors(cell);
            EXPECT_EQ(coords(ortho), c.orthogonal) << c.at.x << "," << c.at.y;
            EXPECT_EQ(coords(g.model().GetBiasNeighbours(cell)), c.diagonal)
                << c.at.x << "," << c.at.y;
            for (ChessGridBase* n : ortho)
                EXPECT_EQ(n->ParentBoard(), cell->ParentBoard()) << "never leaves its tile";
        }
    }
}

TEST(LoopGoBoard, HoleMapsRemovePointsOnEveryTile) {
    online::RoomInfo room = testgame::makeRoom({1}, {}, online::TimeLimitType::NoLimit,
                                               online::ChessGameType::Loop_Go_Hole);
    LoopGoGame g("Loop_Go_Hole", room, true);
    // Map 0: the nine middle points are cut out.
    for (std::size_t tile = 0; tile < 9; ++tile) {
        // A hole has no grid object at all, so the count falls to 352 and a lookup at the hole
        // gives null.
        EXPECT_EQ(g.model().boardParts[tile]->Grids().size(), 361u - 9u);
        EXPECT_EQ(g.cell(static_cast<int>(tile), 9, 9), nullptr);
    }
    // The hole covers 8 to 10 both ways. From (7, 9) the step to (8, 9) is left out and the
    // remaining three keep their order; from (7, 7) the lost diagonal is (8, 8).
    EXPECT_EQ(coords(g.model().GetNeighbors(g.cell(0, 7, 9))),
              (std::vector<GridCoord>{{6, 9}, {7, 8}, {7, 10}}));
    EXPECT_EQ(coords(g.model().GetBiasNeighbours(g.cell(0, 7, 7))),
              (std::vector<GridCoord>{{6, 6}, {6, 8}, {8, 6}}));
    // The helper looks the cell up first, so TryClick is handed a null pointer here and must leave
    // the turn alone.
    g.play(9, 9, 0);
    EXPECT_EQ(g.game().currentPawnID, 0) << "no hole can be played";
}

TEST(LoopGoBoard, SmallBoardRoomsBuildNineByNineTilesAtTheirScaleAndMap) {
    online::RoomInfo room = testgame::makeRoom({1}, {}, online::TimeLimitType::NoLimit,
                                               online::ChessGameType::Loop_Go_Hole, true);
    room.roomUnique.mapId = 3;
    LoopGoGame g("Loop_Go_Hole", room, true);
    EXPECT_EQ(g.model().baseSize, GridCoord(9, 9));
    EXPECT_FLOAT_EQ(g.model().boardScale, 2.1f);
    // The offset equals one tile's width, 9 points * 2.1 = 18.9, back along both axes.
    engine::Vec3 at = g.model().transform().position();
    EXPECT_NEAR(at.x, -18.9f, 1e-4f);
    EXPECT_NEAR(at.z, -18.9f, 1e-4f);
    // This map has single holes at (1, 1), (4, 4) and (7, 7); any of the nine tiles must show
    // them.
    EXPECT_EQ(g.picture(5),
              ".........\n.#.......\n.........\n.........\n....#....\n.........\n.........\n......."
              "#.\n.........\n");
}

TEST(LoopGoBoard, ScrollingByOnePeriodBringsEveryTileBack) {
    LoopGoGame g;
    std::vector<engine::Vec3> before;
    for (auto& part : g.model().boardParts) before.push_back(part->chessboardTrans->position());
    // The board manager reads the direction the game set in the frame before: latch it first.
    g.game().RotateAction(0, true);  // the tiling travels towards -x at 3 units a second
    g.client().frames(1, 0);
    // Each frame moves 3 * 1/3 = 1 unit, and 57 is three tiles of 19 points.
    g.client().frames(57, 1.0 / 3);  // 57 units: one period
    g.game().RotateAction(0, false);
    // The stop is also read a frame late, so this frame still carries the old direction; its zero
    // duration keeps it from adding distance.
    g.client().frames(1, 0);
    for (std::size_t i = 0; i < before.size(); ++i) {
        engine::Vec3 p = g.model().boardParts[i]->chessboardTrans->position();
        EXPECT_NEAR(p.x, before[i].x, 1e-3f) << "tile " << i;
        EXPECT_NEAR(p.z, before[i].z, 1e-3f);
        // The position returns but the logical column does not: it has gone up by three, one full
        // lap of the three columns. Tile 7 is expected at 7 / 3 + 3 = 5.
        EXPECT_EQ(g.model().boardParts[i]->boardCoord.x, static_cast<int>(i / 3) + 3)
            << "tile " << i;
        // The two bounds are 57 units apart, so the tiles stay within a single period.
        EXPECT_LE(p.x, 22.0f + 1e-3f);
        EXPECT_GE(p.x, -35.0f - 1e-3f);
    }
}

TEST(LoopGoBoard, PickingTakesTheNearestTileThenItsNearestPoint) {
    LoopGoGame g;
    engine::Vec3 on = g.cell(4, 3, 7)->WorldPos();
    // The offset is under half a point's spacing on both axes. Comparing pointers also proves the
    // tile, since the others have a (3, 7) of their own.
    EXPECT_EQ(g.model().GetGridPos(on + engine::Vec3(0.2f, 0, -0.3f)), g.cell(4, 3, 7));
}

}  // namespace
}  // namespace games::go::loop_go
