// The start-up scene in both roles over loopback TLS: the server opens its database and
// serves, a client learns its id and shows the menu (also when no server answers), the display
// language follows the system's, and disconnects reach the room manager once each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/display_language.h"
#include "online/account_database.h"
#include "online/chess_game_type.h"
#include "online/chess_network_manager.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "online/login_table.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/net/network.h"
#include "support/online_cluster.h"
#include "user_db_tables.h"

namespace onlinetest {
namespace {

// Runs a server and its clients in one process, each in a world of its own, and steps them until
// they reach the state a test looks for. The checks then read both ends: scenes, ids, rooms and
// logins from the worlds, tables and certificates from the data folder, and messages from the log.
// The log is shared by the whole process, so SetUp empties it to keep lines of earlier tests out
// of the searches and counts.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        engine::Log::clear();
    }
};

TEST_F(StartupTest, AClientConnectsLearnsItsIdAndShowsTheMenu) {
    OnlineCluster cluster(2);
    ASSERT_TRUE(cluster.ready(0));
    ASSERT_TRUE(cluster.ready(1));
    // Ids count from 1 in order of connection, so the client at index i has id i + 1 here. A
    // client that never connected reports 0.
    EXPECT_EQ(cluster.clientId(0), 1u);
    EXPECT_EQ(cluster.clientId(1), 2u);
    EXPECT_EQ(cluster.rooms(0).MyClientID(), 1u);
    EXPECT_EQ(cluster.rooms(1).MyClientID(), 2u);
    EXPECT_EQ(cluster.client(0).activeScene().name, "Menu");
    EXPECT_NE(cluster.client(0).findObjectOfType<online::ChessNetworkManager>(), nullptr)
        << "the role component went with the start-up scene";
    EXPECT_TRUE(engine::Log::contains("[network] Client Start"));
    EXPECT_TRUE(engine::Log::contains("[network] Server Start!"));
    EXPECT_EQ(cluster.serverNetwork().connectedClientIds(),
              (std::vector<engine::net::ClientId>{1, 2}));
}

TEST_F(StartupTest, TheServerStaysInTheStartUpSceneAt60FramesWithItsDatabaseOpen) {
    OnlineCluster cluster(1);
    // Two seconds give the server time to leave the scene, if it were going to, as a client does
    // for the menu at build index 1.
    cluster.advance(2);
    EXPECT_EQ(cluster.server().activeScene().buildIndex, 0);
    EXPECT_EQ(cluster.server().time().targetFrameRate, 60);
    EXPECT_TRUE(cluster.serverAccounts().isServer);
    EXPECT_FALSE(cluster.accounts(0).isServer);
    EXPECT_EQ(cluster.accounts(0).Database(), nullptr) << "a client has no database";
    EXPECT_TRUE(cluster.serverRooms().IsServing());
    // The sets must be equal, so an extra table fails as well as a missing one: "User" and one
    // score table for each of the types 1 to 12.
    EXPECT_EQ(userDbTables(cluster.dataFolder() / "UserDB"), expectedUserDbTables());
    EXPECT_TRUE(std::filesystem::exists(cluster.dataFolder() / "server.crt"));
    EXPECT_TRUE(std::filesystem::exists(cluster.dataFolder() / "server.key"));
}

TEST_F(StartupTest, AClientStartedWhileTheServerIsDownStillShowsTheMenu) {
    OnlineCluster::Options options;
    options.waitForClients = false;
    OnlineCluster cluster(0, options);
    // The server stops before the client is added, so the client has no moment in which it could
    // connect.
    cluster.stopServer();
    int client = cluster.addClient();
    EXPECT_TRUE(cluster.stepUntil(
        [&] { return cluster.client(client).activeScene().buildIndex == 1; }, 120));
    // The menu is already up. These three seconds check that it stays up while the connection
    // keeps failing.
    cluster.advance(3);
    EXPECT_EQ(cluster.client(client).activeScene().name, "Menu");
    EXPECT_FALSE(cluster.connected(client));
    EXPECT_EQ(cluster.rooms(client).MyClientID(), 0u);
}

