// Loop Go in its scene: moves tried on the clicked tile and applied to all nine, captures across
// the joined edges, ko on any tile, suicide refused silently, passes, the counting preview and
// the end by counting at the threshold, resignation, replay, the relayed messages and their
// checks, and the computer seat.
#include <gtest/gtest.h>

#include "games/go/stones/bw_piece.h"
#include "loop_go_fixture.h"
#include "online/menu.h"
#include "platform/core/game_object.h"
#include "platform/testing/driver.h"
#include "platform/ui/widgets.h"

namespace games::go::loop_go {
namespace {

using framework::GameState;
using framework::GridBWState;
using testing::LoopGoGame;

// Plays whole games through the scene's manager and reads the result from the tiles, counters,
// labels and recorder. A stone carries the tile it is clicked on but no colour, because colours
// follow the turn order with black, pawn 0, first. Moves on any tile must leave all nine alike, so
// tests mix tiles and then compare the pictures. Later tests use a room to reach step counting,
// relayed messages and the computer seat, running frames between an incoming message and its
// check.
struct Stone {
    int x, y, tile;
};

void playAll(LoopGoGame& g, std::initializer_list<Stone> stones) {
    // A refused move keeps the turn, so one bad entry in a list would shift the colours of the
    // stones after it.
    for (Stone s : stones) g.play(s.x, s.y, s.tile);
}

TEST(LoopGoGame, CaptureAcrossTheEdgeIsTakenOnEveryTile) {
    LoopGoGame g;
    // Black takes the white stone at (0,0) with its last liberty (18,0), played on tile 4.
    playAll(g, {{1, 0, 0}, {0, 0, 0}, {0, 1, 2}, {5, 5, 0}, {0, 18, 0}, {6, 6, 0}, {18, 0, 4}});
    // White's stone had the liberties (1, 0), (0, 1), (0, 18) and (18, 0), the last two across the
    // joined edges. The clicks fell on tiles 0, 2 and 4, yet all nine must match.
    g.expectTilesAgree();
    EXPECT_EQ(g.cell(0, 0, 0)->State(), GridBWState::Null);
    EXPECT_EQ(g.cell(0, 18, 0)->State(), GridBWState::Black);
    // The counters follow one logical board, not nine: black has 4 stones, and white's 3 less the
    // captured one leave 2.
    EXPECT_EQ(g.panel().txt_blackCounter->text, "4");
    EXPECT_EQ(g.panel().txt_whiteCounter->text, "2");
    ASSERT_EQ(g.model().currentMarks.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(g.model().currentMarks[i], g.cell(static_cast<int>(i), 18, 0));
    EXPECT_EQ(g.game().currentPawnID, 1);
    ASSERT_TRUE(g.game().lastStepInfo);
    // One captured point is recorded once, although it disappears from nine tiles.
    EXPECT_EQ(g.game().lastStepInfo->otherChanges.size(), 1u);
}

// Map 0 cuts a 3 by 3 hole round the centre: a tap anywhere in it, through the real ray cast on
// the middle tile, places nothing and keeps the turn; a tap beside it plays the point tapped.
TEST(LoopGoGame, ATapInAHoleDoesNothing) {
    LoopGoGame g("Loop_Go_Hole");
    engine::testing::Driver driver(g.world());
    const int middle = 4;
    const framework::Chessboard2DBase& tile = *g.model().boardParts[middle];
    const std::string before = g.picture(middle);
    // A row takes 19 characters and a line break, so row y, column x is at y * 20 + x. This checks
    // that row 8 has holes at columns 8 to 10 before the taps rely on it.
    ASSERT_EQ(before.substr(8 * 20 + 8, 3), "###");
    for (int x = 8; x <= 10; ++x)
        for (int y = 8; y <= 10; ++y)
            for (engine::Vec3 off : {engine::Vec3(0, 0, 0), engine::Vec3(0.3f, 0, -0.2f),
                                     engine::Vec3(-0.45f, 0, 0.45f)}) {
                // The offsets stay under half a point's spacing, so the tap still belongs to the
                // hole's square. Picking must not slide to the nearest playable point, which the
                // last offset would tempt it to do at the rim.
                ASSERT_TRUE(driver.clickWorld(tile.WorldPos({x, y}) + off));
                EXPECT_EQ(g.picture(middle), before) << "tap in the hole at " << x << "," << y;
                EXPECT_EQ(g.game().currentPawnID, 0);
            }
    ASSERT_TRUE(driver.clickWorld(tile.WorldPos({7, 9}) + engine::Vec3(0.1f, 0, 0.2f)));
    EXPECT_EQ(g.cell(middle, 7, 9)->State(), GridBWState::Black);
    EXPECT_EQ(g.game().currentPawnID, 1);
    g.expectTilesAgree();
}

TEST(LoopGoGame, KoRetakeIsRefusedOnAnyTileUntilAnotherStoneIsPlayed) {
    LoopGoGame g;
    playAll(g, {{1, 0, 0},
                {2, 0, 0},
                {0, 1, 0},
                {3, 1, 0},
                {1, 2, 0},
                {2, 2, 0},
                {10, 10, 0},
                {1, 1, 0},
                {2, 1, 0}});
    // Black's (2, 1) took the white stone at (1, 1), whose other sides were (1, 0), (0, 1) and (1,
    // 2). Black's new stone is itself held by white at (2, 0), (3, 1) and (2, 2), so a white stone
    // at (1, 1) would take it back. Black's (10, 10) is a spare move that lets white enter first.
    ASSERT_EQ(g.cell(0, 1, 1)->State(), GridBWState::Null) << "black took the ko";
    std::string taken = g.picture();
    for (int tile : {0, 4, 7}) {
        g.play(1, 1, tile);
        EXPECT_EQ(g.picture(tile), taken) << "tile " << tile;
        EXPECT_EQ(g.game().currentPawnID, 1) << "the refusal keeps the turn";
    }
    // Two passes bring the turn back to white with the board unchanged, so the retake would still
    // repeat the earlier position.
    g.pass();
    g.pass();
    g.play(1, 1, 4);
    EXPECT_EQ(g.picture(), taken) << "passes do not lift the refusal";
    // White and black each add a stone elsewhere, after which retaking gives a position not seen
    // before.
    playAll(g, {{15, 15, 0}, {16, 16, 0}, {1, 1, 7}});
    EXPECT_EQ(g.cell(0, 1, 1)->State(), GridBWState::White);
    EXPECT_EQ(g.cell(3, 2, 1)->State(), GridBWState::Null)
        << "the retake is allowed after other stones";
    g.expectTilesAgree();
}

TEST(LoopGoGame, SuicideAndOccupiedPointsAreIgnoredSilently) {
    LoopGoGame g;
    playAll(g, {{1, 0, 0}, {9, 9, 0}, {0, 1, 0}, {9, 10, 0}, {18, 0, 0}, {9, 11, 0}, {0, 18, 0}});
    std::string before = g.picture();
    int steps = g.game().progressRecorder.totalSteps();
    // Cleared after the setup, so the final check sees just what the two refused clicks write.
    engine::Log::clear();
    g.play(0, 0, 3);  // white into black's eye: no liberty, no capture
    g.play(9, 9, 5);  // occupied
    EXPECT_EQ(g.game().currentPawnID, 1);
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), steps);
    g.expectTilesAgree();
    // Tile 0 is enough here, since the tiles were just found equal.
    EXPECT_EQ(g.picture(), before);
    EXPECT_TRUE(engine::Log::lines().empty());
}

TEST(LoopGoGame, SingleModeGameEndsByCountingAtTheThreshold) {
    LoopGoGame g("Loop_Go", testgame::makeRoom({1}), true);
    g.play(3, 3);  // one black stone: every empty point is black's
    // The stone is step 1 and the loop adds 118 passes, which stops at 119, one short of the
    // threshold of 120.
    for (int i = 1; i < 119; ++i) g.pass();
    {
        auto scope = g.client().enter();
        ASSERT_EQ(g.client().rooms()->CurrentRoom()->totalSteps, 119);
        g.game().OnGameOverClick();
        EXPECT_EQ(g.client().label("txt_info"), CountingRefusalText(120, online::Menu::isCn()));
        EXPECT_EQ(g.game().state, GameState::InGame);
        // The preview may be opened below the threshold, where ending the game was refused; it
        // leaves the game running.
        g.game().OnCalculate();
    }
    // The scores add up to the 361 points: white has no area and shows 3.75, and black has 361 -
    // 3.75 = 357.25.
    EXPECT_EQ(g.client().label("txt_blackScore"), "357.25");
    EXPECT_EQ(g.client().label("txt_whiteScore"), "3.75");
    // The point (10, 10) is empty but still has a piece object to carry the cross. Looking at tile
    // 6 shows that the marking is not limited to the tile played on.
    auto* cross = dynamic_cast<BWPiece*>(g.cell(6, 10, 10)->Piece());
    EXPECT_TRUE(cross->crossShown()) << "crosses show on every tile";
    {
        auto scope = g.client().enter();
        g.game().OnCloseCalculatePanel();
        EXPECT_FALSE(cross->crossShown());
        // This pass is step 120, so the same request that was refused above now ends the game.
        g.pass();
        g.game().OnGameOverClick();
    }
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_panel_over_score"), "黑子：357.25\n白子：3.75");
}

TEST(LoopGoGame, ResignationEndsOnlyOnOnesTurnAndReplayRestoresEveryTile) {
    LoopGoGame g;
    playAll(g, {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {5, 5, 0}, {0, 18, 0}, {6, 6, 0}, {18, 0, 0}});
    // Kept from before the resignation, to compare with the replayed board.
    std::string final = g.picture();
    {
        auto scope = g.client().enter();
        g.game().OnLoseClick();
    }
    EXPECT_EQ(g.game().state, GameState::Over);
    // Resignation counts nothing, so the score label stays empty.
    EXPECT_EQ(g.client().label("txt_panel_over_score"), "");
    // Seven moves and the resignation, which is recorded as a step of its own.
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 8);
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
        EXPECT_TRUE(g.model().currentMarks.empty());
        // The logical points are those of one tile, 19 * 19, not of all nine.
        EXPECT_EQ(g.game().LogicalPoints().size(), 361u);
        // A progress of 1 is the end of the record, so the full final position must come back,
        // captured stone removed.
        g.game().ReplayProgressUpdated(1);
    }
    g.expectTilesAgree();
    EXPECT_EQ(g.picture(), final);
    ASSERT_EQ(g.model().currentMarks.size(), 9u);
    // Marks are kept in tile order and stay on the last stone, (18, 0), although a resignation
    // followed it.
    EXPECT_EQ(g.model().currentMarks[8], g.cell(8, 18, 0));
    EXPECT_EQ(g.panel().txt_blackCounter->text, "4");
}

