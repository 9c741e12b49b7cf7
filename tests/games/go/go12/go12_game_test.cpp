// Go on the twelve-faced body in its scene: a click on a face plays the point under it, a
// capture across a face edge, ko, a whole single-mode game to the end by counting, resignation,
// replay, turning, the relayed messages and their checks, and the computer seat.
#include <gtest/gtest.h>

#include "games/go/stones/bw_piece.h"
#include "go12_fixture.h"
#include "online/menu.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/testing/driver.h"
#include "platform/ui/widgets.h"

namespace games::go::go12 {
namespace {

using framework::GameState;
using framework::GridBWState;
using testing::Go12Game;

// The point whose stone faces the camera most directly.
FaceChessGrid* facingTheCamera(Go12Game& g) {
    engine::Vec3 eye = engine::Camera::main(g.world())->transform().position();
    FaceChessGrid* best = nullptr;
    // The dot product of two unit vectors is at least -1, so the first point always replaces this
    // start value and best is set whenever the model has points.
    float bestFacing = -2;
    for (framework::ChessGridBase* p : g.model().AllPoints()) {
        float facing = glm::dot(p->WorldUp(), glm::normalize(eye - p->WorldPos()));
        // The comma joins both assignments under the one condition; with a strict comparison, the
        // earlier of two equally facing points is kept.
        if (facing > bestFacing) bestFacing = facing, best = static_cast<FaceChessGrid*>(p);
    }
    return best;
}

TEST(Go12Game, AClickOnAFacePlaysThePointUnderIt) {
    Go12Game g;
    engine::testing::Driver driver(g.world());
    FaceChessGrid* target = facingTheCamera(g);
    ASSERT_TRUE(driver.tap({target->parentFace, target->coord.x, target->coord.y}));
    EXPECT_EQ(target->State(), GridBWState::Black);
    EXPECT_EQ(g.game().currentPawnID, 1);
    ASSERT_EQ(g.model().currentMarks.size(), 1u);
    EXPECT_EQ(g.model().currentMarks[0], target);
}

// A tap exactly on a point that faces the camera picks that point, in many orientations of the
// body, for points on a face's diagonal too (the ray must not slip between its two triangles).
TEST(Go12Game, AnExactTapOnAFacingPointPicksIt) {
    Go12Game g;
    auto scope = g.client().enter();
    engine::Camera* cam = engine::Camera::main(g.world());
    engine::Vec3 eye = cam->transform().position();
    auto& input = g.world().service<engine::Input>();
    int taps = 0, wrong = 0;
    // The loops give 4 * 4 * 3 = 48 orientations.
    for (float x : {0.0f, 40.0f, 80.0f, 130.0f})
        for (float y : {0.0f, 45.0f, 100.0f, 210.0f})
            for (float z : {0.0f, 25.0f, 60.0f}) {
                g.model().transform().setEulerAngles({x, y, z});
                for (framework::ChessGridBase* p : g.model().AllPoints()) {
                    // Skips points turned away from the camera or seen at a grazing angle: 0.3 is
                    // the cosine of about 72.5 degrees between the point's normal and the
                    // direction to the eye.
                    if (glm::dot(p->WorldUp(), glm::normalize(eye - p->WorldPos())) < 0.3f)
                        continue;
                    engine::Vec3 shown = cam->worldToScreenPoint(p->WorldPos());
                    input.movePointer({shown.x, shown.y});
                    auto hit = engine::physics::raycastFromPointer(
                        g.world(), 1000, engine::physics::withTag("Face"));
                    ++taps;
                    // A ray that misses every face counts as wrong too, which is how a gap between
                    // two triangles would show up.
                    if (!hit || g.model().GetGridPos(hit->point) != p) ++wrong;
                }
            }
    EXPECT_EQ(wrong, 0) << wrong << " of " << taps << " exact taps picked another point";
}

TEST(Go12Game, AStoneOnAFaceEdgeIsCapturedFromTheNextFace) {
    Go12Game g;
    FaceChessGrid* across = g.model().GetNeighbors(0, {0, 2})[0];
    // If this neighbour lay on face 0 the capture would not cross an edge and the test would prove
    // nothing about it.
    ASSERT_NE(across->parentFace, 0);
    g.play(0, 1, 2);
    g.play(0, 0, 2);  // white on the edge
    g.play(0, 0, 1);
    // White's stones on faces 5 and 6 only use up its turns while black closes the remaining
    // sides.
    g.play(5, 2, 2);
    g.play(0, 0, 3);
    g.play(6, 2, 2);
    g.play(across->parentFace, across->coord.x, across->coord.y);
    EXPECT_EQ(g.point(0, 0, 2)->State(), GridBWState::Null);
    // Black has played four stones; white has played three and lost one, which leaves 2.
    EXPECT_EQ(g.panel().txt_blackCounter->text, "4");
    EXPECT_EQ(g.panel().txt_whiteCounter->text, "2");
    ASSERT_TRUE(g.game().lastStepInfo);
    EXPECT_EQ(g.game().lastStepInfo->current.target, across);
    EXPECT_EQ(g.game().lastStepInfo->otherChanges.size(), 1u);
    ASSERT_EQ(g.model().currentMarks.size(), 1u);
    EXPECT_EQ(g.model().currentMarks[0], across)
        << "the mark is on the placed stone, not the captured one";
}

TEST(Go12Game, KoRetakeAcrossAnEdgeIsRefusedUntilAnotherStoneIsPlayed) {
    Go12Game g;
    // White's lone stone on the edge point (0, 2) of face 0 is taken; white could retake at once.
    Go_12_ModelMgr& m = g.model();
    FaceChessGrid* eye = g.point(0, 0, 2);
    std::vector<FaceChessGrid*> around = m.GetNeighbors(0, {0, 2});
    FaceChessGrid* taker = around[1];  // (1, 2)
    // The three plays from this list start at index 1 because index 0 is taken to be the eye
    // itself, relying on the neighbour order that also puts (1, 2) at index 1 above.
    std::vector<FaceChessGrid*> takerAround = m.GetNeighbors(taker->parentFace, taker->coord);
    // Black: the three other sides of the eye; white: the three other sides of the taker.
    g.play(around[0]->parentFace, around[0]->coord.x, around[0]->coord.y);
    g.play(takerAround[1]->parentFace, takerAround[1]->coord.x, takerAround[1]->coord.y);
    g.play(around[2]->parentFace, around[2]->coord.x, around[2]->coord.y);
    g.play(takerAround[2]->parentFace, takerAround[2]->coord.x, takerAround[2]->coord.y);
    g.play(around[3]->parentFace, around[3]->coord.x, around[3]->coord.y);
    g.play(takerAround[3]->parentFace, takerAround[3]->coord.x, takerAround[3]->coord.y);
    // Black has nothing left to prepare and plays elsewhere, so that white is the one to move into
    // the eye.
    g.play(8, 2, 2);
    g.play(0, 0, 2);  // white into the eye
    // White's stone had this point as its last liberty, and the black stone placed here is now
    // itself open to capture from the eye alone.
    g.play(0, 1, 2);  // black takes it
    ASSERT_EQ(eye->State(), GridBWState::Null);
    ASSERT_EQ(g.game().currentPawnID, 1);
    g.play(0, 0, 2);
    EXPECT_EQ(eye->State(), GridBWState::Null) << "the retake is refused";
    EXPECT_EQ(g.game().currentPawnID, 1);
    // Two passes, white's and then black's, bring the turn back to white with the stones
    // unchanged.
    g.pass();
    g.pass();
    g.play(0, 0, 2);
    EXPECT_EQ(eye->State(), GridBWState::Null) << "passes do not lift the refusal";
    // White and black each add a stone elsewhere, so the retake no longer brings back the position
    // before black's capture.
    g.play(9, 2, 2);
    g.play(10, 2, 2);
    g.play(0, 0, 2);
    EXPECT_EQ(eye->State(), GridBWState::White);
    EXPECT_EQ(taker->State(), GridBWState::Null) << "after other stones the retake is allowed";
}

TEST(Go12Game, SingleModeGameEndsByCountingAtTheThreshold) {
    // The room variant is needed because the step count is read from the current room, which the
    // constructor without network managers does not set up.
    Go12Game g(
        testgame::makeRoom({1}, {}, online::TimeLimitType::NoLimit, online::ChessGameType::Go_12),
        true);
    g.play(3, 2, 2);  // one black stone: every empty point is black's
    // One stone and 118 passes make 119 steps, one short of the 120 at which the game may be ended
    // by counting.
    for (int i = 1; i < 119; ++i) g.pass();
    {
        auto scope = g.client().enter();
        ASSERT_EQ(g.client().rooms()->CurrentRoom()->totalSteps, 119);
        g.game().OnGameOverClick();
        EXPECT_EQ(g.client().label("txt_info"), CountingRefusalText(120, online::Menu::isCn()));
        EXPECT_EQ(g.game().state, GameState::InGame);
        // Counting for information works below the threshold and leaves the game running.
        g.game().OnCalculate();
    }
    // Twelve faces of 6 * 6 points make 432, all of them black's. The scores show 3.75 moved from
    // black to white: 432 - 3.75 = 428.25 against 0 + 3.75.
    EXPECT_EQ(g.client().label("txt_blackScore"), "428.25");
    EXPECT_EQ(g.client().label("txt_whiteScore"), "3.75");
    auto* cross = dynamic_cast<BWPiece*>(g.point(11, 5, 5)->Piece());
    EXPECT_TRUE(cross->crossShown());
    {
        auto scope = g.client().enter();
        g.game().OnCloseCalculatePanel();
        EXPECT_FALSE(cross->crossShown());
        // This pass is step 120, so the same click that was refused before now ends the game.
        g.pass();
        g.game().OnGameOverClick();
    }
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_result"), "黑方胜");
    EXPECT_EQ(g.client().label("txt_panel_over_score"), "黑子：428.25\n白子：3.75");
}

TEST(Go12Game, ResignationEndsTheGameAndReplayShowsEachStep) {
    Go12Game g;
    g.play(0, 1, 1);
    g.play(4, 2, 3);
    std::string face4 = g.picture(4);
    {
        auto scope = g.client().enter();
        g.game().OnLoseClick();
    }
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_panel_over_score"), "");
    // The recorder holds the start position as well as the two moves, hence 3.
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 3);
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
        EXPECT_TRUE(g.model().currentMarks.empty());
        g.game().ReplayProgressUpdated(0);
        EXPECT_TRUE(g.model().currentMarks.empty()) << "the start position has no mark";
        EXPECT_EQ(g.point(0, 1, 1)->State(), GridBWState::Null);
        // With three recorded positions, numbered 0 to 2, half progress is 0.5 * 2 = 1, the
        // position after black's stone and before white's.
        g.game().ReplayProgressUpdated(0.5f);
        ASSERT_EQ(g.model().currentMarks.size(), 1u);
        EXPECT_EQ(g.model().currentMarks[0], g.point(0, 1, 1));
        EXPECT_EQ(g.point(4, 2, 3)->State(), GridBWState::Null);
        g.game().ReplayProgressUpdated(1);
    }
    EXPECT_EQ(g.picture(4), face4);
    ASSERT_EQ(g.model().currentMarks.size(), 1u);
    EXPECT_EQ(g.model().currentMarks[0], g.point(4, 2, 3));
    EXPECT_EQ(g.panel().txt_whiteCounter->text, "1");
}

