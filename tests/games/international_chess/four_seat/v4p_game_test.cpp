// The four-seat game in its scene: moves across the boards by clicks, castling and promotion,
// elimination and the end for one, two and four players, take-over turns, board messages received
// from another client, replay, the view controls, and a whole game of computer moves to its end.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/model_movement.h"
#include "games/international_chess/four_seat/seat_names.h"
#include "games/international_chess/four_seat/v4p_international_chess_game_ui.h"
#include "online/room_info.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"
#include "platform/testing/driver.h"
#include "platform/ui/widgets.h"
#include "support/shown_points.h"
#include "v4p_game_fixture.h"

namespace games::international_chess::four_seat::testing {
namespace {

using framework::GameState;

// The tests build a fresh `V4PGame` each, mostly replace the opening by a drawn position, act
// through clicks, messages or direct calls, and then read the board, turn, labels and state.
// `setUp` changes pieces only: whose turn it is and which seats are out stay as they were. Tests
// that need another turn or an eliminated seat therefore set that separately, by a message,
// `NextPawn` or the fields.
TEST(V4PGame, TheOpeningStandsOnBothBoardsAndSeatZeroMovesFirst) {
    V4PGame g;
    EXPECT_EQ(g.picture(), formatCrossedPicture(CrossedBoards::opening(kSeatNames)));
    EXPECT_EQ(g.game().state, GameState::InGame);
    EXPECT_EQ(g.game().currentPawnID, 0);
    EXPECT_TRUE(g.game().isRotationMode);
    EXPECT_EQ(g.cell(1, 0, 6)->chessPiece()->transform().localEulerAngles().y, 180.0f)
        << "pieces of an upper half face down their board";
}

TEST(V4PGame, AClickedMoveCrossesOntoTheOtherBoardAndTheTurnsGoRound) {
    V4PGame g;
    g.setUp(R"(board 0
        7  .  .  .  .  2k .  .  .
        2  .  .  .  0r* .  .  .  .
        0  .  .  .  .  0k .  .  .
        board 1
        7  .  .  .  .  1k .  .  .
        0  .  .  .  .  3k .  .  .)");
    g.click(0, 3, 2);
    EXPECT_EQ(g.model().currentSelected, g.cell(0, 3, 2));
    // The 22 are 7 cells along row 2, 7 along column 3 of board 0, and the 8 cells of column 3 on
    // board 1, which the rook reaches over the crossing.
    EXPECT_EQ(g.model().highLights.size(), 23u) << "22 cells of the list and the piece's own";
    g.click(1, 3, 6);
    EXPECT_EQ(g.cell(1, 3, 6)->chessPiece()->type, InternationalChessPieceType::车);
    EXPECT_EQ(g.cell(1, 3, 6)->chessPiece()->transform().localEulerAngles().y, 0.0f)
        << "a piece in another seat's half faces opposite to that half's own pieces";
    EXPECT_EQ(g.model().currentSelected, nullptr);
    EXPECT_TRUE(g.model().highLights.empty());
    EXPECT_EQ(g.model().currentMarks.at(0), g.cell(1, 3, 6));
    EXPECT_EQ(g.game().currentPawnID, 1);
    // One move has been made, yet two steps are counted, so the starting position takes up a step
    // of its own.
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 2);
}

// Both boards with the four kings at home and one rook of `seat` on board `board`, cell (3, row).
std::string kingsAndARook(int seat, int board, int row) {
    auto line = [](int y, const std::string& cells) {
        return std::to_string(y) + " " + cells + "\n";
    };
    // Three empty cells come before the rook, which puts it in column 3, beside the kings' column
    // 4.
    const std::string rook = ".  .  .  " + std::to_string(seat) + "r .  .  .  .";
    std::string out;
    for (int b : {0, 1}) {
        out += "board " + std::to_string(b) + "\n";
        out += line(7, std::string(".  .  .  .  ") + (b == 0 ? "2" : "1") + "k .  .  .");
        // The rook's row is written between rows 7 and 0, so `row` must lie in 1 to 6. With 0 or 7
        // the board would list the same row twice.
        if (b == board) out += line(row, rook);
        out += line(0, std::string(".  .  .  .  ") + (b == 0 ? "0" : "3") + "k .  .  .");
    }
    return out;
}

// From each seat's own default view of the crossed boards, a rook of that seat is taken and
// moved by taps at the cells where it stands in every half of both boards, the halves hidden
// behind the upright board or under the lying one included.
TEST(V4PGame, EverySeatReachesItsPiecesInEveryHalfFromItsDefaultView) {
    V4PGame g;
    // The scene opens in rotation mode, and the taps below are meant to choose and move pieces, so
    // move mode is set first.
    g.game().isRotationMode = false;
    engine::testing::Driver driver(g.world());
    int taps = 0, missed = 0;
    for (int seat = 0; seat < 4; ++seat) {
        g.game().modelMovement->SetCamEuler(g.game().pawnInitAngles[static_cast<std::size_t>(seat)],
                                            false);
        for (int board : {0, 1}) {
            // Rows 2 and 3 lie in the lower half of a board, 4 and 5 in the upper, so both sides
            // of the crossing are covered twice. With 4 seats and 2 boards this makes 32
            // positions.
            for (int row : {2, 3, 4, 5}) {
                g.setUp(kingsAndARook(seat, board, row).c_str());
                // The move of the previous round has passed the turn on, so both the seat to move
                // and the local seat are set again for each position.
                g.game().currentPawnID = g.game().myPawnID = seat;
                ++taps;
                ASSERT_TRUE(driver.tap({board, 3, row}));
                // The selection is read before the second tap, because a completed move clears it.
                bool chosen = g.model().currentSelected == g.cell(board, 3, row);
                // One step sideways to column 2 is a legal rook move for any seat and in any row
                // used here, so a miss points to the tap and not to the rules.
                ASSERT_TRUE(driver.tap({board, 2, row}));
                InternationalChessPieceBase* moved = g.cell(board, 2, row)->chessPiece();
                if (!chosen || !moved || moved->seatName() != kSeatNames[seat]) {
                    // A miss is counted and the loop goes on, so one run names each cell that
                    // could not be played. `taps` counts positions, not single taps: there are two
                    // taps to a position.
                    ++missed;
                    ADD_FAILURE() << "seat " << seat << " at " << board << "," << row;
                }
            }
        }
    }
    EXPECT_EQ(missed, 0) << missed << " of " << taps << " pieces could not be moved by taps";
}

// In the flat view every cell of both boards shows on screen clear of the panel's controls, at
// every window size, also when the window changes size in that view.
TEST(V4PGame, EveryCellOfTheFlatViewShowsClearOfThePanelAtEveryWindowSize) {
    const engine::Screen sizes[] = {
        {1280, 720}, {1024, 768}, {800, 600}, {1280, 1024}, {720, 1280}};
    for (engine::Screen size : sizes) {
        V4PGame g;
        engine::testing::Driver driver(g.world());
        ASSERT_TRUE(driver.click("btn_3d"));
        // The size changes after the flat view is already on, so the view has to fit itself to the
        // new window. The two frames let that happen before the points are measured.
        g.world().screen() = size;
        g.client().frames(2);
        EXPECT_EQ(testgame::UnreachablePoints(g.world()), 0)
            << "of 128 cells at " << size.width << "x" << size.height;
    }
}

// Seat 0 takes the three other kings in turn while the seats still in play make filler moves. The
// pawn of seat 1 at (7, 6) is there to show that a whole seat is cleared, and the pawn of seat 3
// gives that seat harmless moves.
TEST(V4PGame, AKingCapturedInSingleModeRemovesItsSeatAndTheThirdEndsTheGame) {
    V4PGame g;
    g.setUp(R"(board 0
        7  .  .  .  .  2k .  .  .
        2  .  .  .  0r* 0r* .  .  .
        0  .  .  .  .  0k .  .  .
        board 1
        7  .  .  .  .  1k .  .  .
        6  .  .  .  .  .  .  .  1p
        1  3p .  .  .  .  .  .  .
        0  .  .  .  .  3k .  .  .)");
    g.move({0, {4, 2}}, {1, {4, 7}});  // over the crossing onto seat 1's king
    EXPECT_TRUE(g.game().allPawns[1].isDead);
    EXPECT_EQ(g.cell(1, 7, 6)->Piece(), nullptr) << "every piece of the eliminated seat is removed";
    EXPECT_EQ(g.game().currentPawnID, 2) << "the eliminated seat's turn is skipped";
    // Seat 2's only piece is its king, so it has to move; stepping to column 3 puts it in line
    // with the second rook at (3, 2).
    g.move({0, {4, 7}}, {0, {3, 7}});
    g.move({1, {0, 1}}, {1, {0, 2}});
    g.move({0, {3, 2}}, {0, {3, 7}});  // seat 2's king
    EXPECT_EQ(g.game().state, GameState::InGame);
    EXPECT_EQ(g.game().currentPawnID, 3);
    g.move({1, {0, 2}}, {1, {0, 3}});
    g.move({1, {4, 7}}, {1, {4, 0}});  // seat 3's king: one seat is left
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_result"), kSeatNames[0] + "胜");
    EXPECT_EQ(g.game().pawnDeadOrders, (std::vector<int>{1, 2, 3}));
    // Seats 1, 2 and 3 are out, so passing on from seat 0 skips all three and comes back to 0.
    EXPECT_EQ(g.game().currentPawnID, 0) << "the turn passes also after the end";
}

// Client 1 holds seats 0 and 2, the other player 1 and 3. Unlike in single mode, a lost king does
// not clear the seat: its pieces and turns remain, and the game is decided when both seats of one
// player are out.
TEST(V4PGame, TwoPlayersTakeOverAnEliminatedSeatAndLoseWithBoth) {
    online::RoomInfo room =
        testgame::makeRoom({1, 2}, {}, online::TimeLimitType::NoLimit,
                           online::ChessGameType::Vertical_4P_InternationalChess);
    V4PGame g(room, 1);
    ASSERT_EQ(g.game().state, GameState::InGame);
    EXPECT_EQ(g.game().allPawns[2].playerID, g.game().allPawns[0].playerID)
        << "seats 0 and 2 belong to room slot 0";
    EXPECT_TRUE(g.game().IsGroup(0, 2));
    g.setUp(R"(board 0
        7  .  .  .  .  2k .  .  .
        2  .  .  .  .  0r* .  .  .
        0  .  .  .  .  0k .  .  .
        board 1
        7  .  .  .  .  1k .  .  1p
        0  .  .  .  .  3k .  .  .)");
    g.move({0, {4, 2}}, {1, {4, 7}});
    EXPECT_TRUE(g.game().allPawns[1].isDead);
    EXPECT_TRUE(g.game().allPawns[1].takeOver);
    EXPECT_NE(g.cell(1, 7, 7)->Piece(), nullptr) << "a taken-over seat keeps its pieces";
    EXPECT_EQ(g.game().currentPawnID, 1) << "and its turns still come";
    EXPECT_EQ(g.game().state, GameState::InGame);
    {
        auto scope = g.client().enter();
        g.game().ProcessMessage("NextPawnRpc", online::NetworkParas::of(2));
        g.game().ProcessMessage("PawnDeadRpc", online::NetworkParas::of(3));
        g.game().ProcessMessage("PawnDeadRpc", online::NetworkParas::of(3));  // a repeat is dropped
    }
    // Seat 1 went out by the capture and seat 3 by the message. Without dropping the repeat, seat
    // 3 would stand here twice.
    EXPECT_EQ(g.game().pawnDeadOrders, (std::vector<int>{1, 3}));
    {
        auto scope = g.client().enter();
        EXPECT_EQ(g.game().CheckWinner(), g.game().myPawnID)
            << "both seats of the other player are out: the local player wins";
        EXPECT_EQ(g.game().allPawns[static_cast<std::size_t>(g.game().myPawnID)].playerID, 1u);
    }
    EXPECT_EQ(g.game().state, GameState::Over);
}

TEST(V4PGame, TwoPlayersLoseAtOnceWhenTheyTakeTheirOwnAllysLastKing) {
    online::RoomInfo room =
        testgame::makeRoom({1, 2}, {}, online::TimeLimitType::NoLimit,
                           online::ChessGameType::Vertical_4P_InternationalChess);
    V4PGame g(room, 1);
    // Seat 0 has lost its king and is taken over; its rook takes the king of seat 2, the
    // other seat of the same player.
    g.setUp(R"(board 0
        7  .  .  .  .  2k .  .  .
        2  .  .  .  .  0r* .  .  .
        board 1
        7  .  .  .  .  1k .  .  .
        0  .  .  .  .  3k .  .  .)");
    {
        // The missing king in the picture does not make seat 0 count as out, so the elimination is
        // delivered as a message before the move.
        auto scope = g.client().enter();
        g.game().ProcessMessage("PawnDeadRpc", online::NetworkParas::of(0));
    }
    // Seat 0 is out but taken over, so it keeps the turn and can still make the deciding move.
    ASSERT_EQ(g.game().currentPawnID, 0);
    // With seat 0 already out, taking the king of seat 2 brings the local player's own losses to
    // two, which is the losing case even though it was the local player's move.
    g.move({0, {4, 2}}, {0, {4, 7}});
    EXPECT_TRUE(g.game().allPawns[2].isDead);
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_result"), "您失败了");
    std::vector<std::string> sent = g.client().relayedNames();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "GameOverRpc"), sent.end())
        << "the loss reaches the other player, who wins";
}

