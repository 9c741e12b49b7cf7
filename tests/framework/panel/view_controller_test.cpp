// The camera controllers on the manual clock with injected input: easing, limits, the rule that
// a drag starting on the in-game panel is ignored until release, and the pinch.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/cam_movement.h"
#include "framework/game_ui_base.h"
#include "framework/game_ui_layout.h"
#include "framework/model_movement.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace framework {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kBoardPoint{640, 400};  // a screen point off the panel's controls

class ViewWorld : public ::testing::Test {
protected:
    ViewWorld() {
        engine::Log::setQuiet(true);
        world.service<engine::UiSystem>();
        input().movePointer(kBoardPoint);
    }

    // Places the camera 10 units back along its own view, so it looks at the origin with pitch 45,
    // which is where the expected starting angle and distance come from. The fixed sensitivities
    // set the scale of all later numbers: 50 pixels are Mouse X 5 and turn by 10 degrees, and one
    // wheel notch is 0.1 * 10 = 1 unit.
    template <typename T>
    T* addCamera() {
        // The panel, the camera and the sensitivities are all in place when this block closes, so
        // the controller never runs half set up.
        engine::World::Construction build(world);
        ui = world.createObject("GameUI")->addComponent<GameUIBase>();
        BuildGameUILayout(*ui);
        engine::GameObject* cam = world.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<engine::Camera>();
        cam->transform().setEulerAngles({45, 0, 0});
        cam->transform().setPosition(-cam->transform().forward() * 10.0f);
        T* mover = cam->addComponent<T>();
        mover->pointerSensitivity = 2;
        mover->wheelSensitivity = 10;
        return mover;
    }

    engine::Input& input() { return world.service<engine::Input>(); }
    void step(double seconds = 1.0 / 60) {
        clock->advance(seconds);
        world.runFrame();
    }
    // Drags the pointer by `delta` pixels with button 0 held, starting at `from`.
    void drag(Vec2 from, Vec2 delta) {
        // Every event gets its own frame. The first lets the jump to the starting point pass with
        // the button up, the second shows the press at that point, the third delivers the whole
        // movement at once, and the last shows the release so that the next drag starts afresh.
        input().movePointer(from);
        step();
        input().pressMouse(0);
        step();
        input().movePointer(from + delta);
        step();
        input().releaseMouse(0);
        step();
    }
    // ui is null until addCamera() has run, so call that first.
    Vec2 onPanel() const { return ui->btn_lose->screenRect().center(); }

    engine::ManualClock* clock = new engine::ManualClock;
    engine::World world{std::unique_ptr<engine::Clock>(clock)};
    engine::World::Scope scope{world};
    GameUIBase* ui = nullptr;
};

// Each frame covers 5 * seconds of the remaining way, at most all of it. From yaw 0 to 80, 0.1 s
// gives 40, another 0.1 s gives 60, and 0.25 s would be 1.25, so it arrives at 80.
TEST_F(ViewWorld, CamMovementStartsFromTheCameraAndEasesAtDamperFive) {
    CamMovement* cam = addCamera<CamMovement>();
    step();
    EXPECT_NEAR(cam->CurrentAngles.x, 45, 1e-3);
    EXPECT_NEAR(cam->CurrentDistance, 10, 1e-3);

    cam->SetCamEuler({45, 80}, true);
    struct Frame {
        double seconds;
        float yaw;
    };
    for (Frame f :
         {Frame{0.1, 40}, Frame{0.1, 60}, Frame{0.25, 80}}) {  // k = 0.5, 0.5, then snapped
        step(f.seconds);
        EXPECT_NEAR(cam->CurrentAngles.y, f.yaw, 1e-3) << "after " << f.seconds << " s";
    }
    // The position follows from the eased angles and distance, so the camera stays on its orbit
    // around the target.
    Vec3 expected = cam->target - cam->transform().forward() * cam->CurrentDistance;
    EXPECT_TRUE(engine::math::approx(cam->transform().position(), expected, 1e-3f));
}

TEST_F(ViewWorld, CamMovementSetCamEulerWithoutLerpShowsAtOnce) {
    CamMovement* cam = addCamera<CamMovement>();
    step();
    // No frame runs after this call, so both the angles and the transform must change within it.
    cam->SetCamEuler({30, -20}, false);
    EXPECT_FLOAT_EQ(cam->CurrentAngles.x, 30);
    EXPECT_NEAR(cam->transform().eulerAngles().y, -20, 1e-3);
}