TEST(Go12Game, HoldingATurningButtonTurnsTheBodyAboutTheUpAxis) {
    Go12Game g;
    engine::Quat before = g.model().transform().rotation();
    engine::Vec3 centre = g.model().transform().position();
    g.panel().OnDown(2);
    g.client().frames(60);
    g.panel().OnUp(2);
    // Multiplying by the inverse on the right leaves the turn in world axes, so its axis can be
    // compared with the world's up vector.
    engine::Quat turned = g.model().transform().rotation() * glm::inverse(before);
    // Thirty degrees over 60 frames is half a degree per frame, so the tolerance admits about one
    // frame more or less.
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 30, 0.5);
    // The sign matters: a turn the other way would give an axis pointing down and a product near
    // -1.
    EXPECT_NEAR(glm::dot(glm::axis(turned), engine::Vec3(0, 1, 0)), 1, 1e-3);
    EXPECT_TRUE(engine::math::approx(g.model().transform().position(), centre, 1e-3f));
    engine::Quat after = g.model().transform().rotation();
    g.client().frames(30);
    EXPECT_TRUE(glm::all(glm::equal(g.model().transform().rotation(), after)))
        << "released, the body stays";
}

TEST(Go12Game, MovesRelayTheirMessagesInOrder) {
    Go12Game g(testgame::makeRoom({1, 2}, {}, online::TimeLimitType::NoLimit,
                                  online::ChessGameType::Go_12),
               false);
    ASSERT_EQ(g.game().state, GameState::InGame);
    // Messages already relayed while the scene loaded are counted here and cut off below, leaving
    // those of this one move.
    std::size_t before = g.client().relayedNames().size();
    g.play(2, 1, 1);
    std::vector<std::string> names = g.client().relayedNames();
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(names, (std::vector<std::string>{"SetManyGridStateRPC", "UpdateStepInfoRPC",
                                               "NextPawnRpc", "CalCulateNum", "RecordStepRpc"}));
    g.play(2, 2, 2);
    EXPECT_EQ(g.point(2, 2, 2)->State(), GridBWState::Null) << "off turn nothing happens";
}