TEST(V4PGame, APawnThatTakesTheDecidingKingOnItsPromotionRowEndsTheGameWithoutAChoice) {
    online::RoomInfo room =
        testgame::makeRoom({1, 2}, {}, online::TimeLimitType::NoLimit,
                           online::ChessGameType::Vertical_4P_InternationalChess);
    V4PGame mover(room, 1), other(room, 2);
    other.client().receiveFrom(mover.client());  // the seat owners and the start
    // Seat 1 of the other player is out already; seat 0's pawn takes seat 3's king on seat 3's
    // home row.
    const char* position = R"(board 0
        7  .  .  .  .  2k .  .  .
        0  .  .  .  .  0k .  .  .
        board 1
        7  .  .  .  .  .  .  .  1r*
        1  .  .  0p+x .  .  .  .  .
        0  .  .  .  3k .  .  .  .)";
    for (V4PGame* g : {&mover, &other}) {
        // `setUp` and the direct message act on one client only. Both clients need the same
        // position and the same eliminated seat before the move, or the relayed messages would
        // meet a different board.
        g->setUp(position);
        auto scope = g->client().enter();
        g->game().ProcessMessage("PawnDeadRpc", online::NetworkParas::of(1));
    }
    // The diagonal step does two things at once: it takes the second of the other player's kings
    // and reaches the row where a pawn promotes. The end has to be decided before the chooser
    // opens.
    mover.move({1, {2, 1}}, {1, {3, 0}});
    EXPECT_EQ(mover.game().state, GameState::Over);
    EXPECT_EQ(mover.client().label("txt_result"), "您胜利了！");
    EXPECT_FALSE(mover.game().ChessUI()->choosing()) << "a move that ends the game needs no choice";
    // The piece is still a pawn (兵), so no default promotion was applied either.
    EXPECT_EQ(mover.cell(1, 3, 0)->chessPiece()->type, InternationalChessPieceType::兵);
    other.client().receiveFrom(mover.client());
    EXPECT_EQ(other.game().state, GameState::Over);
    EXPECT_EQ(other.picture(), mover.picture()) << "both players see the same final board";
}

