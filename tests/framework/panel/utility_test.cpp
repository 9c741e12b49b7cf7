// The shared helpers and the small scene components.
#include "framework/utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "framework/destroy_self.h"
#include "framework/enable_event.h"
#include "framework/facing_cam.h"
#include "framework/game_ui_base.h"
#include "framework/game_ui_layout.h"
#include "framework/grid_bw_state.h"
#include "framework/mobile_auto_name_change.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace framework {
namespace {

// The count is neither bytes nor characters: the Chinese character counts 2 though it takes three
// bytes in UTF-8, so "a中" is 1 + 2 = 3. The emoji counts 4, which matches two UTF-16 units at 2
// each.
TEST(TextLength, CountsTwoForEveryCharacterBeyondOneByte) {
    struct Case {
        const char* text;
        int length;
    };
    for (Case c : {Case{"", 0}, Case{"abc", 3}, Case{"a中", 3}, Case{"中文名字", 8}, Case{"é", 2},
                   Case{"😀", 4}, Case{"user_01", 7}}) {
        EXPECT_EQ(Utility::Text_Length(c.text), c.length) << c.text;
    }
}

// Draws the integers of a fixed script, so a shuffle can be followed by hand.
class Scripted : public engine::RandomSource {
public:
    explicit Scripted(std::vector<int> draws) : draws_(std::move(draws)) {}
    // Each draw is checked against the bounds the caller asked for. at() throws when the script
    // runs out, so a draw too many fails the test.
    int range(int min, int maxExclusive) override {
        int v = draws_.at(next_++);
        EXPECT_GE(v, min);
        EXPECT_LT(v, maxExclusive);
        return v;
    }
    // Takes nothing from the script, so it can't shift the integers that follow.
    float rangeFloat(float min, float) override { return min; }

private:
    std::vector<int> draws_;
    size_t next_ = 0;
};

// Traced through the script, "abcd" becomes "adcb" after swapping 1 and 3, stays so when 2 is
// swapped with itself, and becomes "dacb" after swapping 0 and 1.
TEST(ShuffleList, SwapsEachLastPlaceWithADrawnOne) {
    std::vector<char> list{'a', 'b', 'c', 'd'};
    Scripted random({1, 2, 0});  // n = 4: swap 1,3; n = 3: swap 2,2; n = 2: swap 0,1
    Utility::ShuffleList(list, random);
    EXPECT_EQ(std::string(list.begin(), list.end()), "dacb");

    std::vector<int> one{7}, none;
    // The script is empty, so a single draw would throw. Lists of one or no element must be left
    // alone without drawing.
    Scripted unused({});
    Utility::ShuffleList(one, unused);
    Utility::ShuffleList(none, unused);
    EXPECT_EQ(one, std::vector<int>{7});
}

// The fixed seed makes the run repeatable. An even shuffle gives each of the 6 orders about 100 of
// the 600 runs, so more than 50 is a loose bound that still catches a strong bias.
TEST(ShuffleList, ReachesEveryOrderOfThree) {
    engine::Random random(11);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> v{0, 1, 2};
        Utility::ShuffleList(v, random);
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) EXPECT_GT(count, 50);
}

// The order is part of the contract, so the first, tenth and last names are pinned. The size is
// asserted first because index 9 is read below, and the base name itself must not be listed.
TEST(ScoreRecordKinds, ListTheTwelveModeTablesInDatabaseOrder) {
    auto names = Utility::GetSubclassNames();
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names.front(), "UserGameScore_Go_12");
    EXPECT_EQ(names[9], "UserGameScore_Loop_ChineseChess_MaChe_Ex");
    EXPECT_EQ(names.back(), "UserGameScore_Loop_InternationalChess");
    EXPECT_EQ(std::count(names.begin(), names.end(), "UserGameScore"), 0);
}