TEST(Go12Game, ReceivedMessagesApplyAndBadOnesAreDropped) {
    Go12Game g(testgame::makeRoom({1, 2}, {}, online::TimeLimitType::NoLimit,
                                  online::ChessGameType::Go_12),
               false);
    auto type = online::ChessGameType::Go_12;
    // The lists are read in parallel as face, x, y and state, so the first entry puts state 1,
    // white, on (7; 3, 4). The mark goes to that first entry and not to the second one, (7; 2, 4).
    g.client().receive(type, "SetManyGridStateRPC", R"({"0":[7,7],"1":[3,2],"2":[4,4],"3":[1,0]})");
    g.client().frames(1);
    EXPECT_EQ(g.point(7, 3, 4)->State(), GridBWState::White);
    ASSERT_EQ(g.model().currentMarks.size(), 1u);
    EXPECT_EQ(g.model().currentMarks[0], g.point(7, 3, 4));
    struct Bad {
        const char* name;
        const char* paras;
    };
    // Valid faces are 0 to 11, coordinates 0 to 5 and states at most 2, so 12, 6 and 3 each lie
    // just past the end and -1 just before the start. Other rows have lists of unequal length, a
    // missing argument, or a bad face among the further changes of a step, which must drop the
    // whole message.
    for (Bad b : {Bad{"SetManyGridStateRPC", R"({"0":[12],"1":[0],"2":[0],"3":[1]})"},
                  Bad{"SetManyGridStateRPC", R"({"0":[-1],"1":[0],"2":[0],"3":[1]})"},
                  Bad{"SetManyGridStateRPC", R"({"0":[0],"1":[6],"2":[0],"3":[1]})"},
                  Bad{"SetManyGridStateRPC", R"({"0":[0],"1":[0],"2":[0],"3":[3]})"},
                  Bad{"SetManyGridStateRPC", R"({"0":[0,1],"1":[0],"2":[0],"3":[1]})"},
                  Bad{"SetGridStateRPC", R"({"0":0,"1":0,"2":-1,"3":1})"},
                  Bad{"SetGridStateRPC", R"({"0":0,"1":0,"2":0})"},
                  Bad{"UpdateStepInfoRPC", R"({"0":0,"1":0,"2":0,"3":[13],"4":[0],"5":[0]})"},
                  Bad{"UpdateStepInfoRPC", R"({"0":0,"1":9,"2":0,"3":[],"4":[],"5":[]})"},
                  Bad{"GameOverWithScoreRpc", R"({"0":2,"1":true,"2":1.5,"3":2})"}}) {
        // Clearing first makes sure the drop found below belongs to this message and not to an
        // earlier row of the same name.
        engine::Log::clear();
        g.client().receive(type, b.name, b.paras);
        g.client().frames(1);
        EXPECT_TRUE(engine::Log::contains(std::string("dropped ") + b.name)) << b.paras;
        EXPECT_EQ(g.picture(0), "......\n......\n......\n......\n......\n......\n") << b.paras;
    }
    EXPECT_FALSE(g.game().lastStepInfo);
    EXPECT_EQ(g.game().state, GameState::InGame);
    // Well-formed messages with the same names must still get through after the refusals.
    g.client().receive(type, "UpdateStepInfoRPC", R"({"0":7,"1":3,"2":4,"3":[7],"4":[2],"5":[4]})");
    g.client().receive(type, "CalCulateNum", "{}");
    g.client().receive(type, "GameOverWithScoreRpc", R"({"0":0,"1":false,"2":0,"3":0})");
    g.client().frames(1);
    ASSERT_TRUE(g.game().lastStepInfo);
    EXPECT_EQ(g.game().lastStepInfo->current.target, g.point(7, 3, 4));
    EXPECT_EQ(g.panel().txt_whiteCounter->text, "1");
    EXPECT_EQ(g.game().state, GameState::Over);
}

TEST(Go12Game, TheComputerSeatAnswersWithAMarkedStone) {
    Go12Game g(testgame::makeRoom({1, online::RoomInfo::aiID}, {}, online::TimeLimitType::NoLimit,
                                  online::ChessGameType::Go_12),
               false);
    g.play(0, 0, 0);
    // The computer does not answer within the click itself, so frames have to run before its stone
    // can be expected.
    g.client().frames(200);
    EXPECT_EQ(g.game().currentPawnID, 0);
    EXPECT_EQ(g.panel().txt_whiteCounter->text, "1");
    ASSERT_EQ(g.model().currentMarks.size(), 1u);
    EXPECT_EQ(g.model().currentMarks[0]->State(), GridBWState::White);
    // The start position, black's stone and the computer's reply make three, so the reply was
    // recorded like a player's move.
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 3);
}

}  // namespace
}  // namespace games::go::go12
