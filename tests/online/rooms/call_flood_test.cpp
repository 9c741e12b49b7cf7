// Clients that flood the server with calls hold up nobody: each connection gets a budget of
// calls a frame, and one whose waiting calls pass their bound is closed, so another user's login
// is answered at once and a seated player keeps playing.
#include "online/db_manager.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/net/network.h"
#include "rooms_cluster.h"

namespace roomstest {
namespace {

using CallFlood = RoomsTest;

TEST_F(CallFlood, TenClientsFloodingScoreReportsLeaveALoginAnsweredAndASeatedPlayerConnected) {
    constexpr int kFlooders = 10;
    constexpr int kReports = 20000;
    const int latecomer = 2 + kFlooders;
    addClients(latecomer);
    cluster_->addClient([](engine::World& w) {
        w.service<engine::Input>().setSystemLanguage("en_US");
        testgame::registerTestGameScene(w, {.type = kGame});
    });
    ASSERT_TRUE(cluster_->waitForClients());
    addAccount("late", "Late");
    ASSERT_TRUE(requestRoom(0, key(), 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    ASSERT_TRUE(requestRoom(1, key(), 2));
    ASSERT_TRUE(cluster_->stepUntil([&] {
        return game(0) && game(1) && game(0)->state == framework::GameState::InGame &&
               game(1)->state == framework::GameState::InGame;
    }));

    engine::Log::clear();
    for (int f = 2; f < 2 + kFlooders; ++f)
        cluster_->in(client(f), [&] {
            for (int n = 0; n < kReports; ++n)
                cluster_->accounts(f).ScoreChangeServerRpc("user" + std::to_string(f),
                                                           static_cast<int>(kGame), 1, 1, 0, 0);
        });
    for (int f = 2; f < 2 + kFlooders; ++f) client(f).runFrame();  // the floods go out

    bool answered = false;
    online::DBManager& accounts = cluster_->accounts(latecomer);
    auto sub = accounts.LoginCallback.subscribe(
        [&](bool success, const std::string&, const online::User&) { answered = success; });
    const double asked = serverTime();
    cluster_->in(client(latecomer), [&] {
        accounts.TryLoginServerRpc(cluster_->clientId(latecomer), "late", "pw-late");
    });
    ASSERT_TRUE(cluster_->stepUntil([&] { return answered; }));
    accounts.LoginCallback.unsubscribe(sub);
    EXPECT_LT(serverTime() - asked, 1.0) << "the login waited behind the floods";

    runFor(15);  // past the silence timeout
    for (int seated : {0, 1}) {
        EXPECT_TRUE(cluster_->connected(seated)) << "player " << seated;
        EXPECT_TRUE(serverRoomOf(seated)) << "player " << seated;
    }
    EXPECT_TRUE(engine::Log::contains("calls wait to be handled"));
    for (int f = 2; f < 2 + kFlooders; ++f)
        EXPECT_FALSE(cluster_->connected(f)) << "flooder " << f << " was closed";
    EXPECT_EQ(scoreRow("user2").score, 0) << "a report from a client in no room changes nothing";
}

}  // namespace
}  // namespace roomstest
