// The open rank list over the looped boards: every board point it covers is covered for the
// pointer too, so a tap there never plays on the board behind it.
#include <gtest/gtest.h>

#include <string>

#include "framework/game_ui_base.h"
#include "framework/utility.h"
#include "games/game_scenes.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/testing/driver.h"
#include "platform/testing/game_probe.h"
#include "platform/ui/widgets.h"
#include "support/shown_points.h"
#include "support/test_client.h"

namespace {

using testgame::ShownPoint;

// A looped mode in single mode with its rank list open.
class OpenRankList : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        games::registerGameScenes(world());
        world().loadScene(GetParam());
        client.frames(2);
        auto scope = client.enter();
        ui = world().findObjectOfType<framework::GameUIBase>();
        ASSERT_NE(ui, nullptr);
        ui->panel_rank100->setActive(true);
    }
    engine::World& world() { return client.world(); }
    engine::Rect rankRect() {
        return ui->panel_rank100->getComponent<engine::Panel>()->screenRect();
    }
    // The shown board points that the open rank list covers.
    std::vector<ShownPoint> covered() {
        std::vector<ShownPoint> out;
        engine::Rect r = rankRect();
        for (const ShownPoint& p : testgame::ShownPoints(world()))
            if (p.onScreen && r.contains(p.screen)) out.push_back(p);
        return out;
    }

    testgame::TestClient client{1, false};
    framework::GameUIBase* ui = nullptr;
};

TEST_P(OpenRankList, CoversEveryBoardPointUnderItForThePointer) {
    std::vector<ShownPoint> under = covered();
    ASSERT_FALSE(under.empty());
    int reached = 0;
    auto scope = client.enter();
    for (const ShownPoint& p : under) {
        world().service<engine::Input>().movePointer(p.screen);
        if (!framework::Utility::IsPointerOnUI()) ++reached;
    }
    EXPECT_EQ(reached, 0) << reached << " of " << under.size()
                          << " board points under the open rank list take the pointer";
}

INSTANTIATE_TEST_SUITE_P(LoopedModes, OpenRankList,
                         ::testing::Values("Loop_Go", "Loop_ChineseChess",
                                           "Loop_InternationalChess"));

// Tapping, as a person would, loop Go points that the open list covers (every tenth, to keep the
// test short) places no stone and passes no turn.
TEST(OpenRankListOverLoopGo, TapsOnTheListPlaceNoStone) {
    testgame::TestClient client{1, false};
    engine::Log::setQuiet(true);
    games::registerGameScenes(client.world());
    client.world().loadScene("Loop_Go");
    client.frames(2);
    engine::testing::Driver driver(client.world());
    auto& probe = client.world().service<engine::testing::GameProbe>();
    std::string turn = probe.turn();
    framework::GameUIBase* ui = client.world().findObjectOfType<framework::GameUIBase>();
    engine::Rect rank = ui->panel_rank100->getComponent<engine::Panel>()->screenRect();
    int covered = 0;
    for (const ShownPoint& p : testgame::ShownPoints(client.world())) {
        if (!p.onScreen || !rank.contains(p.screen) || covered++ % 10 != 0) continue;
        ui->panel_rank100->setActive(true);  // its close button may have shut it
        driver.clickScreen(p.screen);
    }
    EXPECT_GT(covered, 100);
    EXPECT_EQ(probe.board().size(), 0u) << probe.board().dump();
    EXPECT_EQ(probe.turn(), turn);
}

}  // namespace