// The first half castles, the second promotes. Castling is made by choosing the king and then
// clicking its own rook; the two swap cells, so the king lands on (0, 0) and the rook on (4, 0).
TEST(V4PGame, CastlingExchangesKingAndRookAndPromotionWaitsForTheChoice) {
    V4PGame g;
    g.setUp(R"(board 0
        6  .  .  .  .  .  .  .  .
        0  0r .  .  .  0k .  .  .
        board 1
        7  .  .  .  .  1k .  .  .
        3  .  .  .  .  .  .  .  .
        1  .  .  0p+x .  .  .  .  .
        0  .  .  .  .  3k .  .  .)");
    g.click(0, 4, 0);
    g.click(0, 0, 0);
    EXPECT_EQ(g.cell(0, 0, 0)->chessPiece()->type, InternationalChessPieceType::王);
    EXPECT_EQ(g.cell(0, 4, 0)->chessPiece()->type, InternationalChessPieceType::车);
    EXPECT_EQ(g.game().currentPawnID, 1);
    {
        auto scope = g.client().enter();
        // Three calls lead from seat 1 over 2 and 3 to 0. Seat 2 has no piece in this picture and
        // is still not skipped, since a seat counts as out by its recorded state and not by what
        // stands on the board.
        g.game().NextPawn();
        g.game().NextPawn();
        g.game().NextPawn();
    }
    ASSERT_EQ(g.game().currentPawnID, 0);
    g.move({1, {2, 1}}, {1, {2, 0}});  // onto seat 3's home row
    EXPECT_EQ(g.game().currentPawnID, 0) << "the turn waits for the chooser";
    EXPECT_TRUE(g.game().ChessUI()->choosing());
    ASSERT_TRUE(engine::testing::Driver(g.world()).click("btn_bing1"));
    // The button pressed above stands for the rook (车). Only after this choice does the turn pass
    // to seat 1.
    EXPECT_EQ(g.cell(1, 2, 0)->chessPiece()->type, InternationalChessPieceType::车);
    EXPECT_EQ(g.cell(1, 2, 0)->chessPiece()->seatName(), kSeatNames[0]);
    EXPECT_EQ(g.game().currentPawnID, 1);
}

