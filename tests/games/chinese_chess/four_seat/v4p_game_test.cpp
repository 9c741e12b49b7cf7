// The four-seat game in its scene: moves across the join, elimination by a captured general and
// by meeting generals (both seats at once) with the end for one, two and four players, take-over
// turns, the check warning, received board messages, replay, the view controls, and whole games
// played by the computer.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/model_movement.h"
#include "framework/utility.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/testing/driver.h"
#include "platform/ui/widgets.h"
#include "v4p_game_fixture.h"

namespace games::chinese_chess::four_seat {
namespace {

using enum ChinesePieceType;
using framework::GameState;
using testing::V4PGame;

int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

TEST(V4PGame, SingleModeTurnsGoRoundASoldierCrossesIntoAnotherBoardAndOpensAFileForTwoGenerals) {
    V4PGame g;
    EXPECT_EQ(g.game().state, GameState::InGame);
    g.move({0, {4, 3}}, {0, {4, 4}});  // seat 0
    EXPECT_EQ(g.game().currentPawnID, 1);
    g.move({1, {4, 6}}, {1, {4, 5}});  // seat 1 meets the soldier across the river
    g.move({0, {0, 6}}, {0, {0, 5}});  // seat 2
    g.move({1, {0, 3}}, {1, {0, 4}});  // seat 3
    // Seat 0's soldier steps from its river row into board 1, seat 3's half.
    g.click({0, {4, 4}});
    EXPECT_EQ(g.model().highLights.size(), 4u)
        << "three targets across the river (one a capture) and the soldier itself";
    g.click({1, {4, 4}});
    EXPECT_EQ(g.point({1, {4, 4}})->chinesePiece()->GetPieceData(), "3|0");
    EXPECT_EQ(g.model().currentMarks.at(0), g.point({1, {4, 4}}));
    EXPECT_TRUE(g.model().highLights.empty());
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 6);
    // Seat 1 takes it, which opens file 4 on board 1: its general sees seat 0's through board 0.
    g.move({1, {4, 5}}, {1, {4, 4}});
    EXPECT_EQ(g.game().pawnDeadOrders, (std::vector<int>{0, 1}));
    EXPECT_EQ(g.pieces(0) + g.pieces(1), 0);
    EXPECT_EQ(g.game().currentPawnID, 2);
}

TEST(V4PGame, TapsPlayOnlyInMoveModeOnBothBoardsOfTheCrossedView) {
    V4PGame g;
    g.game().isRotationMode = true;
    engine::testing::Driver driver(g.world());
    ASSERT_TRUE(driver.tap({0, 4, 3}));
    EXPECT_EQ(g.model().currentSelected, nullptr) << "rotation mode turns the view instead";
    ASSERT_TRUE(driver.click("btn_switch"));
    EXPECT_FALSE(g.game().isRotationMode);
    ASSERT_TRUE(driver.tap({0, 4, 3}));
    ASSERT_TRUE(driver.tap({0, 4, 4}));
    EXPECT_EQ(g.game().currentPawnID, 1);
    ASSERT_TRUE(driver.tap({1, 4, 6}));  // seat 1's soldier on the board standing upright
    ASSERT_TRUE(driver.tap({1, 4, 5}));
    EXPECT_EQ(g.point({1, {4, 5}})->chinesePiece()->seatName(), "蓝方");
    EXPECT_EQ(g.game().currentPawnID, 2);
}

// From each seat's own default view of the crossed boards, a chariot of that seat is taken and
// moved by taps at the points where it stands in every half of both boards, the halves hidden
// behind the upright board or under the lying one included.
TEST(V4PGame, EverySeatReachesItsPiecesInEveryHalfFromItsDefaultView) {
    V4PGame g;
    engine::testing::Driver driver(g.world());
    int taps = 0, missed = 0;
    for (int seat = 0; seat < kSeats; ++seat) {
        g.game().modelMovement->SetCamEuler(g.game().pawnInitAngles[static_cast<std::size_t>(seat)],
                                            false);
        for (int board : {0, 1}) {
            for (int row : {2, 4, 5, 7}) {
                g.game().currentPawnID = g.game().myPawnID = seat;
                g.place({board, {4, row}}, seat, 车);
                ++taps;
                ASSERT_TRUE(driver.tap({board, 4, row}));
                bool chosen = g.model().currentSelected == g.point({board, {4, row}});
                ASSERT_TRUE(driver.tap({board, 3, row}));
                ChinesePieceBase* moved = g.point({board, {3, row}})->chinesePiece();
                if (!chosen || !moved || moved->owner->index != seat) {
                    ++missed;
                    ADD_FAILURE() << "seat " << seat << " at " << board << "," << row;
                }
                g.clear({board, {3, row}});
                g.clear({board, {4, row}});
            }
        }
    }
    EXPECT_EQ(missed, 0) << missed << " of " << taps << " pieces could not be moved by taps";
}

// In the flat view every point of both boards shows on screen, clear of the panel's controls,
// and a tap at it through the real ray cast picks it, at every window size from a small 4:3 one
// to a tall one, also when the window changes size in that view.
TEST(V4PGame, EveryPointOfTheFlatViewCanBeTappedAtEveryWindowSize) {
    const engine::Screen sizes[] = {{1280, 720},  {1920, 1080}, {1024, 768}, {800, 600},
                                    {1280, 1024}, {2560, 1080}, {720, 1280}};
    for (engine::Screen size : sizes) {
        V4PGame g;
        engine::testing::Driver driver(g.world());
        ASSERT_TRUE(driver.click("btn_3d"));
        g.world().screen() = size;  // the window changes size in the flat view
        g.client().frames(2);
        auto scope = g.client().enter();
        int points = 0, untappable = 0;
        for (V4P_ChineseChessGrid* p : g.model().AllGrids()) {
            ++points;
            engine::Vec3 at = engine::Camera::main(g.world())->worldToScreenPoint(p->WorldPos());
            g.world().service<engine::Input>().movePointer({at.x, at.y});
            auto hit = engine::physics::raycastFromPointer(g.world(), 1000,
                                                           engine::physics::withTag("Board"));
            V4P_ChineseChessGrid* picked =
                hit ? g.model().WorldToGrid(*g.model().boards[static_cast<std::size_t>(
                                                hit->object->transform().siblingIndex())],
                                            hit->point)
                    : nullptr;
            bool onScreen = at.z > 0 && at.x >= 0 && at.y >= 0 &&
                            at.x <= static_cast<float>(size.width) &&
                            at.y <= static_cast<float>(size.height);
            if (!onScreen || framework::Utility::IsPointerOnUI() || picked != p) ++untappable;
        }
        EXPECT_EQ(untappable, 0) << untappable << " of " << points << " points cannot be tapped at "
                                 << size.width << "x" << size.height;
    }
}

TEST(V4PGame, ClicksOnOthersPiecesOrUnreachablePointsChangeNothing) {
    V4PGame g;
    std::string before = g.picture();
    g.click({1, {0, 3}});  // seat 3's piece on seat 0's turn
    EXPECT_EQ(g.model().currentSelected, nullptr);
    g.click({0, {0, 0}});
    g.click({0, {0, 5}});  // past its own soldier
    EXPECT_EQ(g.model().currentSelected, g.point({0, {0, 0}})) << "the selection stays";
    g.click({0, {1, 0}});  // another own piece: reselection
    EXPECT_EQ(g.model().currentSelected, g.point({0, {1, 0}}));
    EXPECT_EQ(g.picture(), before);
    EXPECT_EQ(g.game().currentPawnID, 0);
}

TEST(V4PGame, SingleModeEliminationRemovesPiecesSkipsTurnsAndTheLastSeatWins) {
    V4PGame g;
    g.place({0, {4, 8}}, 0, 车);
    g.move({0, {4, 8}}, {0, {4, 9}});  // seat 0 takes seat 2's general
    EXPECT_TRUE(g.game().allPawns[2].isDead);
    EXPECT_EQ(g.game().pawnDeadOrders, std::vector<int>{2});
    EXPECT_EQ(g.pieces(2), 0);
    EXPECT_EQ(g.label("txt_diedPawn"), "黑方已被消灭\n");
    EXPECT_EQ(g.game().currentPawnID, 1);
    g.move({1, {0, 6}}, {1, {0, 5}});  // seat 1; seat 2 is skipped
    EXPECT_EQ(g.game().currentPawnID, 3);
    g.place({1, {4, 8}}, 3, 车);
    g.move({1, {4, 8}}, {1, {4, 9}});  // seat 3 takes seat 1's general
    EXPECT_EQ(g.game().currentPawnID, 0);
    EXPECT_EQ(g.game().state, GameState::InGame);
    g.place({1, {4, 1}}, 0, 车);
    g.move({1, {4, 1}}, {1, {4, 0}});  // seat 0 takes seat 3's general: the last seat standing
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.label("txt_result"), "红方胜");
    EXPECT_EQ(g.game().pawnDeadOrders, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(g.label("txt_diedPawn"), "蓝方已被消灭\n黑方已被消灭\n绿方已被消灭\n");
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 5) << "the final move is recorded";
}