TEST_F(ViewWorld, CamMovementKeepsPitchAndDistanceWithinTheirRanges) {
    CamMovement* cam = addCamera<CamMovement>();
    step();
    // 45 + 60 would be 105, which is held at 90. The next drag asks for -240 degrees and is held
    // at -90.
    drag(kBoardPoint, {0, 300});  // pointer down: Mouse Y -30, pitch +60 -> clamped
    EXPECT_FLOAT_EQ(cam->targetAngles.x, 90);
    drag(kBoardPoint, {0, -1200});
    EXPECT_FLOAT_EQ(cam->targetAngles.x, -90);
    drag(kBoardPoint, {50, 0});  // Mouse X 5: yaw +10
    EXPECT_FLOAT_EQ(cam->targetAngles.y, 10);

    // The wheel asks for 500 units, far past both ends, so the distance stops at 1 and later at
    // 100.
    input().scroll(500);  // wheel towards the board
    step();
    // A frame of 0.3 s covers the whole remaining way, since 5 * 0.3 exceeds 1, so the shown
    // distance equals the steered one.
    step(0.3);
    EXPECT_FLOAT_EQ(cam->targetDistance, 1);
    EXPECT_FLOAT_EQ(cam->CurrentDistance, 1);
    input().scroll(-500);
    step();
    step(0.3);
    EXPECT_FLOAT_EQ(cam->CurrentDistance, 100);
}

// The decision falls on the frame of the press and holds until release, so moving off the panel
// with the button down doesn't start a turn.
TEST_F(ViewWorld, ADragStartedOnThePanelIsIgnoredUntilRelease) {
    CamMovement* cam = addCamera<CamMovement>();
    step();
    input().movePointer(onPanel());
    input().pressMouse(0);
    step();
    EXPECT_TRUE(cam->isPointerOnUI());
    input().movePointer(kBoardPoint);  // leaves the panel, button still held
    step();
    // The wheel is blocked along with the drag, although the pointer is already over the board.
    input().scroll(1);
    input().movePointer(kBoardPoint + Vec2(100, 0));
    step();
    EXPECT_FLOAT_EQ(cam->targetAngles.y, 0);
    EXPECT_FLOAT_EQ(cam->targetDistance, 10);
    input().releaseMouse(0);
    step();
    EXPECT_FALSE(cam->isPointerOnUI());
    // The same drag now counts in full and gives exactly 10, so nothing of the ignored 100 pixels
    // was saved up.
    drag(kBoardPoint, {50, 0});
    EXPECT_FLOAT_EQ(cam->targetAngles.y, 10);
}

// The open rank list covers the board over its whole rectangle: a drag that starts on its title
// strip, its margins or its bottom strip turns nothing, and the wheel over it zooms nothing.
TEST_F(ViewWorld, TheOpenRankListTakesDragsAndTheWheelOverItsWholeRectangle) {
    CamMovement* cam = addCamera<CamMovement>();
    step();
    const Vec2 onRankList[] = {{640, 80}, {260, 360}, {500, 650}, {1030, 100}};
    // The same points are tried with the list closed, where they must turn and zoom. Without that
    // half, a point that never reacts would pass unnoticed.
    for (bool open : {true, false}) {
        ui->panel_rank100->setActive(open);
        for (Vec2 at : onRankList) {
            // Each point starts from the same yaw and distance, because a drag that did count has
            // changed both.
            cam->SetCamEuler({45, 0}, false);
            cam->targetDistance = 10;
            drag(at, {50, 0});
            input().movePointer(at);
            input().scroll(1);  // one notch: 0.1 * 10
            step();
            EXPECT_FLOAT_EQ(cam->targetAngles.y, open ? 0 : 10) << at.x << "," << at.y;
            EXPECT_NEAR(cam->targetDistance, open ? 10 : 9, 1e-4) << at.x << "," << at.y;
        }
    }
}

// canMove blocks input, not easing: the yaw still reaches the 30 set before, while the drag and
// the wheel change nothing.
TEST_F(ViewWorld, CamMovementWithoutMoveStillEasesButIgnoresAllInput) {
    CamMovement* cam = addCamera<CamMovement>();
    step();
    cam->SetCamEuler({45, 30}, true);
    cam->canMove = false;
    drag(kBoardPoint, {50, 0});
    input().scroll(3);
    step(0.3);
    EXPECT_FLOAT_EQ(cam->targetAngles.y, 30);
    EXPECT_FLOAT_EQ(cam->CurrentAngles.y, 30);
    EXPECT_FLOAT_EQ(cam->targetDistance, 10);
}

// ---- touch

engine::Touch finger(int id, Vec2 at, engine::TouchPhase phase) {
    return {id, at, {0, 0}, phase};
}

class Pinch : public ViewWorld {
protected:
    void SetUp() override {
        // The platform is set before the controller is built, and one frame then lets it take its
        // start from the camera.
        input().setPlatform(engine::RuntimePlatform::Android);
        cam = addCamera<CamMovement>();
        step();
    }
    // Two fingers `apart` pixels apart around the board point.
    void twoFingers(float apart, engine::TouchPhase phase) {
        // The fingers lie evenly around the board point, so only their gap changes between calls.
        // The frame is fixed at 0.1 s because the zoom is scaled by the frame time.
        input().setTouches({finger(0, kBoardPoint - Vec2(apart / 2, 0), phase),
                            finger(1, kBoardPoint + Vec2(apart / 2, 0), phase)});
        step(0.1);
    }
    void lift() {
        input().setTouches({});
        step(0.1);
    }
    // The steered distance after spreading from `from` to `to` pixels: 10 - (to - from) * 0.1 s
    // * 10.
    static float after(float from, float to) { return 10 - (to - from) * 0.1f * 10; }

