// 3D Reversi: the legal points and the stones they turn, drawn as pictures (layers side by side,
// bottom first; each row one z, each column one x), then the game in its scene: a refused point,
// passing, the computer seat without a move, a whole single-mode game to its end, and replay.
#include <gtest/gtest.h>

#include <algorithm>

#include "../lattice_fixture.h"
#include "games/lattice/reversi3d/game_manager_3d_bw.h"

namespace games::lattice::reversi3d {
namespace {

using framework::GameState;
using framework::GridBWState;
using Game = testing::LatticeGame<GameManager3D_BW>;

// The expectation reports a picture that fails to parse, and the 1 x 1 lattice then lets the
// caller go on without reading an empty optional. ASSERT_TRUE can't serve here, because it returns
// without a value and so compiles only in void functions.
LatticeStones picture(const char* text) {
    std::string error;
    auto stones = LatticeStones::FromPicture(text, &error);
    EXPECT_TRUE(stones) << error;
    return stones ? *stones : LatticeStones(LatticeShape{1, 1});
}

// The lattice after black plays at p with every stone the rule turns.
std::string afterPlaying(LatticeStones stones, LatticeCoord p, GridBWState c) {
    // The lattice comes by value, so several placements can be tried from one caller's picture.
    // Each move pairs a legal point with the stones it turns; a point missing from the list gives
    // a text no picture can equal.
    ReversiMoves moves = FindAvaliableGrid(stones, c);
    auto move =
        std::find_if(moves.begin(), moves.end(), [&](const auto& m) { return m.first == p; });
    if (move == moves.end()) return "not legal";
    stones.set(p, c);
    for (LatticeCoord t : move->second) stones.set(t, c);
    return stones.Picture();
}

TEST(ReversiRules, APlacementTurnsRunsAlongAxesDiagonalsAndAcrossLayersAtOnce) {
    // Black plays (2, 0, 2) on the bottom layer: along -x (an axis), along (+1, 0, +1) (a face
    // diagonal) and up through the layers along (0, +1, 0) and (+1, +1, -1) (a space diagonal).
    LatticeStones stones = picture(R"(
        ..... ..... ....X
        ..... ...O. .....
        XO... ..O.. ..X..
        ...O. ..... .....
        ....X ..... .....)");
    // Each direction holds one white stone with a black one behind it: (1, 0, 2) before (0, 0, 2),
    // (3, 0, 3) before (4, 0, 4), (2, 1, 2) before (2, 2, 2), and (3, 1, 1) before (4, 2, 0). All
    // four turn with the single placement.
    EXPECT_EQ(afterPlaying(stones, {2, 0, 2}, GridBWState::Black),
              "..... ..... ....X\n"
              "..... ...X. .....\n"
              "XXX.. ..X.. ..X..\n"
              "...X. ..... .....\n"
              "....X ..... .....\n");
}

TEST(ReversiRules, AGapOrANeighbourOfTheSameColourClosesNothing) {
    // From (0, 0, 0): the run along +x has a gap, along +z it meets black at once.
    LatticeStones stones = picture(R"(
        .O.OX
        X....
        .....
        .....
        .....)");
    EXPECT_EQ(afterPlaying(stones, {0, 0, 0}, GridBWState::Black), "not legal");
    // This point is legal through +x, where (3, 0, 0) is closed by (4, 0, 0). Along -x the white
    // stone at (1, 0, 0) has an empty point behind it, so it stays white.
    EXPECT_EQ(afterPlaying(stones, {2, 0, 0}, GridBWState::Black),
              ".OXXX\nX....\n.....\n.....\n.....\n");
    EXPECT_TRUE(FindAvaliableGrid(stones, GridBWState::White).empty())
        << "behind black's stones lies the edge";
}

TEST(ReversiRules, EveryTurnedStoneIsListedOnceAndAllLegalPointsAreKeys) {
    LatticeStones stones = picture(R"(
        XXX
        XO.
        XX.)");
    // The empty points are (2, 0, 1) and (2, 0, 2). The first closes the white centre against (0,
    // 0, 1), the second against (0, 0, 0), so each lists that one stone. Comparing whole vectors
    // also catches a stone listed twice.
    ReversiMoves moves = FindAvaliableGrid(stones, GridBWState::Black);
    ASSERT_EQ(moves.size(), 2u);
    for (const auto& m : moves) {
        EXPECT_EQ(m.second, std::vector<LatticeCoord>{LatticeCoord(1, 0, 1)});
    }
}

TEST(ReversiGame, AnIllegalPointChangesNothingAndPassesAreAllowed) {
    Game g("BlackWhite_3D");
    ASSERT_EQ(g.model().layers.size(), 4u);
    EXPECT_EQ(g.game().black, 4);
    EXPECT_EQ(g.game().white, 4);
    std::string opening = g.picture();
    engine::Log::clear();
    g.play(0, 0, 0);
    EXPECT_EQ(g.picture(), opening);
    EXPECT_EQ(g.game().currentPawnID, 0);
    EXPECT_TRUE(engine::Log::contains("Not avaliable"));
    {
        auto scope = g.client().enter();
        ASSERT_FALSE(g.game().FindAvaliableGrid(GridBWState::Black).empty());
        g.game().OnGiveUp();
    }
    EXPECT_EQ(g.game().currentPawnID, 1) << "a player with legal moves may pass";
    EXPECT_EQ(g.picture(), opening);
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 1) << "a pass records no step";
}

TEST(ReversiGame, AMoveRelaysThePlacedStoneFirstAndTheTurnAfterTheEndTest) {
    Game g("BlackWhite_3D",
           testgame::makeRoom({1, 2}, {}, online::TimeLimitType::NoLimit,
                              online::ChessGameType::BlackWhite_3D),
           false);
    ReversiMoves moves;
    {
        auto scope = g.client().enter();
        moves = g.game().FindAvaliableGrid(GridBWState::Black);
    }
    ASSERT_FALSE(moves.empty());
    std::size_t before = g.client().relayedNames().size();
    g.play(moves[0].first);
    std::vector<std::string> names = g.client().relayedNames();
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(names, (std::vector<std::string>{"SetManyGridStateRPC", "CalCulateNum", "NextPawnRpc",
                                               "RecordStepRpc"}));
    EXPECT_EQ(g.model().currentMarks[0],
              g.point(moves[0].first.x, moves[0].first.y, moves[0].first.z));
    // Black opens with 4 stones and gains the placed one plus the turned ones, so a move that
    // turns one stone gives 6.
    EXPECT_EQ(g.game().black, 4 + 1 + static_cast<int>(moves[0].second.size()));
}

TEST(ReversiGame, AComputerWithoutAMovePassesByItself) {
    Game g("BlackWhite_3D",
           testgame::makeRoom({1, online::RoomInfo::aiID}, {}, online::TimeLimitType::NoLimit,
                              online::ChessGameType::BlackWhite_3D),
           false);
    {
        auto scope = g.client().enter();
        for (auto* p : g.game().LogicalPoints()) p->SetState(GridBWState::Null);
        g.point(0, 0, 0)->SetState(GridBWState::Black);
        g.point(1, 0, 0)->SetState(GridBWState::White);
        g.point(3, 0, 0)->SetState(GridBWState::White);
        // Setting points directly goes past the move path, whose messages include CalCulateNum, so
        // the counts are brought up to date by hand.
        g.game().CalCulateNum();
    }
    g.play(2, 0, 0);  // black takes (1,0,0); white has no stone that could close a run
    // The row x = 0 to 3 now reads XXXO. To close black's run white would need a point at x = -1,
    // outside the lattice, so seat 1 has no legal point.
    ASSERT_EQ(g.game().currentPawnID, 1);
    EXPECT_EQ(g.game().state, GameState::InGame) << "black can still move, by (4,0,0)";
    engine::Log::clear();
    g.client().frames(300);
    EXPECT_TRUE(engine::Log::contains("No avaliable,skip"));
    EXPECT_EQ(g.game().currentPawnID, 0);
}

TEST(ReversiGame, AWholeSingleModeGameEndsWhenNeitherColourCanMoveAndReplays) {
    Game g("BlackWhite_3D");
    int placements = 0;
    // The cap makes a game that never ends fail the state check below instead of looping for good.
    // Passes use up turns too.
    for (int turn = 0; turn < 400 && g.game().state == GameState::InGame; ++turn) {
        auto scope = g.client().enter();
        // One loop plays both seats, so it relies on GetMyState giving the colour to move in
        // single mode.
        ReversiMoves moves = g.game().FindAvaliableGrid(g.game().GetMyState());
        // Without a legal point the seat must pass, as back() on an empty list is undefined. The
        // pass isn't counted, because it records no step.
        if (moves.empty()) {
            g.game().OnGiveUp();
            continue;
        }
        g.game().TryClick(
            g.point(moves.back().first.x, moves.back().first.y, moves.back().first.z));
        ++placements;
    }
    ASSERT_EQ(g.game().state, GameState::Over);
    {
        auto scope = g.client().enter();
        EXPECT_TRUE(g.game().FindAvaliableGrid(GridBWState::Black).empty());
        EXPECT_TRUE(g.game().FindAvaliableGrid(GridBWState::White).empty());
    }
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), placements + 1)
        << "the final step is recorded after the end";
    EXPECT_EQ(g.client().label("txt_result"), g.game().black == g.game().white  ? "平局"
                                              : g.game().white > g.game().black ? "白方胜"
                                                                                : "黑方胜");
    std::string final = g.picture();
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
        g.game().ReplayProgressBarUpdated(1);
        EXPECT_EQ(g.picture(), final);
        // Going back to the start must restore the counts as well as the stones, hence 4 and 4
        // below rather than the final totals.
        g.game().ReplayProgressBarUpdated(0);
    }
    EXPECT_EQ(g.game().black, 4);
    EXPECT_EQ(g.game().white, 4);
}

}  // namespace
}  // namespace games::lattice::reversi3d