// The pawn promotes on (2, 0) and seat 3's king stands on (6, 0) with empty cells between. A pawn
// there gives no check, a rook does, so a warning worked out only when the pawn moved would stay
// empty.
TEST(V4PGame, TheCheckWarningIsWorkedOutAgainAfterThePromotionChoice) {
    V4PGame g;
    g.setUp(R"(board 0
        7  .  .  .  .  2k .  .  .
        0  .  .  .  .  0k .  .  .
        board 1
        7  .  .  .  .  1k .  .  .
        1  .  .  0p+x .  .  .  .  .
        0  .  .  .  .  .  .  3k .)");
    g.move({1, {2, 1}}, {1, {2, 0}});
    ASSERT_TRUE(g.game().ChessUI()->choosing());
    EXPECT_EQ(g.client().label("txt_wangDanger"), "") << "the pawn attacks no king";
    ASSERT_TRUE(engine::testing::Driver(g.world()).click("btn_bing1"));  // a rook
    EXPECT_EQ(g.client().label("txt_wangDanger"), kSeatNames[3] + "被" + kSeatNames[0] + "将军\n")
        << "the promoted rook's check is named at once";
}

TEST(V4PGame, ReceivedBoardMessagesApplyAndBadOnesAreDroppedWithALogLine) {
    V4PGame g;
    // The client's scope is held for the whole test, which is why the board is read through
    // `snapshot()` below and not through `picture()`, which enters the scope itself.
    auto scope = g.client().enter();
    g.model().ProcessMessage("SelectChessRPC", online::NetworkParas::of(1, 0, 1));
    EXPECT_EQ(g.model().currentSelected, g.cell(1, 0, 1));
    // Board -1 is a valid value for a selection and clears it. For `ClearChessRPC` the same -1 is
    // among the bad messages further down.
    g.model().ProcessMessage("SelectChessRPC", online::NetworkParas::of(-1, 0, 0));
    EXPECT_EQ(g.model().currentSelected, nullptr);
    g.model().ProcessMessage("MoveChessRPC",
                             online::NetworkParas::of(0, 3, 0, 1, 3, 6));  // a queen takes a pawn
    EXPECT_EQ(g.cell(1, 3, 6)->chessPiece()->type, InternationalChessPieceType::后);
    EXPECT_EQ(g.cell(1, 3, 6)->chessPiece()->seatName(), kSeatNames[0]);
    EXPECT_EQ(g.model().currentMarks.at(0), g.cell(1, 3, 6));
    // The last argument is the new kind: 5 gives a knight (马), while 6 is refused below as no
    // kind.
    g.model().ProcessMessage("SwitchPieceRPC", online::NetworkParas::of(1, 0, 1, 5));
    EXPECT_EQ(g.cell(1, 0, 1)->chessPiece()->type, InternationalChessPieceType::马);
    // Five arguments are enough here: one board and two cells on it, as king and rook swap within
    // a single board. A move carries six, with a board for either end.
    g.model().ProcessMessage("SwapPiecePositionRPC", online::NetworkParas::of(0, 4, 0, 7, 0));
    EXPECT_EQ(g.cell(0, 7, 0)->chessPiece()->type, InternationalChessPieceType::王);
    g.model().ProcessMessage("ClearChessRPC", online::NetworkParas::of(0, 0, 1));
    EXPECT_EQ(g.cell(0, 0, 1)->Piece(), nullptr);
    std::string before = formatCrossedPicture(g.model().snapshot());
    // The log is emptied after the good messages, so the count at the end covers the bad ones
    // alone: 11 messages, 11 lines, and an unchanged board.
    engine::Log::clear();
    const std::pair<const char*, online::NetworkParas> bad[] = {
        {"SelectChessRPC", online::NetworkParas::of(2, 0, 0)},
        {"SelectChessRPC", online::NetworkParas::of(0, 8, 0)},
        {"MoveChessRPC", online::NetworkParas::of(0, 0, 3, 0, 0, 4)},  // from an empty cell
        {"MoveChessRPC", online::NetworkParas::of(0, 0, 0, 2, 0, 4)},  // to no board
        {"MoveChessRPC", online::NetworkParas::of(0, 0, 0, 0, 0, 0)},  // onto itself
        {"MoveChessRPC", online::NetworkParas::of(0, 0, 0, 1, 0)},     // too few arguments
        {"SwapPiecePositionRPC", online::NetworkParas::of(0, 0, 0, 0, 3)},
        {"SwitchPieceRPC", online::NetworkParas::of(0, 1, 1, 6)},  // no such kind
        {"SwitchPieceRPC", online::NetworkParas::of(0, 1, 3, 1)},  // an empty cell
        {"ClearChessRPC", online::NetworkParas::of(-1, 0, 0)},
        {"ClearChessRPC", online::NetworkParas::of("x", 0, 0)},
    };
    for (const auto& [name, para] : bad) g.model().ProcessMessage(name, para);
    EXPECT_EQ(formatCrossedPicture(g.model().snapshot()), before);
    EXPECT_EQ(engine::Log::lines().size(), std::size(bad));
}