// Null is 0, White is 1 and Black is 2. Changing the order of the enumerators would change these
// integers, and this test would fail.
TEST(EnumConversion, GoesBothWays) {
    std::vector<GridBWState> states{GridBWState::Black, GridBWState::Null, GridBWState::White};
    EXPECT_EQ(Utility::EnumArrayToIntArray(states), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(Utility::IntArrayToEnumArray<GridBWState>({2, 0, 1}), states);
}

// ---- in a world

class SceneHelpers : public ::testing::Test {
protected:
    SceneHelpers() {
        engine::Log::setQuiet(true);
        world.service<engine::UiSystem>();
    }
    // The clock moves before the frame runs, so that frame already sees the elapsed time.
    void step(double seconds = 0.1) {
        clock->advance(seconds);
        world.runFrame();
    }
    engine::Input& input() { return world.service<engine::Input>(); }

    // The world takes ownership of the clock, so it must not be deleted here. The order of clock,
    // world and scope matters, since each is built from the one before.
    engine::ManualClock* clock = new engine::ManualClock;
    engine::World world{std::unique_ptr<engine::Clock>(clock)};
    engine::World::Scope scope{world};
};

// Three situations must answer false: no panel in the scene, the pointer over a foreign button,
// and the pointer over empty board. Only a control of the panel answers true.
TEST_F(SceneHelpers, PointerOnUIOnlyOverTheGamePanel) {
    engine::Button* other;
    GameUIBase* ui;
    {
        engine::World::Construction build(world);
        other = world.createObject("menu button")->addComponent<engine::Button>();
        other->place({0, 0}, {600, 600}, {100, 50});
        input().movePointer(other->screenRect().center());
        EXPECT_FALSE(Utility::IsPointerOnUI());  // no panel in the scene
        ui = world.createObject("GameUI")->addComponent<GameUIBase>();
        BuildGameUILayout(*ui);
    }
    step();
    EXPECT_FALSE(Utility::IsPointerOnUI());  // a widget, but not the panel's
    input().movePointer(ui->btn_lose->screenRect().center());
    EXPECT_TRUE(Utility::IsPointerOnUI());
    input().movePointer({640, 400});
    EXPECT_FALSE(Utility::IsPointerOnUI());
}

// The object must still exist 0.4 s after its creation and be gone by 0.8 s. The last step gives
// the removal one more frame to take effect.
TEST_F(SceneHelpers, DestroySelfRemovesItsObjectAfterItsDuration) {
    world.createObject("effect")->addComponent<DestroySelf>();
    step();
    step(0.3);
    EXPECT_NE(world.find("effect"), nullptr);
    step(0.3);
    step();
    EXPECT_EQ(world.find("effect"), nullptr);
}

TEST_F(SceneHelpers, EnableEventRaisesOnEveryEnable) {
    int raised = 0;
    EnableEvent* e;
    {
        // The component isn't enabled until this block closes, so a handler subscribed inside it
        // still catches the first enable. Subscribing after the block would miss it.
        engine::World::Construction build(world);
        e = world.createObject("e")->addComponent<EnableEvent>();
        e->OnEnableEv.subscribe([&] { ++raised; });
    }
    EXPECT_EQ(raised, 1);
    e->gameObject().setActive(false);
    e->gameObject().setActive(true);
    // Switching off and on again adds exactly one, so disabling raises nothing.
    EXPECT_EQ(raised, 2);
}

TEST_F(SceneHelpers, MobileAutoNameChangeRaisesOnlyOnPhones) {
    for (auto [platform, expected] : {std::pair{engine::RuntimePlatform::Desktop, 0},
                                      std::pair{engine::RuntimePlatform::Android, 1},
                                      std::pair{engine::RuntimePlatform::IOS, 1}}) {
        // The platform has to be set before the component is built, because the event is raised as
        // the construction block closes and no frame runs afterwards.
        input().setPlatform(platform);
        int raised = 0;
        {
            engine::World::Construction build(world);
            auto* m = world.createObject("m")->addComponent<MobileAutoNameChange>();
            m->OnMobile.subscribe([&] { ++raised; });
        }
        EXPECT_EQ(raised, expected);
    }
}

TEST_F(SceneHelpers, FacingCamLooksTheWayTheCameraLooks) {
    engine::GameObject* cam = world.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>();
    cam->transform().setEulerAngles({30, 60, 0});
    engine::GameObject* sign = world.createObject("sign");
    sign->addComponent<FacingCam>();
    step();
    // The two forward directions are compared, so the sign ends up parallel to the camera's view
    // and doesn't turn towards the camera's position.
    EXPECT_TRUE(engine::math::approx(sign->transform().forward(), cam->transform().forward()));
}

}  // namespace
}  // namespace framework
