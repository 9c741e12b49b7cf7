// The computer's choice made on a worker thread: played in the frame after the request through
// the same steps as an in-frame move, and dropped when its game or scene has gone meanwhile.
#include <algorithm>
#include <functional>
#include <thread>

#include "flow_fixture.h"

namespace testgame {
namespace {

using framework::GameState;
using online::RoomInfo;

class ComputerChoiceTest : public FlowTest {
protected:
    // A room against the computer in which the computer seat moves first, choosing off the
    // frame.
    static std::unique_ptr<TestClient> computerFirst() {
        return seat(1, makeRoom({1, RoomInfo::aiID}), {.chooseOffFrame = true},
                    std::vector<int>(10, 0), {3.0f});
    }
};

TEST_F(ComputerChoiceTest, AnOffFrameChoiceIsMadeOnAWorkerAndPlayedInTheNextFrame) {
    auto client = computerFirst();
    client->frames(1, 2.5);  // the think time has passed: the choice is asked for
    EXPECT_EQ(client->game().computerMoves, 0) << "never in the frame that asks";
    EXPECT_EQ(client->game().currentPawnID, 0);

    client->frames(1);
    TestGameManager& game = client->game();
    EXPECT_EQ(game.computerMoves, 1);
    EXPECT_NE(game.choiceThread(), std::this_thread::get_id());
    EXPECT_EQ(client->model().Drawing(), "...\n...\n0..\n");
    std::vector<std::string> expected = {"SetPawnOwner",     "GameStart",   "PlaceRpc",
                                         "StepAddServerRpc", "NextPawnRpc", "RecordStepRpc"};
    EXPECT_EQ(client->callNames(), expected);
    EXPECT_EQ(game.currentPawnID, 1);
    EXPECT_EQ(game.progressRecorder.totalSteps(), 2);
    EXPECT_FLOAT_EQ(game.aiThinkTime, 3.0f) << "drawn when the choice was asked for";
}

struct GoneCase {
    const char* name;
    std::function<void(TestClient&)> leave;
    bool sceneStays;
};

class ChoiceForAGoneGame : public ComputerChoiceTest,
                           public ::testing::WithParamInterface<GoneCase> {};

TEST_P(ChoiceForAGoneGame, IsDropped) {
    auto client = computerFirst();
    client->world().registerScene(7, "Elsewhere", [](engine::World&) {});
    client->frames(1, 2.5);  // the choice is under way
    {
        auto scope = client->enter();
        GetParam().leave(*client);
    }
    client->frames(3);
    std::vector<std::string> names = client->callNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "PlaceRpc"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "StepAddServerRpc"), 0);
    if (GetParam().sceneStays) {
        EXPECT_EQ(client->game().computerMoves, 0);
        EXPECT_EQ(client->model().Drawing(), "...\n...\n...\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ChoiceForAGoneGame,
    ::testing::Values(GoneCase{"game_ended", [](TestClient& c) { c.game().GameOverDraw(); }, true},
                      GoneCase{"replay_started",
                               [](TestClient& c) {
                                   c.game().GameOverDraw();
                                   c.game().ReplayStart();
                               },
                               true},
                      GoneCase{"scene_unloaded",
                               [](TestClient& c) { c.world().loadScene("Elsewhere"); }, false}),
    [](const ::testing::TestParamInfo<GoneCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace testgame