TEST(V4PGame, ReplayShowsTheRecordedStepsWithSeatMarkAndEliminations) {
    V4PGame g;
    std::string opening = g.picture();
    g.move({0, {4, 1}}, {0, {4, 3}});
    g.move({1, {3, 6}}, {1, {3, 4}});
    std::string end = g.picture();
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
    }
    EXPECT_EQ(g.game().state, GameState::Replay);
    EXPECT_EQ(g.picture(), opening);
    EXPECT_TRUE(g.model().currentMarks.empty());
    {
        auto scope = g.client().enter();
        // The argument is the position of the progress bar, not a step number: two moves were made
        // and 1 shows the board after both, so it means the end of the recording.
        g.game().ReplayProgressBarUpdated(1);
    }
    EXPECT_EQ(g.picture(), end);
    EXPECT_EQ(g.model().currentMarks.at(0), g.cell(1, 3, 4));
    EXPECT_EQ(g.game().currentPawnID, 2);
    EXPECT_EQ(g.client().label("txt_current"), kSeatNames[2]);
    // The pawn went from row 1 to row 3, hence a step length of 2, a last row of 3 and one step
    // made. The replay has to bring back this history along with the piece.
    EXPECT_EQ(
        g.cell(0, 4, 3)->chessPiece()->GetPieceData(),
        R"({"stepCount":1,"lastStepLength":2,"passantLoop":1,"lastY":3,"forwardDir":1,"startParentBoard":0})");
}

