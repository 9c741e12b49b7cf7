// The double-layer game in its scene: a whole game by taps through the camera to the second
// captured general, the mode switch, facing generals, received board messages, replay, and the
// computer seat of a room against the computer.
#include <gtest/gtest.h>

#include "dl_game_fixture.h"
#include "framework/cam_movement.h"
#include "framework/game_ui_base.h"
#include "platform/core/transform.h"
#include "platform/ui/widgets.h"

namespace games::chinese_chess::double_layer {
namespace {

using framework::GameState;
using testing::DLGame;

// Red's right chariot reaches the black palace by the open file 5 and takes the black general
// stack twice, stepping off between; black shuffles its left chariot meanwhile.
const GridCoord kChariotRaid[][2] = {
    {{8, 0}, {8, 1}}, {{0, 9}, {0, 8}}, {{8, 1}, {5, 1}}, {{0, 8}, {0, 7}}, {{5, 1}, {5, 8}},
    {{0, 7}, {0, 8}}, {{5, 8}, {4, 8}}, {{0, 8}, {0, 7}}, {{4, 8}, {4, 9}}, {{0, 7}, {0, 8}},
    {{4, 9}, {4, 8}}, {{0, 8}, {0, 7}}, {{4, 8}, {4, 9}},
};

// Row 9 is drawn first and takes exactly 30 characters: label and two spaces, nine two-character
// cells with eight spaces between, and the newline. That is why the test compares substr(0, 30).
// In a cell the lower piece comes first, so kR is a red chariot on a black general, and the lone r
// is the left chariot whose upper partner is off shuffling.
const char* const kAfterFirstGeneral =
    "9  r  nn bb aa kR aa bb nn rr\n";  // the chariot stands on the remaining general

// The raid has 13 entries: even indexes are red's moves, odd ones black's. Entry 8 takes the upper
// general and lands on the lower one, entry 10 steps back to (4,8), and entry 12 takes what is
// left. The step off is needed because the chariot has to leave the point before it can capture
// there again.
TEST(DLGame, SingleModeGameByTapsEndsOnTheSecondCapturedGeneral) {
    DLGame g;
    EXPECT_TRUE(g.game().isRotationMode);
    g.tap({8, 0});
    EXPECT_EQ(g.model().currentSelected, nullptr) << "rotation mode ignores taps";
    g.switchToMoveMode();
    for (std::size_t i = 0; i < std::size(kChariotRaid); ++i) {
        // Fatal on purpose: once the game has ended too early, the remaining taps would only
        // produce misleading failures.
        ASSERT_EQ(g.game().state, GameState::InGame) << "move " << i;
        // Read before the move, since a successful move changes currentPawnID and the check below
        // needs the seat that played.
        int mover = g.game().currentPawnID;
        g.move(kChariotRaid[i][0], kChariotRaid[i][1]);
        // The mark list is replaced by each move, not extended: its size stays 1 and its entry is
        // the latest destination. The size check is fatal because the next line indexes the list.
        ASSERT_EQ(g.model().currentMarks.size(), 1u) << "move " << i;
        EXPECT_EQ(g.model().currentMarks[0], g.point(kChariotRaid[i][1].x, kChariotRaid[i][1].y));
        EXPECT_EQ(g.model().currentSelected, nullptr);
        if (i == 8) {
            EXPECT_EQ(g.picture().substr(0, 30), kAfterFirstGeneral);
            EXPECT_FALSE(g.game().allPawns[1].isDead) << "the first general taken leaves a general";
        }
        // Skipped for entry 12, which ends the game and leaves the turn with red.
        if (g.game().state == GameState::InGame) {
            EXPECT_NE(g.game().currentPawnID, mover) << "move " << i;
        }
    }
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_TRUE(g.game().allPawns[1].isDead);
    EXPECT_EQ(g.game().currentPawnID, 0) << "the winning move does not pass the turn";
    EXPECT_EQ(g.client().label("txt_result"), "红方胜");
    // The opening position counts as a step too, so 13 moves give 14.
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 14) << "the final move is recorded";
    // Column 4 now holds a lone R: both generals are gone and the chariot stands on the ground
    // layer.
    EXPECT_EQ(g.picture().substr(0, 30), "9  r  nn bb aa R  aa bb nn rr\n");
    // Direct calls on game objects are made while this scope is held, as the fixture's own helpers
    // do.
    auto scope = g.client().enter();
    EXPECT_EQ(g.game().GetPieceCount(1, ChinesePieceType::将), 0);
    // Two chariot points of two pieces each make four, so the raider came through without loss.
    EXPECT_EQ(g.game().GetPieceCount(0, ChinesePieceType::车), 4);
}

TEST(DLGame, TheOpeningStacksTwoPiecesOnEveryOccupiedPoint) {
    DLGame g;
    DL_ChineseChessGrid* cannon = g.point(1, 2);
    ASSERT_EQ(cannon->TotalLayers(), 2);
    // Layer 0 rests on the board and layer 1 sits 2.3 higher. Later tests use the same 2.3 to
    // check that a piece arriving on a stack is placed on the upper layer.
    EXPECT_FLOAT_EQ(cannon->LayerPieces[0]->transform().position().y, 0);
    EXPECT_FLOAT_EQ(cannon->LayerPieces[1]->transform().position().y, 2.3f);
    EXPECT_EQ(g.point(4, 9)->LayerPieces[1]->owner, &g.game().allPawns[1]);
    // A soldier's piece data is its start row as text: 3 for red, 6 for black. The replay test
    // relies on this to see that the row survives a rebuild.
    EXPECT_EQ(g.point(0, 3)->LayerPieces[0]->GetPieceData(), "3");
    EXPECT_EQ(g.point(0, 6)->LayerPieces[1]->GetPieceData(), "6");
}

TEST(DLGame, TheSwitchButtonTogglesTheModeItsCaptionAndTheCamera) {
    DLGame g;
    // Both pointers are looked up once and read again after the clicks, so the switch has to alter
    // these same objects and not replace them.
    auto* cam = g.world().findObjectOfType<framework::CamMovement>();
    auto* panel = g.world().findObjectOfType<DL_ChineseChessGameUI>();
    // The camera may move exactly while rotation mode is on, which is the starting state. The two
    // flags must change together, or a drag could turn the view while taps are meant to play.
    EXPECT_TRUE(cam->canMove);
    g.switchToMoveMode();
    EXPECT_EQ(panel->btn_switch->text, "落子\n模式");
    EXPECT_FALSE(cam->canMove);
    ASSERT_TRUE(g.driver().click("btn_switch"));
    EXPECT_TRUE(g.game().isRotationMode);
    EXPECT_EQ(panel->btn_switch->text, "旋转\n缩放");
    EXPECT_TRUE(cam->canMove);
}

// These clicks go straight to ClickPoint, so they work although the scene is still in rotation
// mode; that mode holds back taps, not this call.
TEST(DLGame, SelectionAndStackingByClicks) {
    DLGame g;
    g.click({0, 9});  // a black piece: red to move selects nothing
    EXPECT_EQ(g.model().currentSelected, nullptr);
    g.click({0, 0});
    EXPECT_EQ(g.model().currentSelected, g.point(0, 0));
    EXPECT_EQ(g.model().highLights.size(), 3u);  // (0,1), (0,2) and itself
    g.click({1, 0});  // an own full stack is no target and selects nothing else
    EXPECT_EQ(g.model().currentSelected, g.point(0, 0));
    // The upper chariot of (0,0) moves and its partner stays, so there is now one red chariot on
    // (0,0) and one on (0,2).
    g.click({0, 2});
    EXPECT_EQ(g.game().currentPawnID, 1);
    // Black spends a turn on its own left chariot so that red may move again.
    g.click({0, 9});
    g.click({0, 8});
    g.click({0, 0});
    EXPECT_EQ(g.model().highLights.size(), 3u)
        << "the single chariot left reaches (0,1) and its own (0,2)";
    g.click({0, 2});  // the second red chariot stacks on the first
    EXPECT_EQ(g.game().currentPawnID, 1);
    std::string board = g.picture();
    // The search finds the newline before row 2 and the +1 skips it, so the text compared starts
    // at the row label. If the row were absent, npos + 1 would wrap to 0 and the whole board would
    // be compared, which fails.
    EXPECT_EQ(board.substr(board.find("\n2  ") + 1),
              "2  RR CC .  .  .  .  .  CC .\n"
              "1  .  .  .  .  .  .  .  .  .\n"
              "0  .  NN BB AA KK AA BB NN RR\n");
}

TEST(DLGame, AMoveThatLeavesTheGeneralsFacingLosesForTheMover) {
    DLGame g;
    {
        auto scope = g.client().enter();
        // On file 4 the opening has just the two generals and the soldier stacks at rows 3 and 6.
        // Clearing those stacks makes the generals face before anyone has moved.
        g.point(4, 3)->ClearChess();
        g.point(4, 6)->ClearChess();
    }
    // A soldier move on file 0 has no bearing on the generals. The check runs after the move and
    // looks at the whole position, so red loses for leaving them facing.
    g.click({0, 3});
    g.click({0, 4});
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_result"), "黑方胜") << "the other seat wins";
    EXPECT_EQ(g.game().currentPawnID, 0);
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 2);
}

