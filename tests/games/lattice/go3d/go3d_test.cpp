// 3D Go in its scene: capture through the six face neighbours at a corner and across layers,
// suicide refused although edge and corner neighbours are empty, ko, the small board's two
// layers, a whole small-board single-mode game ended by counting at the threshold, resignation
// through the framework's losing-seat form, replay, received ko messages, the computer seat.
#include <gtest/gtest.h>

#include "../lattice_fixture.h"
#include "games/go/stones/go_counting.h"
#include "games/lattice/go3d/game_manager_3d_go.h"
#include "online/menu.h"

namespace games::lattice::go3d {
namespace {

using framework::GameState;
using framework::GridBWState;
using Game = testing::LatticeGame<GameManager3D_Go>;

// A room without a time limit; the number of players decides the seats and isMini selects the
// small two-layer board.
online::RoomInfo goRoom(std::vector<std::uint64_t> players, bool isMini = false) {
    return testgame::makeRoom(std::move(players), {}, online::TimeLimitType::NoLimit,
                              online::ChessGameType::Go_3D, isMini);
}

// Plays in list order with colours alternating from black, so even positions in a list, counted
// from 0, are black's on a fresh board.
void playAll(Game& g, std::initializer_list<LatticeCoord> moves) {
    for (LatticeCoord c : moves) g.play(c);
}

// At a corner three of the six faces lie outside the lattice, so three black stones suffice.
// White's (6,6,6) merely uses up a turn.
TEST(Go3DGame, ACornerStoneFallsToThreeFaceNeighboursAcrossLayers) {
    Game g("Go_3D");
    ASSERT_EQ(g.model().layers.size(), 7u);
    // White at the corner (0,0,0); black takes its liberties (1,0,0), (0,0,1) and, one layer up,
    // (0,1,0).
    playAll(g, {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {6, 6, 6}, {0, 1, 0}});
    EXPECT_EQ(g.at(0, 0, 0), GridBWState::Null);
    // White placed two stones and lost one. The step's other changes hold that one removal, which
    // the replay and ko logic can draw on, while the mark goes to the stone just played.
    EXPECT_EQ(g.panel().txt_whiteCounter->text, "1");
    ASSERT_TRUE(g.game().lastStepInfo);
    EXPECT_EQ(g.game().lastStepInfo->otherChanges.size(), 1u);
    EXPECT_EQ(g.model().currentMarks[0], g.point(0, 1, 0));
    EXPECT_EQ(g.game().currentPawnID, 1);
}

TEST(Go3DGame, APointSurroundedOnItsSixFacesIsSuicideUnlessItCaptures) {
    // Eleven moves give black six stones and white five, so white is to move. The twenty edge and
    // corner neighbours of (3,3,3) are empty but do not count as liberties.
    Game g("Go_3D");
    // Black on the six faces of (3,3,3), white elsewhere; white's stone there has no liberty.
    playAll(g, {{3, 4, 3},
                {0, 0, 0},
                {3, 2, 3},
                {0, 0, 6},
                {2, 3, 3},
                {0, 6, 0},
                {4, 3, 3},
                {6, 0, 0},
                {3, 3, 4},
                {6, 6, 0},
                {3, 3, 2}});
    std::string before = g.picture();
    g.play(3, 3, 3);
    EXPECT_EQ(g.picture(), before) << "refused silently";
    // A refused move must not use up the turn, so white, seat 1, is still to play.
    EXPECT_EQ(g.game().currentPawnID, 1);
}

// White's last stone at (1,0,0) has black on its four faces inside the lattice and would have no
// liberty, but it captures (2,0,0), whose other three faces are white. Black's immediate retake
// would take (1,0,0) and bring back the position before it.
TEST(Go3DGame, AKoRetakeIsRefusedUntilAnotherStoneIsPlayed) {
    Game g("Go_3D");
    // A ko on the bottom layer's edge z = 0, black's (1,1,0) and white's (2,1,0) closing it above.
    playAll(g, {{1, 0, 1},
                {2, 0, 1},
                {0, 0, 0},
                {3, 0, 0},
                {2, 0, 0},
                {2, 1, 0},
                {1, 1, 0},
                {6, 6, 6},
                {5, 5, 5},
                {1, 0, 0}});
    ASSERT_EQ(g.at(2, 0, 0), GridBWState::Null) << "white took the ko";
    std::string taken = g.picture();
    g.play(2, 0, 0);
    EXPECT_EQ(g.picture(), taken);
    // Black keeps the turn after the refusal, which is what lets the next list begin with black's
    // (4,4,4).
    EXPECT_EQ(g.game().currentPawnID, 0);
    // One stone by each side changes the position, so the same retake no longer repeats an earlier
    // one.
    playAll(g, {{4, 4, 4}, {4, 5, 4}, {2, 0, 0}});
    EXPECT_EQ(g.at(2, 0, 0), GridBWState::Black);
    EXPECT_EQ(g.at(1, 0, 0), GridBWState::Null) << "the retake is allowed after other stones";
}

// Two layers of 7 x 7 give 98 points, and the highest layer index is 1, which shows both. The
// layer button therefore cycles between 0 and 1.
TEST(Go3DGame, ASmallBoardGameHasTwoLayersAndEndsByCountingAtForty) {
    Game g("Go_3D", goRoom({1}, true), true);
    ASSERT_EQ(g.model().layers.size(), 2u);
    EXPECT_EQ(g.game().LogicalPoints().size(), 98u);
    EXPECT_EQ(g.game().highlightLayer, 1);
    {
        auto scope = g.client().enter();
        g.game().OnLayerChanged(+1);
        EXPECT_EQ(g.game().highlightLayer, 0);
        g.game().OnLayerChanged(+1);
        EXPECT_EQ(g.game().highlightLayer, 1);
        EXPECT_EQ(g.model().GetDirectNeighbors(g.point(3, 0, 3)).front(), g.point(3, 1, 3));
    }
    g.play(3, 0, 3);
    // One stone and 38 passes make 39 steps, one short of the threshold. The long run of passes
    // does not end the game by itself.
    for (int i = 1; i < 39; ++i) {
        auto scope = g.client().enter();
        g.game().OnGiveUp();
    }
    {
        auto scope = g.client().enter();
        ASSERT_EQ(g.client().rooms()->CurrentRoom()->totalSteps, 39);
        g.game().OnGameOverClick();
        EXPECT_EQ(g.client().label("txt_info"), go::CountingRefusalText(40, online::Menu::isCn()));
        EXPECT_EQ(g.game().state, GameState::InGame);
        // The score can be displayed before counting may end the game. Black's single stone owns
        // the 98 points, and 3.75 of them go to white: 98 - 3.75 = 94.25.
        g.game().OnCalculate();
        EXPECT_EQ(g.client().label("txt_blackScore"), "94.25");
        // This pass is step 40, so the same request that was refused above now ends the game.
        g.game().OnGiveUp();
        g.game().OnGameOverClick();
    }
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_panel_over_score"), "黑子：94.25\n白子：3.75");
}

TEST(Go3DGame, ResignationUsesTheLosingSeatFormAndReplayRestoresTheLattice) {
    Game g("Go_3D", goRoom({1, 2}), false);
    g.play(2, 2, 2);
    std::string final = g.picture();
    // Counted after the stone was played, so the check below sees what the resignation relays: one
    // message, and nothing from the ignored click.
    std::size_t before = g.client().relayedNames().size();
    {
        auto scope = g.client().enter();
        g.game().OnLoseClick();
        EXPECT_EQ(g.game().state, GameState::InGame) << "not on the other player's turn";
        // The other client's message hands the turn back to this seat; it takes effect in the
        // frame run afterwards.
        g.client().receive(online::ChessGameType::Go_3D, "NextPawnRpc", "{}");
    }
    g.client().frames(1);
    {
        auto scope = g.client().enter();
        g.game().OnLoseClick();
    }
    std::vector<std::string> names = g.client().relayedNames();
    EXPECT_EQ(names.back(), "GameOverRpc");
    EXPECT_EQ(names.size(), before + 1);
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_result"), "您失败了");
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
        // One stone was recorded, so progress 1 reaches the final position, and the mark has to
        // return with it.
        g.game().ReplayProgressBarUpdated(1);
    }
    EXPECT_EQ(g.picture(), final);
    EXPECT_EQ(g.model().currentMarks[0], g.point(2, 2, 2));
}

TEST(Go3DGame, AMoveRelaysItsMessagesAndReceivedKoMemoryIsChecked) {
    Game g("Go_3D", goRoom({1, 2}), false);
    std::size_t before = g.client().relayedNames().size();
    g.play(4, 4, 4);
    std::vector<std::string> names = g.client().relayedNames();
    // Drops the names relayed while the game was being set up, leaving those of this one move in
    // sending order: the stones go out before the step information, and both before the turn
    // changes.
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(names, (std::vector<std::string>{"SetManyGridStateRPC", "UpdateStepInfoRPC",
                                               "NextPawnRpc", "CalCulateNum", "RecordStepRpc"}));
    const auto type = online::ChessGameType::Go_3D;
    engine::Log::clear();
    // Keys 0 to 2 are the played point and 3 to 5 are parallel lists for the removed stones. The
    // first message has y = 7 for the played point, the second z = 9 for a removed one; either is
    // enough to drop the message.
    g.client().receive(type, "UpdateStepInfoRPC", R"({"0":3,"1":7,"2":3,"3":[],"4":[],"5":[]})");
    g.client().receive(type, "UpdateStepInfoRPC", R"({"0":3,"1":3,"2":3,"3":[0],"4":[0],"5":[9]})");
    g.client().frames(1);
    EXPECT_EQ(g.game().lastStepInfo->current.target, g.point(4, 4, 4)) << "both were dropped";
    EXPECT_TRUE(engine::Log::contains("dropped UpdateStepInfoRPC"));
    g.client().receive(type, "UpdateStepInfoRPC", R"({"0":3,"1":3,"2":3,"3":[1],"4":[2],"5":[3]})");
    // The two scores add up to 343, the number of points in the full lattice.
    g.client().receive(type, "GameOverWithScoreRpc", R"({"0":1,"1":true,"2":200.25,"3":142.75})");
    g.client().frames(1);
    EXPECT_EQ(g.game().lastStepInfo->current.target, g.point(3, 3, 3));
    EXPECT_EQ(g.game().lastStepInfo->otherChanges[0].target, g.point(1, 2, 3));
    EXPECT_EQ(g.game().state, GameState::Over);
}

TEST(Go3DGame, TheComputerSeatAnswersWithALegalStone) {
    Game g("Go_3D", goRoom({1, online::RoomInfo::aiID}), false);
    g.play(0, 0, 0);
    // The computer's reply comes during later frames, not inside the play call, so enough of them
    // must run before the checks.
    g.client().frames(200);
    EXPECT_EQ(g.game().currentPawnID, 0);
    EXPECT_EQ(g.panel().txt_whiteCounter->text, "1");
    ASSERT_EQ(g.model().currentMarks.size(), 1u);
    // The test fixes the colour of the reply but not its place, so the computer's choice of point
    // may change without breaking it.
    EXPECT_EQ(g.model().currentMarks[0]->State(), GridBWState::White);
}

}  // namespace
}  // namespace games::lattice::go3d
