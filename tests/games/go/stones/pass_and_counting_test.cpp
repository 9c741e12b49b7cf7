// The pass button and the end by counting in every mode that has them, each in its own scene:
// the pass does nothing once the game is over or in replay, and without a room record the
// client's own count of turn changes opens the end by counting.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/game_state.h"
#include "games/game_scenes.h"
#include "games/go/stones/go_counting.h"
#include "games/go/stones/go_game_manager.h"
#include "online/menu.h"
#include "platform/core/log.h"
#include "platform/testing/driver.h"
#include "support/test_client.h"

namespace games::go {
namespace {

using framework::GameState;
using online::ChessGameType;

// The scene name selects what is loaded; the type is used just for making the room, so it has no
// effect in a run without one.
struct ModeCase {
    const char* scene;
    ChessGameType type;
};

// GoogleTest finds this by argument lookup, which is why it sits in the same namespace as the
// type. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.scene;
}

// The scene names consist of letters, digits and underscores, so they can serve as test names
// unchanged.
std::string caseName(const ::testing::TestParamInfo<ModeCase>& info) {
    return info.param.scene;
}

// One mode's scene in a client World; with a room it is single mode in a one-seat room.
class StoneScene {
public:
    // The order matters: the login and the room come before the scene is loaded, so the game
    // starts up with them in place, and the scenes must be registered before one can be loaded by
    // name. Two frames then run before a test touches the game.
    StoneScene(const ModeCase& mode, bool withRoom)
        : client_(std::make_unique<testgame::TestClient>(1, withRoom)) {
        engine::Log::setQuiet(true);
        engine::Log::clear();
        if (withRoom) {
            client_->login("user1");
            client_->setRoom(
                testgame::makeRoom({1}, {}, online::TimeLimitType::NoLimit, mode.type));
            client_->setOffline(true);
        }
        games::registerGameScenes(client_->world());
        client_->world().loadScene(mode.scene);
        client_->frames(2);
    }

    testgame::TestClient& client() { return *client_; }
    // The loaded scene must hold a GoGameManager, since the result of the search is dereferenced
    // directly.
    GoGameManager& game() { return *client_->world().findObjectOfType<GoGameManager>(); }
    bool click(const std::string& widget) {
        return engine::testing::Driver(client_->world()).click(widget);
    }
    // This is a running total for the client, not the number since the last click, so the tests
    // expect it to stay at 1 after later passes.
    long stepReports() {
        std::vector<std::string> calls = client_->callNames();
        return std::count(calls.begin(), calls.end(), "StepAddServerRpc");
    }

private:
    std::unique_ptr<testgame::TestClient> client_;
};

class PassButton : public ::testing::TestWithParam<ModeCase> {};

// One scene is taken through play, the end and replay in turn. The button is clicked in each
// state, and the click itself must succeed every time, so an unchanged seat shows that the game
// ignored the pass and not that the button was missing.
TEST_P(PassButton, PassesOnlyWhileTheGameIsInProgress) {
    StoneScene s(GetParam(), true);
    ASSERT_EQ(s.game().state, GameState::InGame);
    ASSERT_TRUE(s.click("btn_giveUp"));
    EXPECT_EQ(s.game().currentPawnID, 1) << "a pass in play gives the turn away";
    EXPECT_EQ(s.stepReports(), 1);

    ASSERT_TRUE(s.click("btn_lose"));
    ASSERT_EQ(s.game().state, GameState::Over);
    // The seat is read again after the game has ended, so the check does not depend on whose turn
    // the ending left.
    int seat = s.game().currentPawnID;
    ASSERT_TRUE(s.click("btn_giveUp"));
    EXPECT_EQ(s.game().currentPawnID, seat) << "after the end";
    EXPECT_EQ(s.stepReports(), 1) << "after the end no step reaches the server";

    {
        // A direct call on the game needs the client's World entered first. The block closes the
        // scope again before the next click.
        auto scope = s.client().enter();
        s.game().ReplayStart();
    }
    ASSERT_EQ(s.game().state, GameState::Replay);
    // Starting the replay may change the shown seat, so the comparison takes its value from here.
    seat = s.game().currentPawnID;
    ASSERT_TRUE(s.click("btn_giveUp"));
    EXPECT_EQ(s.game().currentPawnID, seat) << "in replay the shown seat stays";
    EXPECT_EQ(s.stepReports(), 1);
}

// BlackWhite_3D is listed for the pass button but not in the counting suite below.
INSTANTIATE_TEST_SUITE_P(Modes, PassButton,
                         ::testing::Values(ModeCase{"Go_12", ChessGameType::Go_12},
                                           ModeCase{"Loop_Go", ChessGameType::Loop_Go},
                                           ModeCase{"Loop_Go_Hole", ChessGameType::Loop_Go_Hole},
                                           ModeCase{"Go_3D", ChessGameType::Go_3D},
                                           ModeCase{"BlackWhite_3D", ChessGameType::BlackWhite_3D}),
                         caseName);

class CountingWithoutRoom : public ::testing::TestWithParam<ModeCase> {};

// Each pass adds one to StepCount, so the loop stops one short of the threshold. The request to
// end is refused there with a text and the game goes on; one more pass reaches the threshold
// exactly, and that is enough.
TEST_P(CountingWithoutRoom, TheLocalTurnCountOpensTheEndByCounting) {
    StoneScene s(GetParam(), false);
    // The scope lasts for the whole test, because everything below calls the game directly instead
    // of clicking.
    auto scope = s.client().enter();
    for (int n = 0; n < kBoardThreshold - 1; ++n) s.game().OnGiveUp();
    ASSERT_EQ(s.game().StepCount(), kBoardThreshold - 1);
    // The refusal is expected in the language the menu is set to, so the text is built by the same
    // function and not written out.
    s.game().OnGameOverClick();
    EXPECT_EQ(s.client().label("txt_info"),
              CountingRefusalText(kBoardThreshold, online::Menu::isCn()));
    EXPECT_EQ(s.game().state, GameState::InGame);
    s.game().OnGiveUp();
    s.game().OnGameOverClick();
    EXPECT_EQ(s.game().state, GameState::Over) << "counted at the threshold";
}

INSTANTIATE_TEST_SUITE_P(Modes, CountingWithoutRoom,
                         ::testing::Values(ModeCase{"Go_12", ChessGameType::Go_12},
                                           ModeCase{"Loop_Go", ChessGameType::Loop_Go},
                                           ModeCase{"Loop_Go_Hole", ChessGameType::Loop_Go_Hole},
                                           ModeCase{"Go_3D", ChessGameType::Go_3D}),
                         caseName);

}  // namespace
}  // namespace games::go