TEST(DLGame, ACoveredGeneralNeitherFacesNorLetsTheFileThrough) {
    DLGame g;
    auto scope = g.client().enter();
    g.point(4, 3)->ClearChess();
    g.point(4, 6)->ClearChess();
    EXPECT_TRUE(g.game().CheckWangFacing());
    // ClearAndCreateChess builds a two-piece stack, as in the opening; removing the top leaves the
    // single chariot needed here.
    g.point(4, 1)->ClearAndCreateChess("红方", ChinesePieceType::车);
    g.point(4, 1)->ClearTopChess();
    g.point(4, 0)->ClearTopChess();               // a stack holds two pieces at most
    g.point(4, 0)->ReceiveChess(*g.point(4, 1));  // a red chariot covers the red general
    EXPECT_FALSE(g.game().CheckWangFacing());
}

TEST(DLGame, ReceivedBoardMessagesApplyAndBadOnesChangeNothing) {
    DLGame g;
    auto scope = g.client().enter();
    // Point (0,9) is black's although red is to move: a received selection is applied without
    // regard to the local turn. The pair -1, -1 clears the selection.
    g.model().ProcessMessage("SelectChessRPC", online::NetworkParas::of(0, 9));
    EXPECT_EQ(g.model().currentSelected, g.point(0, 9));
    g.model().ProcessMessage("SelectChessRPC", online::NetworkParas::of(-1, -1));
    EXPECT_EQ(g.model().currentSelected, nullptr);
    g.model().ProcessMessage("MoveChessRPC",
                             online::NetworkParas::of(1, 7, 1, 0, true));  // cannon takes a horse
    // The upper black cannon left (1,7) and its partner stayed. On (1,0) the top red horse is
    // removed and the cannon lands on the lower horse, so the count there is still two.
    EXPECT_EQ(g.point(1, 7)->TotalLayers(), 1);
    ASSERT_EQ(g.point(1, 0)->TotalLayers(), 2);
    EXPECT_EQ(g.point(1, 0)->LayerPieces[0]->type, ChinesePieceType::马);
    EXPECT_EQ(g.point(1, 0)->topPiece()->type, ChinesePieceType::炮);
    EXPECT_EQ(g.point(1, 0)->topPiece()->seatName(), "黑方");
    EXPECT_FLOAT_EQ(g.point(1, 0)->topPiece()->transform().position().y, 2.3f);
    EXPECT_EQ(g.model().currentMarks.at(0), g.point(1, 0));
    std::string before = g.picture();
    // Emptied here so that the count at the end covers the refused messages alone.
    engine::Log::clear();
    // The arguments are from x, from y, to x, to y and the capture flag. The list covers rule
    // breaches, coordinates off the board, a move to its own point, a missing argument and one of
    // the wrong type.
    for (const auto& bad : {
             online::NetworkParas::of(0, 0, 1, 0, false),  // onto a full stack without taking
             online::NetworkParas::of(0, 1, 0, 2, false),  // from an empty point
             online::NetworkParas::of(0, 0, 0, 3, true),   // takes its own seat's piece
             online::NetworkParas::of(9, 0, 0, 1, false),  // off the board
             online::NetworkParas::of(0, 0, 0, -1, false),
             online::NetworkParas::of(0, 0, 0, 0, false),
             online::NetworkParas::of(0, 0, 0, 1),     // no capture flag
             online::NetworkParas::of(0, 0, 0, 1, 1),  // a number for the flag
         }) {
        g.model().ProcessMessage("MoveChessRPC", bad);
    }
    g.model().ProcessMessage("SelectChessRPC", online::NetworkParas::of("x", 1));
    // Rows run from 0 to 9, so row 10 is just past the edge.
    g.model().ProcessMessage("SelectChessRPC", online::NetworkParas::of(4, 10));
    EXPECT_EQ(g.picture(), before);
    // Eight refused moves and two refused selections make ten log lines, one for each.
    EXPECT_EQ(engine::Log::lines().size(), 10u);
}