TEST(LoopGoGame, MovesRelayTheirMessagesInOrder) {
    LoopGoGame g("Loop_Go", testgame::makeRoom({1, 2}), false);
    ASSERT_EQ(g.game().state, GameState::InGame);
    std::size_t before = g.client().relayedNames().size();
    g.play(4, 4);
    std::vector<std::string> names = g.client().relayedNames();
    // Drops the messages sent while the game was set up, leaving those of this one move.
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before));
    // The vectors are compared in order, so a receiver gets the stones before the turn change and
    // the step record last.
    EXPECT_EQ(names, (std::vector<std::string>{"SetManyGridStateRPC", "UpdateStepInfoRPC",
                                               "NextPawnRpc", "CalCulateNum", "RecordStepRpc"}));
    // The turn has passed to the second seat, which is not local in this room, so this click must
    // do nothing.
    g.play(5, 5);
    EXPECT_EQ(g.cell(0, 5, 5)->State(), GridBWState::Null) << "off turn nothing happens";
}

TEST(LoopGoGame, ReceivedMessagesApplyToEveryTileAndBadOnesAreDropped) {
    LoopGoGame g("Loop_Go", testgame::makeRoom({1, 2}), false);
    auto type = online::ChessGameType::Loop_Go;
    // The three lists are read in parallel as x, y and state: (3, 4) gets state 1, white, and (2,
    // 4) gets state 0.
    g.client().receive(type, "SetManyGridStateRPC", R"({"0":[3,2],"1":[4,4],"2":[1,0]})");
    g.client().frames(1);
    g.expectTilesAgree();
    EXPECT_EQ(g.cell(0, 3, 4)->State(), GridBWState::White);
    EXPECT_EQ(g.model().currentMarks.size(), 9u);
    std::string before = g.picture();
    struct Bad {
        const char* name;
        const char* paras;
    };
    // Each entry breaks one rule: coordinate 19 or 25 on a board that ends at 18, a state of 5,
    // lists of unequal length, a string in place of a list, a negative coordinate, and a 7 where
    // the valid message below has 1.
    for (Bad b : {Bad{"SetManyGridStateRPC", R"({"0":[19],"1":[0],"2":[1]})"},
                  Bad{"SetManyGridStateRPC", R"({"0":[1],"1":[1],"2":[5]})"},
                  Bad{"SetManyGridStateRPC", R"({"0":[1,2],"1":[1],"2":[1,1]})"},
                  Bad{"SetManyGridStateRPC", R"({"0":"1","1":[1],"2":[1]})"},
                  Bad{"SetGridStateRPC", R"({"0":-1,"1":0,"2":1})"},
                  Bad{"UpdateStepInfoRPC", R"({"0":3,"1":4,"2":[25],"3":[0]})"},
                  Bad{"GameOverWithScoreRpc", R"({"0":7,"1":true,"2":1.5,"3":2})"}}) {
        // Cleared on every pass, or the line logged for an earlier entry of the same name would
        // satisfy the check.
        engine::Log::clear();
        g.client().receive(type, b.name, b.paras);
        g.client().frames(1);
        EXPECT_TRUE(engine::Log::contains(std::string("dropped ") + b.name)) << b.paras;
        EXPECT_EQ(g.picture(), before) << b.paras;
    }
    EXPECT_EQ(g.game().state, GameState::InGame);
    // The same message as the refused one but with (2, 4) in range, so the refusals above come
    // from the values and not from the message itself.
    g.client().receive(type, "UpdateStepInfoRPC", R"({"0":3,"1":4,"2":[2],"3":[4]})");
    g.client().receive(type, "GameOverWithScoreRpc", R"({"0":1,"1":true,"2":181.25,"3":179.75})");
    g.client().frames(1);
    ASSERT_TRUE(g.game().lastStepInfo);
    // A message carries coordinates without a tile, and the step is recorded on tile 0's cell.
    EXPECT_EQ(g.game().lastStepInfo->current.target, g.cell(0, 3, 4));
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_panel_over_score"), "黑子：181.25\n白子：179.75");
}

TEST(LoopGoGame, TheComputerSeatAnswersWithAStoneOnEveryTile) {
    LoopGoGame g("Loop_Go", testgame::makeRoom({1, online::RoomInfo::aiID}), false);
    g.play(0, 0);
    // The computer's answer comes over later frames, so the clock runs on before the turn is
    // checked.
    g.client().frames(200);
    EXPECT_EQ(g.game().currentPawnID, 0);
    g.expectTilesAgree();
    EXPECT_EQ(g.panel().txt_whiteCounter->text, "1");
    ASSERT_EQ(g.model().currentMarks.size(), 9u);
    // The marks have moved on from black's stone to the reply.
    EXPECT_EQ(g.model().currentMarks[0]->State(), GridBWState::White);
}

}  // namespace
}  // namespace games::go::loop_go