TEST(V4PGame, AComputerMoveThatTakesAKingIsRecordedAfterTheElimination) {
    V4PGame g;
    // Seat 0's only piece is its king; its first move takes the king of seat 1, whose pawn
    // goes with it.
    g.setUp(R"(board 0
        7  .  .  .  .  2k .  .  .
        0  .  .  .  1k 0k .  .  .
        board 1
        7  .  .  .  .  .  .  .  .
        6  .  .  .  .  .  .  1p .
        0  .  .  .  .  3k .  .  .)");
    g.world().setRandom(std::make_unique<testgame::ScriptedRandom>());  // first piece, first move
    {
        auto scope = g.client().enter();
        g.game().AIMove();
    }
    // This makes sure that the scripted choice really was the capture; otherwise the checks after
    // it would say nothing about an elimination.
    ASSERT_EQ(g.cell(0, 3, 0)->chessPiece()->seatName(), kSeatNames[0]);
    EXPECT_TRUE(g.game().allPawns[1].isDead);
    EXPECT_EQ(g.game().currentPawnID, 2) << "the eliminated seat's turn is skipped";
    EXPECT_EQ(g.client().label("txt_diedPawn"), kSeatNames[1] + "已被消灭\n");
    // The board is noted before the replay starts, because the replay redraws it. A step recorded
    // before the elimination would bring seat 1's pawn back at (6, 6) and differ from this
    // picture.
    std::string played = g.picture();
    EXPECT_EQ(g.cell(1, 6, 6)->Piece(), nullptr);
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
        g.game().ReplayProgressBarUpdated(1);
    }
    EXPECT_EQ(g.picture(), played) << "the recorded step shows the board after the elimination";
    EXPECT_EQ(g.game().currentPawnID, 2);
    EXPECT_EQ(g.client().label("txt_diedPawn"), kSeatNames[1] + "已被消灭\n");
}