TEST(DLGame, ReplayShowsTheOpeningAndTheLastStepWithStacksSeatsAndMark) {
    DLGame g;
    std::string opening = g.picture();
    // The recorder ends up with three steps: the opening, the position after the cannon's capture
    // and the one after the chariot's move. Replay positions 0.5 and 1 below pick the second and
    // third.
    g.click({1, 2});
    g.click({1, 9});  // the red cannon takes the top black horse over the black cannons
    g.click({0, 9});
    g.click({0, 8});
    std::string end = g.picture();
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
    }
    EXPECT_EQ(g.game().state, GameState::Replay);
    EXPECT_EQ(g.picture(), opening);
    EXPECT_TRUE(g.model().currentMarks.empty());
    EXPECT_EQ(g.model().currentSelected, nullptr);
    {
        auto scope = g.client().enter();
        // Half of the way through steps 0 to 2 is step 1, the position after red's capture, with
        // black to move.
        g.game().ReplayProgressBarUpdated(0.5f);
    }
    ASSERT_EQ(g.point(1, 9)->TotalLayers(), 2);
    EXPECT_EQ(g.point(1, 9)->LayerPieces[0]->seatName(), "黑方");
    EXPECT_EQ(g.point(1, 9)->topPiece()->seatName(), "红方");
    EXPECT_FLOAT_EQ(g.point(1, 9)->topPiece()->transform().position().y, 2.3f);
    EXPECT_EQ(g.model().currentMarks.at(0), g.point(1, 9));
    EXPECT_EQ(g.game().currentPawnID, 1);
    {
        auto scope = g.client().enter();
        g.game().ReplayProgressBarUpdated(1);
    }
    // The last step must rebuild the very picture that live play ended with, stacks included.
    EXPECT_EQ(g.picture(), end);
    EXPECT_EQ(g.game().currentPawnID, 0);
    EXPECT_EQ(g.client().label("txt_current"), "红方");
    EXPECT_EQ(g.client().label("txt_myChess"), "红方");
    EXPECT_EQ(g.point(0, 6)->topPiece()->GetPieceData(), "6")
        << "the soldier's start row is restored";
}

