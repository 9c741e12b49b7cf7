// The loop game in its scene: a single-mode game to a captured king, castling, capture in
// passing and promotion through the chooser on every copy, received board messages, and replay
// with its check warning.
#include <gtest/gtest.h>

#include "games/international_chess/model/international_chess_piece_base.h"
#include "loop_game_fixture.h"
#include "platform/testing/driver.h"
#include "platform/ui/widgets.h"

namespace games::international_chess::loop {
namespace {

using framework::GameState;
using testing::LoopGame;

// White's queen leaves through the gap of its king's pawn and takes the black king along the
// diagonal black opened.
const CellCoord kQueenRaid[][2] = {
    {{4, 9}, {4, 7}}, {{5, 4}, {5, 6}}, {{3, 10}, {7, 6}}, {{0, 2}, {0, 1}}, {{7, 6}, {4, 3}}};

// Each raid move is two taps, piece then target, given as the cell's own column and row. The first
// white move clears (4,9), so the queen can run (4,9), (5,8), (6,7) to (7,6); black's first move
// clears (5,4), so from there she reaches (4,3) through (6,5). Black's second move leaves the king
// attacked, and the game lets it stand.
TEST(LoopInternationalGame, SingleModeGameByTapsEndsOnTheCapturedKing) {
    LoopGame g;
    engine::testing::Driver driver(g.world());
    ASSERT_EQ(g.game().currentPawnID, 1) << "white, seat 1, moves first";
    for (const auto& m : kQueenRaid) {
        ASSERT_EQ(g.game().state, GameState::InGame);
        int mover = g.game().currentPawnID;
        ASSERT_TRUE(driver.tap({m[0].x, m[0].y}));
        ASSERT_TRUE(driver.tap({m[1].x, m[1].y}));
        g.expectCopiesAgree();
        // The marks are indexed by copy: one for the target cell on each of the three boards, so
        // entry 2 must be the cell of copy 2.
        ASSERT_EQ(g.model().currentMarks.size(), 3u);
        EXPECT_EQ(g.model().currentMarks[2], g.cell(2, m[1].x, m[1].y));
        // The last move of the raid ends the game, so the change of seat is checked just while
        // play goes on.
        if (g.game().state == GameState::InGame) {
            EXPECT_NE(g.game().currentPawnID, mover);
        }
    }
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_result"), "白方胜") << "the capturing seat is named";
    EXPECT_TRUE(g.game().allPawns[0].isDead);
    EXPECT_EQ(g.game().currentLoop, 5) << "the capturing move still passes the turn";
    // Five moves give six steps because the opening position is recorded as step 0. The replay
    // tests rely on the same count.
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 6) << "and is recorded";
    EXPECT_EQ(g.cell(1, 4, 3)->chessPiece()->type, InternationalChessPieceType::后);
}

// Castling here is an exchange of cells: the second click lands on an own piece, and the king and
// rook trade places although the pieces between them still stand in the opening position.
TEST(LoopInternationalGame, TheKingCastlesWithAnUnmovedRookOfItsHalf) {
    LoopGame g;
    g.click(4, 10);
    g.click(0, 10);
    g.expectCopiesAgree();
    EXPECT_EQ(g.cell(2, 0, 10)->chessPiece()->type, InternationalChessPieceType::王);
    EXPECT_EQ(g.cell(2, 4, 10)->chessPiece()->type, InternationalChessPieceType::车);
    // Both pieces count the exchange as a step. That matters later, since castling candidates must
    // be unmoved.
    EXPECT_EQ(g.cell(0, 0, 10)->chessPiece()->stepCount, 1);
    EXPECT_EQ(g.cell(0, 4, 10)->chessPiece()->stepCount, 1);
    EXPECT_TRUE(g.model().currentMarks.empty()) << "an exchange sets no mark";
    EXPECT_EQ(g.game().currentPawnID, 0);
}

// The knight goes out and back to give black two turns, in which its pawn walks from row 4 to row
// 6 and then row 7. White's double step from row 9 to row 7 then lands beside it.
TEST(LoopInternationalGame, APawnTakenInPassingLeavesEveryCopy) {
    LoopGame g;
    g.move({1, 10}, {2, 12});
    g.move({3, 4}, {3, 6});
    g.move({2, 12}, {1, 10});
    g.move({3, 6}, {3, 7});
    g.move({4, 9}, {4, 7});  // beside the black pawn
    // The target (4,8) is empty and the taken pawn stands on (4,7), so a second cell has to be
    // cleared on each copy besides the usual source and target.
    g.move({3, 7}, {4, 8});
    g.expectCopiesAgree();
    EXPECT_EQ(g.cell(1, 4, 7)->Piece(), nullptr);
    EXPECT_EQ(g.cell(1, 4, 8)->chessPiece()->seatName(), "黑方");
}

// Two black pieces are cleared from column 1 so that the white pawn can walk 9, 7, 6, 5, 4 and
// finally 3, black's back rank, without a capture. Black fills its turns with pawn steps, one of
// which crosses the end of the ring from row 0 to row 13.
TEST(LoopInternationalGame, APromotingPawnWaitsForTheChoiceBeforeTheTurnPasses) {
    LoopGame g;
    g.clearEverywhere(1, 4);
    g.clearEverywhere(1, 3);
    const CellCoord moves[][2] = {{{1, 9}, {1, 7}},  {{7, 2}, {7, 0}}, {{1, 7}, {1, 6}},
                                  {{7, 0}, {7, 13}}, {{1, 6}, {1, 5}}, {{7, 13}, {7, 12}},
                                  {{1, 5}, {1, 4}},  {{6, 2}, {6, 1}}};
    // The step onto row 13 is clicked on copy 1 while its piece was clicked on copy 0, so a move
    // may start on one copy and end on another.
    for (const auto& m : moves) g.move(m[0], m[1], m[1].y == 13 ? 1 : 0);
    int steps = g.game().progressRecorder.totalSteps();
    g.move({1, 4}, {1, 3});
    EXPECT_TRUE(g.panel().choosing());
    EXPECT_EQ(g.game().currentPawnID, 1) << "the turn waits for the choice";
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), steps + 1)
        << "the step is recorded before the choice";
    // This pawn step would be open to white, whose turn it still is, so its refusal comes from the
    // pending choice and not from the turn order.
    g.move({0, 9}, {0, 8});
    EXPECT_NE(g.cell(0, 0, 9)->Piece(), nullptr) << "no other move while choosing";
    std::vector<engine::Button*> buttons =
        g.panel().panel_bingChange->getComponentsInChildren<engine::Button>(true);
    ASSERT_EQ(buttons.size(), 4u);
    {
        auto scope = g.client().enter();
        // The third button stands for the knight, as the checks below show; raising its event
        // closes the chooser and lets the turn pass to black.
        buttons[2]->onClick.raise();
    }
    EXPECT_FALSE(g.panel().choosing());
    EXPECT_EQ(g.game().currentPawnID, 0);
    g.expectCopiesAgree();
    for (int copy = 0; copy < 3; ++copy) {
        InternationalChessPieceBase* knight = g.cell(copy, 1, 3)->chessPiece();
        ASSERT_NE(knight, nullptr);
        EXPECT_EQ(knight->type, InternationalChessPieceType::马);
        EXPECT_EQ(knight->seatName(), "白方");
        // The new piece starts with no steps and does not take over the five the pawn has made.
        EXPECT_EQ(knight->stepCount, 0);
        EXPECT_FLOAT_EQ(knight->newScale, 0.3f);
    }
}