    CamMovement* cam = nullptr;
};

// The first frame with two fingers only sets the starting gap. Spreading from 40 to 44 then gives
// 10 - 4 * 0.1 * 10 = 6.
TEST_F(Pinch, AfterOneFingerMeasuresFromTheFirstTwoFingerFrame) {
    input().setTouches({finger(0, kBoardPoint, engine::TouchPhase::Began)});
    step(0.1);
    twoFingers(40, engine::TouchPhase::Began);
    twoFingers(44, engine::TouchPhase::Moved);
    EXPECT_NEAR(cam->targetDistance, after(40, 44), 1e-3);
}

// Here no frame with one finger comes first, so the starting gap can't depend on having seen one.
TEST_F(Pinch, StartingWithBothFingersInOneFrameMeasuresFromThatFrame) {
    twoFingers(40, engine::TouchPhase::Began);
    twoFingers(44, engine::TouchPhase::Moved);
    EXPECT_NEAR(cam->targetDistance, after(40, 44), 1e-3);
}

// The first pinch leaves 6, and closing from 200 to 198 adds 2, giving 8. If the old gap of 44
// were still in use, the jump to 200 would count as a spread of 156 and throw the camera to its
// nearest distance.
TEST_F(Pinch, ASecondPinchDoesNotMeasureFromTheFirst) {
    twoFingers(40, engine::TouchPhase::Began);
    twoFingers(44, engine::TouchPhase::Moved);
    lift();
    float before = cam->targetDistance;
    twoFingers(200, engine::TouchPhase::Began);
    twoFingers(198, engine::TouchPhase::Moved);
    EXPECT_NEAR(cam->targetDistance, before - (198 - 200) * 0.1f * 10, 1e-3);
}

// One finger turns at the same scale as the mouse, 50 pixels for 10 degrees, and must leave the
// distance alone.
TEST_F(Pinch, OneMovingFingerTurns) {
    input().setTouches({finger(0, kBoardPoint, engine::TouchPhase::Began)});
    step();
    input().setTouches({finger(0, kBoardPoint + Vec2(50, 0), engine::TouchPhase::Moved)});
    step();
    EXPECT_FLOAT_EQ(cam->targetAngles.y, 10);
    EXPECT_FLOAT_EQ(cam->targetDistance, 10);
}

// ---- the model controller

TEST_F(ViewWorld, ModelMovementTurnsTheModelTowardTheSteeredRotation) {
    engine::GameObject* board = world.createObject("Board");
    ModelMovement* mover;
    {
        mover = addCamera<ModelMovement>();
        mover->model = &board->transform();
    }
    step();
    mover->SetCamEuler({0, 90, 0}, true);
    // Only a wide range is checked while the model is on its way; the exact angle is checked after
    // the longer frame below has finished the turn.
    step(0.1);  // halfway
    float angle = glm::degrees(glm::angle(board->transform().rotation()));
    EXPECT_GT(angle, 1);
    EXPECT_LT(angle, 89);
    step(0.3);
    EXPECT_NEAR(board->transform().eulerAngles().y, 90, 1e-2);

    mover->SetCamEuler({0, 0, 0}, false);
    EXPECT_NEAR(glm::degrees(glm::angle(board->transform().rotation())), 0, 1e-2);

    drag(kBoardPoint, {10, 0});  // Mouse X 1: -(1 * 2) * 2 = -4 degrees about up
    // rotateObject() carries the steered rotation, which takes the full turn at once, while the
    // model itself eases after it.
    EXPECT_NEAR(mover->rotateObject()->eulerAngles().y, -4, 1e-3);
}

// Unlike CamMovement, this controller keeps the wheel working when canMove is false, and only
// turning is blocked. Half a notch brings the distance from 10 to 9.5.
TEST_F(ViewWorld, ModelMovementZoomsWithTheWheelEvenWhenItMayNotTurn) {
    engine::GameObject* board = world.createObject("Board");
    ModelMovement* mover = addCamera<ModelMovement>();
    mover->model = &board->transform();
    step();
    mover->canMove = false;
    input().scroll(0.5f);  // 0.05 * 10
    step();
    EXPECT_FLOAT_EQ(mover->targetDistance, 9.5f);
    drag(kBoardPoint, {10, 0});
    EXPECT_NEAR(glm::degrees(glm::angle(mover->rotateObject()->rotation())), 0, 1e-3);
    // The steered distance changes at once but the camera eases towards it, so this longer frame
    // is needed before its position can be compared.
    step(0.3);
    Vec3 expected = mover->target - mover->transform().forward() * 9.5f;
    EXPECT_TRUE(engine::math::approx(mover->transform().position(), expected, 1e-3f));
}

}  // namespace
}  // namespace framework