TEST(DLGame, TheComputerSeatAnswersAndPassesTheTurnBack) {
    DLGame g(testgame::makeRoom({1, online::RoomInfo::aiID}, {}, online::TimeLimitType::NoLimit,
                                online::ChessGameType::DoubleLayer_ChineseChess),
             1);
    // The scripted seat draw keeps room order, so client 1 is red and the computer is black; red
    // has to move before the computer acts.
    g.click({0, 3});
    g.click({0, 4});
    ASSERT_EQ(g.game().currentPawnID, 1);
    std::string afterRed = g.picture();
    g.client().frames(150);  // the computer waits two seconds before its first move
    EXPECT_EQ(g.game().currentPawnID, 0);
    // Which move the computer picks is left open; the board just has to differ from the one red
    // left.
    EXPECT_NE(g.picture(), afterRed);
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 3);
}

// The scripted draws pick the first candidate and the first entry of its list.
TEST(DLGame, TheComputerTakingTheLastGeneralWinsAndMovingIntoFacingLoses) {
    using enum ChinesePieceType;
    struct Case {
        const char* name;
        std::initializer_list<DLGame::Single> pieces;
        const char* result;
    };
    // In the first case the chariot on (4,0) lists upward targets first, so its first entry is the
    // general on (4,1). In the second the horse's first jump is one file right and two rows up,
    // (4,5) to (5,7). That opens file 4 between (4,0) and (4,9), and black, having moved, loses.
    const Case cases[] = {
        {"the chariot's first entry takes the only red general",
         {{{4, 1}, "红方", 将}, {{8, 3}, "红方", 卒}, {{4, 0}, "黑方", 车}},
         "您失败了"},
        {"the horse's first jump leaves the file open between the generals",
         {{{4, 0}, "红方", 将}, {{8, 3}, "红方", 卒}, {{4, 5}, "黑方", 马}, {{4, 9}, "黑方", 将}},
         "您胜利了！"},
    };
    for (const Case& c : cases) {
        DLGame g(testgame::makeRoom({1, online::RoomInfo::aiID}, {}, online::TimeLimitType::NoLimit,
                                    online::ChessGameType::DoubleLayer_ChineseChess),
                 1);
        g.setUp(c.pieces);
        // The red soldier on file 8 exists to pass the turn without touching file 4.
        g.click({8, 3});
        g.click({8, 4});
        // Red's move must not end the game by itself, even in the first case, where black has no
        // general on the board at all.
        ASSERT_EQ(g.game().currentPawnID, 1) << c.name;
        g.client().frames(150);
        EXPECT_EQ(g.game().state, GameState::Over) << c.name;
        // The text is from the local red player's side, so the same label reads as a loss or a win
        // depending on what black's move did.
        EXPECT_EQ(g.client().label("txt_result"), c.result) << c.name;
    }
}