// The valid messages come first and must reach all three copies. The bad ones follow, and each
// must leave the board as it is and write one log line.
TEST(LoopInternationalGame, ReceivedBoardMessagesApplyToEveryCopyAndBadOnesChangeNothing) {
    LoopGame g;
    auto scope = g.client().enter();
    // The arguments are the copy, the column and the row, so this selects (4,9) on copy 2. The
    // messages that change pieces carry no copy, because they apply to all of them.
    g.model().ProcessMessage("SelectChessRPC", online::NetworkParas::of(2, 4, 9));
    EXPECT_EQ(g.model().currentSelected, g.cell(2, 4, 9));
    g.model().ProcessMessage("SwapPiecePositionRPC", online::NetworkParas::of(4, 10, 7, 10));
    g.model().ProcessMessage("SwitchPieceRPC", online::NetworkParas::of(0, 9, 1));
    g.model().ProcessMessage("ClearChessRPC", online::NetworkParas::of(1, 9));
    for (int copy = 0; copy < 3; ++copy) {
        EXPECT_EQ(g.cell(copy, 7, 10)->chessPiece()->type, InternationalChessPieceType::王);
        EXPECT_EQ(g.cell(copy, 0, 9)->chessPiece()->type, InternationalChessPieceType::后);
        EXPECT_EQ(g.cell(copy, 1, 9)->Piece(), nullptr);
    }
    std::string before = g.picture(0);
    // Clearing the log here lets the final count cover the refused messages alone: six to the
    // model and one to the game make seven lines.
    engine::Log::clear();
    // Row 20 lies outside the ring's rows 0 to 13. The messages after it fail in other ways, such
    // as a swap of a cell with itself, column -1, and copy 3 where the copies are 0 to 2.
    g.model().ProcessMessage("MoveChessRPC", online::NetworkParas::of(4, 20, 4, 5));
    g.model().ProcessMessage("MoveChessRPC",
                             online::NetworkParas::of(2, 6, 2, 5));  // an empty cell
    g.model().ProcessMessage("SwitchPieceRPC", online::NetworkParas::of(2, 9, 6));
    g.model().ProcessMessage("SwapPiecePositionRPC", online::NetworkParas::of(4, 3, 4, 3));
    g.model().ProcessMessage("ClearChessRPC", online::NetworkParas::of(-1, 2));
    g.model().ProcessMessage("SelectChessRPC", online::NetworkParas::of(3, 1, 1));
    // This one goes to the game manager instead of the board model. It names seat 5, while the
    // game has the seats 0 and 1.
    g.game().ProcessMessage("SetWangDangerRpc",
                            online::NetworkParas::of(std::vector<int>{0}, std::vector<int>{5}));
    EXPECT_EQ(g.picture(0), before);
    EXPECT_EQ(engine::Log::lines().size(), 7u);
}