TEST(V4PGame, MeetingGeneralsEliminateBothSeatsAtOnceAndFourEliminatedAreADraw) {
    V4PGame g;
    g.place({0, {4, 2}}, 0, 车);
    g.clear({0, {4, 3}});
    g.clear({1, {4, 3}});
    // Seat 0 opens file 4 between its general and seat 3's on the other board.
    g.move({0, {4, 2}}, {0, {3, 2}});
    EXPECT_EQ(g.game().pawnDeadOrders, (std::vector<int>{0, 3}));
    EXPECT_EQ(g.pieces(0) + g.pieces(3), 0);
    EXPECT_EQ(g.game().currentPawnID, 1);
    EXPECT_EQ(g.game().state, GameState::InGame);
    g.place({1, {4, 7}}, 1, 车);
    g.clear({0, {4, 6}});
    g.clear({1, {4, 6}});
    // Seat 1 opens the upper file: its general and seat 2's meet across the river.
    g.move({1, {4, 7}}, {1, {3, 7}});
    EXPECT_EQ(g.game().pawnDeadOrders, (std::vector<int>{0, 3, 2, 1}))
        << "board 0's general is found first";
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.label("txt_result"), "平局");
}

TEST(V4PGame, TheCheckWarningNamesEachThreatenedSeatAndTheNextQuietMoveClearsIt) {
    V4PGame g;
    g.place({0, {4, 5}}, 0, 车);
    g.clear({0, {4, 6}});
    g.move({0, {4, 5}}, {0, {3, 5}});  // seat 0's chariot leaves file 4, seat 2's general is open
    EXPECT_EQ(g.label("txt_wangDanger"), "") << "nobody is threatened";
    g.move({1, {0, 6}}, {1, {0, 5}});
    g.move({0, {0, 6}}, {0, {0, 5}});
    g.move({1, {0, 3}}, {1, {0, 4}});
    g.move({0, {3, 5}}, {0, {4, 5}});  // back onto the open file under seat 2's general
    EXPECT_EQ(g.label("txt_wangDanger"), "黑方被红方将军\n");
    g.move({1, {2, 6}}, {1, {2, 5}});
    EXPECT_EQ(g.label("txt_wangDanger"), "黑方被红方将军\n") << "still threatened";
    g.move({0, {3, 9}}, {0, {4, 8}});  // seat 2's advisor steps between
    EXPECT_EQ(g.label("txt_wangDanger"), "");
}