TEST_F(StartupTest, AClientThatLosesTheServerForgetsItsRoomAndShowsTheMenu) {
    OnlineCluster cluster(1);
    // The room is put into the client by hand, with the computer in the second seat, so no game
    // has to be set up on the server.
    online::RoomInfo room;
    room.roomID = 7;
    room.players = {cluster.clientId(0), online::RoomInfo::aiID};
    cluster.rooms(0).myRoom = room;
    cluster.stopServer();
    ASSERT_TRUE(cluster.stepUntil([&] { return !cluster.connected(0); }));
    // Another second lets the client act on the lost connection before its room and scene are
    // read.
    cluster.advance(1);
    EXPECT_EQ(cluster.rooms(0).CurrentRoom(), nullptr);
    EXPECT_EQ(cluster.client(0).activeScene().buildIndex, 1);
}

TEST_F(StartupTest, EachDisconnectReachesTheServersRoomManagerOnce) {
    OnlineCluster cluster(3);
    // The login is entered straight into the server's table, so no account is needed. Index 1 is
    // the client with id 2, the one that leaves.
    cluster.serverAccounts().Logins().add(cluster.clientId(1), "someone");
    cluster.removeClient(1);
    ASSERT_TRUE(cluster.stepUntil(
        [&] { return cluster.serverNetwork().connectedClientIds().size() == 2; }));
    // A second report of the same disconnect could come after the list has shrunk, so the count
    // waits one more second.
    cluster.advance(1);
    int calls = 0;
    for (const std::string& line : engine::Log::lines())
        if (line.find("ClientDisconnected ID:2.") != std::string::npos) ++calls;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cluster.serverAccounts().Logins().nameOf(2), nullptr) << "the leaver's login stays";
    EXPECT_TRUE(cluster.connected(0));
    EXPECT_TRUE(cluster.connected(2));
}

// The display language is Chinese only for Simplified Chinese systems.
TEST_F(StartupTest, TheClientsLanguageFollowsTheSystemsSimplifiedChineseOnly) {
    // A script in the name outranks the region: zh_Hans_HK counts as simplified and zh-Hant-CN
    // does not. Without a script the region decides, so CN and SG are simplified while TW, HK and
    // MO are not. Both separators and an encoding suffix are accepted.
    struct Case {
        const char* locale;
        bool isCn;
    } cases[] = {
        {"zh_CN.UTF-8", true},  {"zh_SG", true},  {"zh-Hans", true},     {"zh_Hans_HK", true},
        {"zh_TW.UTF-8", false}, {"zh_HK", false}, {"zh-Hant-CN", false}, {"zh_MO", false},
        {"en_US.UTF-8", false}, {"C", false},     {"", false},           {"ja_JP", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(online::ChessNetworkManager::IsSimplifiedChinese(c.locale), c.isCn) << c.locale;
}

TEST_F(StartupTest, AStartingClientSetsTheDisplayLanguageFromTheSystem) {
    OnlineCluster cluster(0);
    auto withLanguage = [](const char* locale) {
        return [locale](engine::World& w) {
            w.service<engine::Input>().setSystemLanguage(locale);
            engine::World::Scope scope(w);
            // The language is first set to the opposite of the expected one, so the test can't
            // pass on a value that was there already: zh_TW starts as Chinese and must end as not
            // Chinese. The scope is needed because current() depends on which world is current.
            framework::DisplayLanguage::current().setCn(
                !online::ChessNetworkManager::IsSimplifiedChinese(locale));
        };
    };
    int traditional = cluster.addClient(withLanguage("zh_TW"));
    int simplified = cluster.addClient(withLanguage("zh_CN"));
    ASSERT_TRUE(cluster.waitForClients());
    auto isCn = [&](int i) {
        // The language is read with that client's world current, since the two clients must give
        // different answers.
        return cluster.in(cluster.client(i),
                          [] { return framework::DisplayLanguage::current().isCn(); });
    };
    EXPECT_FALSE(isCn(traditional));
    EXPECT_TRUE(isCn(simplified));
}

}  // namespace
}  // namespace onlinetest
