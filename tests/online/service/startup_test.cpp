// The start-up scene in both roles over loopback TLS: the server opens its database and
// serves, a client learns its id and shows the menu, and the rules of the start-up choices.
#include <gtest/gtest.h>

#include "online/chess_network_manager.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "platform/core/log.h"
#include "platform/net/network.h"
#include "support/online_cluster.h"

namespace {

using onlinetest::OnlineCluster;

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setQuiet(true); }
};

TEST_F(StartupTest, AClientConnectsLearnsItsIdAndShowsTheMenu) {
    OnlineCluster cluster(2);
    ASSERT_TRUE(cluster.ready(0));
    ASSERT_TRUE(cluster.ready(1));
    EXPECT_EQ(cluster.clientId(0), 1u);
    EXPECT_EQ(cluster.clientId(1), 2u);
    EXPECT_EQ(cluster.rooms(0).MyClientID(), 1u);
    EXPECT_EQ(cluster.rooms(1).MyClientID(), 2u);
    EXPECT_EQ(cluster.client(0).activeScene().name, "Menu");
    EXPECT_EQ(cluster.server().activeScene().buildIndex, 0);
    EXPECT_EQ(cluster.serverNetwork().connectedClientIds(), (std::vector<engine::net::ClientId>{1, 2}));
}

}  // namespace