// Two clients of a two-player room; b starts on a's start messages.
class TwoPlayers {
public:
    TwoPlayers()
        : room_(testgame::makeRoom({1, 2}, {}, online::TimeLimitType::NoLimit,
                                   online::ChessGameType::Vertical_4P_ChineseChess)),
          a(room_, 1),
          b(room_, 2) {
        b.client().receiveFrom(a.client());
        b.client().frames(1);
    }

    // A move on one client, handed to the other, after which both show the same game.
    void play(V4PGame& mover, V4PGame& other, V4PPoint from, V4PPoint to) {
        mover.move(from, to);
        other.client().receiveFrom(mover.client());
        other.client().frames(1);
        EXPECT_EQ(other.picture(), mover.picture());
        EXPECT_EQ(other.game().currentPawnID, mover.game().currentPawnID);
    }

private:
    online::RoomInfo room_;

public:
    V4PGame a;
    V4PGame b;
};

TEST(V4PGame, TwoPlayersTeamsTakeOverAndTheEndWhenBothSeatsOfAPlayerAreEliminated) {
    TwoPlayers room;
    V4PGame& a = room.a;
    V4PGame& b = room.b;
    ASSERT_EQ(b.game().state, GameState::InGame);
    for (V4PGame* g : {&a, &b}) {
        for (std::size_t seat = 0; seat < 4; ++seat) {
            EXPECT_EQ(g->game().allPawns[seat].playerID, seat % 2 == 0 ? 1u : 2u) << seat;
        }
        EXPECT_TRUE(g->game().IsGroup(0, 2));
        EXPECT_TRUE(g->game().IsGroup(3, 1));
        EXPECT_FALSE(g->game().IsGroup(0, 1));
        g->place({1, {4, 1}}, 0, 车);
        g->place({1, {4, 8}}, 2, 车);
    }
    EXPECT_EQ(a.game().myPawnID, 0);
    EXPECT_EQ(b.game().myPawnID, 1);
    room.play(a, b, {1, {4, 1}}, {1, {4, 0}});  // seat 0 takes seat 3's general
    for (V4PGame* g : {&a, &b}) {
        EXPECT_TRUE(g->game().allPawns[3].isDead);
        EXPECT_TRUE(g->game().allPawns[3].takeOver);
        EXPECT_EQ(g->pieces(3), 15) << "a taken-over seat keeps its pieces";
    }
    room.play(b, a, {1, {0, 6}}, {1, {0, 5}});  // seat 1
    room.play(a, b, {0, {0, 6}}, {0, {0, 5}});  // seat 2
    EXPECT_EQ(b.game().currentPawnID, 3) << "the eliminated seat keeps its turn";
    EXPECT_EQ(b.game().myPawnID, 3);
    room.play(b, a, {1, {8, 3}}, {1, {8, 4}});  // seat 3, played by its taken-over owner
    room.play(a, b, {0, {8, 3}}, {0, {8, 4}});  // seat 0
    room.play(b, a, {1, {8, 6}}, {1, {8, 5}});  // seat 1
    EXPECT_EQ(a.game().state, GameState::InGame);
    room.play(a, b, {1, {4, 8}},
              {1, {4, 9}});  // seat 2 takes seat 1's general: both of b's seats are out
    EXPECT_EQ(a.label("txt_result"), "您胜利了！");
    EXPECT_EQ(b.label("txt_result"), "您失败了");
    std::vector<std::string> sent = a.client().relayedNames();
    EXPECT_EQ(count(sent, "PawnDeadRpc"), 2);
    EXPECT_EQ(count(sent, "SetWangDangerRpc"), 4);
    EXPECT_EQ(count(a.client().callNames(), "ScoreChangeServerRpc"), 1)
        << "each player reports only itself";
}