TEST(LoopInternationalGame, ReplayShowsEveryCopyWithTheCheckWarningOfTheStep) {
    LoopGame g;
    for (int i = 0; i < 3; ++i) g.move(kQueenRaid[i][0], kQueenRaid[i][1]);
    // The picture is taken right after the queen's move to (7,6) gives check. One more move
    // follows, so the replayed step is not simply the position the board already shows.
    std::string checked = g.picture(0);
    g.move(kQueenRaid[3][0], kQueenRaid[3][1]);
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
        // Four moves and the opening make steps 0 to 4, so 0.75 of the bar is step 3, the queen's
        // check.
        g.game().ReplayProgressBarUpdated(0.75f);
    }
    EXPECT_EQ(g.game().state, GameState::Replay);
    for (int copy = 0; copy < 3; ++copy) EXPECT_EQ(g.picture(copy), checked) << copy;
    EXPECT_EQ(g.model().currentMarks.at(1), g.cell(1, 7, 6));
    // After white's move at step 3 it is black's turn, so replay restores the seat to move along
    // with the board.
    EXPECT_EQ(g.game().currentPawnID, 0);
    EXPECT_EQ(g.panel().txt_wangDanger->text, "黑方被白方将军\n");
    EXPECT_FLOAT_EQ(g.cell(2, 7, 6)->chessPiece()->newScale, 0.3f);
    EXPECT_EQ(g.cell(0, 4, 7)->chessPiece()->stepCount, 1) << "the saved step counts come back";
}

// Steps run from 0 to 5 here: a bar at 1 shows step 5, the king's capture, and 0.8 shows step 4.
// Going back must empty the list again, so it has to be rebuilt for the shown step and not added
// to.
TEST(LoopInternationalGame, ReplayListsTheEliminationsOfTheShownStepOnly) {
    LoopGame g;
    for (const auto& m : kQueenRaid) g.move(m[0], m[1]);
    ASSERT_EQ(g.game().state, GameState::Over);
    auto show = [&](float p) {
        auto scope = g.client().enter();
        g.game().ReplayProgressBarUpdated(p);
        return g.panel().txt_diedPawn->text;
    };
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
    }
    // Black is already dead in the finished game, yet replay starts at step 0 and must not carry
    // that over.
    EXPECT_EQ(g.panel().txt_diedPawn->text, "") << "the opening";
    EXPECT_EQ(show(1), "黑方已被消灭\n") << "the capture of the king";
    EXPECT_EQ(show(0.8f), "") << "the step before it";
}

}  // namespace
}  // namespace games::international_chess::loop