// Two clients seated in one room; each hands what it relayed to the other, as the server would.
TEST(DLGame, TwoClientsPlayTheRaidToTheEndAndAgreeOnEveryStack) {
    online::RoomInfo room = testgame::makeRoom({1, 2}, {}, online::TimeLimitType::NoLimit,
                                               online::ChessGameType::DoubleLayer_ChineseChess);
    DLGame red(room, 1);
    DLGame black(room, 2);
    // Black takes in what red relayed while loading and runs a frame; both checks below are fatal,
    // as the raid makes no sense unless black is in the game as seat 1.
    black.client().receiveFrom(red.client());
    black.client().frames(1);
    ASSERT_EQ(black.game().state, GameState::InGame);
    ASSERT_EQ(black.game().myPawnID, 1);
    for (std::size_t i = 0; i < std::size(kChariotRaid); ++i) {
        DLGame& mover = i % 2 == 0 ? red : black;
        DLGame& other = i % 2 == 0 ? black : red;
        mover.click(kChariotRaid[i][0]);
        mover.click(kChariotRaid[i][1]);
        // Delivered after every move, because the other client plays the next one and needs the
        // current board and turn for its click to count.
        other.client().receiveFrom(mover.client());
        other.client().frames(1);
        EXPECT_EQ(other.picture(), mover.picture()) << "move " << i;
        EXPECT_EQ(other.model().currentSelected, nullptr);
    }
    // Selection relayed before it is applied, the capture after it is played, then the end.
    std::vector<std::string> sent = red.client().relayedNames();
    // Guards the end() - 6 below, which would point before the start of a shorter list.
    ASSERT_GE(sent.size(), 6u);
    // RecordStepRpc comes after the game-over message, so the final position still reaches the
    // other client's recorder; the step count of 14 on black's side depends on it.
    EXPECT_EQ(std::vector<std::string>(sent.end() - 6, sent.end()),
              (std::vector<std::string>{"SelectChessRPC", "MoveChessRPC", "SelectChessRPC",
                                        "PawnDeadRpc", "GameOverWinParaRpc", "RecordStepRpc"}));
    EXPECT_EQ(red.client().label("txt_result"), "您胜利了！");
    EXPECT_EQ(black.client().label("txt_result"), "您失败了");
    EXPECT_TRUE(black.game().allPawns[1].isDead);
    EXPECT_EQ(black.game().progressRecorder.totalSteps(), 14);
}

}  // namespace
}  // namespace games::chinese_chess::double_layer