TEST(V4PGame, TwoPlayersLoseAtOnceWhenTheyTakeTheirOwnAllysLastGeneral) {
    TwoPlayers room;
    V4PGame& a = room.a;
    V4PGame& b = room.b;
    for (V4PGame* g : {&a, &b}) {
        g->place({0, {4, 8}}, 0, 车);
        g->place({0, {4, 1}}, 2, 车);
    }
    room.play(a, b, {0, {4, 8}}, {0, {4, 9}});  // seat 0 takes the general of its ally, seat 2
    EXPECT_EQ(a.game().state, GameState::InGame) << "one of a's seats is left";
    room.play(b, a, {1, {0, 6}}, {1, {0, 5}});  // seat 1
    room.play(a, b, {0, {4, 1}}, {0, {4, 0}});  // the taken-over seat 2 takes seat 0's general
    EXPECT_EQ(a.game().state, GameState::Over);
    EXPECT_EQ(a.label("txt_result"), "您失败了") << "both of a's seats are out, by a's own hand";
    EXPECT_EQ(b.label("txt_result"), "您胜利了！");
}

TEST(V4PGame, AComputerMoveThatTakesAGeneralIsRecordedAfterTheElimination) {
    V4PGame g;
    // Seat 0's first piece is the chariot on 0:0,0; its first move takes seat 1's general.
    g.clear({1, {4, 9}});
    g.place({0, {0, 1}}, 1, 将);
    g.world().setRandom(std::make_unique<testgame::ScriptedRandom>());  // first piece, first move
    {
        auto scope = g.client().enter();
        g.game().AIMove();
    }
    EXPECT_TRUE(g.game().allPawns[1].isDead);
    EXPECT_EQ(g.pieces(1), 0);
    EXPECT_EQ(g.game().currentPawnID, 2) << "the eliminated seat's turn is skipped";
    std::string played = g.picture();
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
        g.game().ReplayProgressBarUpdated(1);
    }
    EXPECT_EQ(g.picture(), played) << "the recorded step shows the board after the elimination";
    EXPECT_EQ(g.game().currentPawnID, 2);
    EXPECT_EQ(g.label("txt_diedPawn"), "蓝方已被消灭\n");
}