TEST(V4PGame, TheViewControlsSwitchCameraModeBoardsAndTransparency) {
    V4PGame g;
    auto scope = g.client().enter();
    Vertical_4P_InternationalChessGameManager& game = g.game();
    // There are four cameras, and the scene starts with number 0, so the fourth switch wraps round
    // to it.
    for (int expected : {1, 2, 3, 0}) {
        game.OnSwitchCam();
        EXPECT_EQ(game.camId, expected);
    }
    game.OnSwitchMode();
    EXPECT_FALSE(game.isRotationMode);
    // Rotation mode is turned on again first, so that the false checked below can only come from
    // entering the 2D view.
    game.OnSwitchMode();
    auto* panel = g.world().findObjectOfType<V4P_InternationalChessGameUI>();
    game.On3DMode();
    EXPECT_FALSE(game.is3D);
    EXPECT_FALSE(game.isRotationMode) << "the 2D view is always in move mode";
    EXPECT_FALSE(panel->btn_switch->interactable);
    EXPECT_FALSE(panel->btn_switchCam->interactable);
    EXPECT_EQ(panel->btn_switchCam->text, "切换\n视角")
        << "the caption of the four-seat Chinese chess game's camera button";
    EXPECT_EQ(panel->btn_3d->text, "3D");
    // In the 2D view the second board is moved 10 units aside so that the boards lie next to each
    // other; back in 3D it returns to the origin, where the two cross.
    EXPECT_EQ(g.model().transform().children()[1]->localPosition(), engine::Vec3(10, 0, 0));
    game.On3DMode();
    EXPECT_TRUE(game.isRotationMode);
    EXPECT_EQ(g.model().transform().children()[1]->localPosition(), engine::Vec3(0, 0, 0));
    auto renderer = [&] {
        return g.model()
            .transform()
            .children()[0]
            ->gameObject()
            .getComponentInChildren<engine::MeshRenderer>();
    };
    // 0.95 still counts as opaque and 0.9 does not, so the change to a transparent material lies
    // between these values. From there the alpha is also written into the base colour.
    game.OnAlphaChanged(0.95f);
    EXPECT_FALSE(renderer()->material.transparent);
    game.OnAlphaChanged(0.9f);
    EXPECT_TRUE(renderer()->material.transparent);
    EXPECT_FLOAT_EQ(renderer()->material.getColor("_BaseColor").a, 0.9f);
}

TEST(V4PGame, AWholeGameOfComputerMovesEndsWithOneSeatOrNoneLeft) {
    V4PGame g;
    auto scope = g.client().enter();
    int moves = 0;
    // The limit of 20000 moves keeps a game that never ends from hanging the test; the check of
    // the state after the loop then fails and shows the count.
    while (g.game().state == GameState::InGame && moves < 20000) {
        g.game().AIMove();
        ++moves;
    }
    EXPECT_EQ(g.game().state, GameState::Over) << moves << " moves";
    int dead = g.game().DeadPawnCount();
    // Three seats out leaves a winner and four is a draw. The order list must be just as long, so
    // no seat is missing from it or entered twice.
    EXPECT_TRUE(dead == 3 || dead == 4);
    EXPECT_EQ(g.game().pawnDeadOrders.size(), static_cast<std::size_t>(dead));
}

}  // namespace
}  // namespace games::international_chess::four_seat::testing