TEST(V4PGame, ReceivedBoardMessagesApplyAndMalformedOnesAreDroppedWithALogLine) {
    online::RoomInfo room = testgame::makeRoom({1, 2}, {}, online::TimeLimitType::NoLimit,
                                               online::ChessGameType::Vertical_4P_ChineseChess);
    V4PGame g(room, 1);
    auto type = online::ChessGameType::Vertical_4P_ChineseChess;
    g.client().receive(type, "SelectChessRPC", online::NetworkParas::of(1, 4, 6).text());
    EXPECT_EQ(g.model().currentSelected, g.point({1, {4, 6}}));
    g.client().receive(type, "SelectChessRPC", online::NetworkParas::of(-1, 77, 3).text());
    EXPECT_EQ(g.model().currentSelected, nullptr) << "board -1 is none whatever x and y are";
    g.client().receive(type, "MoveChessRPC", online::NetworkParas::of(1, 4, 6, 0, 4, 5).text());
    EXPECT_EQ(g.point({0, {4, 5}})->chinesePiece()->seatName(), "蓝方");
    EXPECT_EQ(g.point({1, {4, 6}})->Piece(), nullptr);
    EXPECT_EQ(g.model().currentMarks.at(0), g.point({0, {4, 5}}));
    g.client().receive(type, "ClearChessRPC", online::NetworkParas::of(0, 4, 5).text());
    EXPECT_EQ(g.point({0, {4, 5}})->Piece(), nullptr);
    g.client().receive(type, "SetWangDangerRpc",
                       online::NetworkParas::of(std::vector<int>{3}, std::vector<int>{0}).text());
    EXPECT_EQ(g.label("txt_wangDanger"), "红方被绿方将军\n");
    g.client().receive(type, "PawnDeadRpc", online::NetworkParas::of(3).text());
    EXPECT_EQ(g.game().pawnDeadOrders, std::vector<int>{3});

    std::string before = g.picture();
    engine::Log::clear();
    const std::pair<const char*, online::NetworkParas> bad[] = {
        {"SelectChessRPC", online::NetworkParas::of(2, 0, 0)},
        {"SelectChessRPC", online::NetworkParas::of(0, 9, 0)},
        {"SelectChessRPC", online::NetworkParas::of("x", 1, 1)},
        {"MoveChessRPC", online::NetworkParas::of(0, 4, 5, 0, 4, 4)},   // no piece there
        {"MoveChessRPC", online::NetworkParas::of(0, 0, 0, 2, 0, 1)},   // no board 2
        {"MoveChessRPC", online::NetworkParas::of(0, 0, 0, 0, 0, 10)},  // off the board
        {"MoveChessRPC", online::NetworkParas::of(0, 0, 0, 0, 0, 0)},
        {"MoveChessRPC", online::NetworkParas::of(0, 0, 0)},
        {"ClearChessRPC", online::NetworkParas::of(0, -1, 0)},
        {"SetWangDangerRpc", online::NetworkParas::of(std::vector<int>{1, 2}, std::vector<int>{0})},
        {"SetWangDangerRpc", online::NetworkParas::of(std::vector<int>{4}, std::vector<int>{0})},
        {"PawnDeadRpc", online::NetworkParas::of(3)},  // eliminated already
        {"PawnDeadRpc", online::NetworkParas::of(4)},
    };
    for (const auto& [name, paras] : bad) g.client().receive(type, name, paras.text());
    EXPECT_EQ(g.picture(), before);
    EXPECT_EQ(g.model().currentSelected, nullptr);
    EXPECT_EQ(g.label("txt_wangDanger"), "红方被绿方将军\n");
    EXPECT_EQ(g.game().pawnDeadOrders, std::vector<int>{3});
    EXPECT_EQ(engine::Log::lines().size(), std::size(bad));
}

TEST(V4PGame, ReplayShowsEachStepWithItsEliminatedSeatsAndLastMove) {
    V4PGame g;
    std::string opening = g.picture();
    g.place({0, {4, 8}}, 0, 车);
    g.move({0, {4, 8}}, {0, {4, 9}});
    g.move({1, {4, 6}}, {1, {4, 5}});
    std::string end = g.picture();
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
    }
    EXPECT_EQ(g.game().state, GameState::Replay);
    EXPECT_EQ(g.picture(), opening);
    EXPECT_FALSE(g.game().allPawns[2].isDead);
    EXPECT_TRUE(g.model().currentMarks.empty());
    {
        auto scope = g.client().enter();
        g.game().ReplayProgressBarUpdated(0.5f);
    }
    EXPECT_TRUE(g.game().allPawns[2].isDead);
    EXPECT_EQ(g.label("txt_diedPawn"), "黑方已被消灭\n");
    EXPECT_EQ(g.model().currentMarks.at(0), g.point({0, {4, 9}}));
    {
        auto scope = g.client().enter();
        g.game().ReplayProgressBarUpdated(1);
    }
    EXPECT_EQ(g.picture(), end);
    EXPECT_EQ(g.model().currentMarks.at(0), g.point({1, {4, 5}}));
    EXPECT_EQ(g.game().currentPawnID, 3);
}

TEST(V4PGame, ViewControlsSwitchArrangementModeViewAndTransparency) {
    V4PGame g;
    auto scope = g.client().enter();
    V4P_ChineseChessGameUI& panel = g.panel();
    g.game().isRotationMode = true;
    panel.btn_3d->onClick.raise();
    engine::Transform* b0 = g.model().boardTransform(0);
    engine::Transform* b1 = g.model().boardTransform(1);
    EXPECT_EQ(b0->localPosition(), engine::Vec3(-13, 0, 0));
    EXPECT_EQ(b1->localPosition(), engine::Vec3(13, 0, 0));
    EXPECT_NEAR(b1->localEulerAngles().x, -40, 1e-3);
    EXPECT_FALSE(panel.btn_switch->interactable);
    EXPECT_FALSE(panel.btn_switchCam->interactable);
    EXPECT_EQ(panel.btn_3d->text, "3D");
    EXPECT_FALSE(g.game().isRotationMode) << "side by side is always move mode";
    EXPECT_EQ(panel.btn_switch->text, "落子\n模式");
    panel.btn_3d->onClick.raise();
    EXPECT_EQ(b1->localPosition(), engine::Vec3(0, 0, 0));
    EXPECT_NEAR(b1->localEulerAngles().x, -90, 1e-3);
    EXPECT_TRUE(g.game().isRotationMode);
    EXPECT_EQ(panel.btn_3d->text, "2D");
    EXPECT_TRUE(g.game().modelMovement->canMove);
    for (int expected : {1, 2, 3, 0}) {
        panel.btn_switchCam->onClick.raise();
        EXPECT_EQ(g.game().camId, expected);
    }
    auto boardMaterial = [&](int i) {
        return g.model()
            .boardTransform(i)
            ->gameObject()
            .getComponentInChildren<engine::MeshRenderer>()
            ->material;
    };
    panel.slider_alpha->setValue(0.9f);
    EXPECT_TRUE(boardMaterial(0).transparent);
    EXPECT_FLOAT_EQ(boardMaterial(1).getColor("_BaseColor").a, 0.9f);
    panel.slider_alpha->setValue(0.91f);
    EXPECT_FALSE(boardMaterial(0).transparent);
    EXPECT_FALSE(boardMaterial(1).transparent);
}

// Every seat is played by the random computer player until the game ends.
void playToTheEnd(V4PGame& g) {
    for (int i = 0; i < 20000 && g.game().state == GameState::InGame; ++i) {
        auto scope = g.client().enter();
        if (g.game().IsMyTurn()) {
            g.game().AIMove();
        } else {
            g.client().frames(1, 1.0);
        }
    }
}

TEST(V4PGame, ASingleModeGameOfComputerMovesPlaysToItsEnd) {
    V4PGame g;
    g.world().setRandom(std::make_unique<engine::Random>(11));
    playToTheEnd(g);
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_GE(g.game().pawnDeadOrders.size(), 3u);
    EXPECT_NE(g.label("txt_result"), "");
}

TEST(V4PGame, AFourSeatRoomWithComputersPlaysToItsEndAndReportsEverySeat) {
    auto ai = online::RoomInfo::aiID;
    online::RoomInfo room = testgame::makeRoom({1, ai, ai, ai}, {}, online::TimeLimitType::NoLimit,
                                               online::ChessGameType::Vertical_4P_ChineseChess);
    V4PGame g(room, 1, 5);
    playToTheEnd(g);
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_GE(g.game().pawnDeadOrders.size(), 3u);
    EXPECT_EQ(count(g.client().callNames(), "ScoreChangeServerRpc"), 4)
        << "the local user and three computer seats";
}

}  // namespace
}  // namespace games::chinese_chess::four_seat
