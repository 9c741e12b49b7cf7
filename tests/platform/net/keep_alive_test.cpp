// Keep-alive on the manual clock: a silent peer is dropped after the timeout, a stalled one not.
#include <gtest/gtest.h>

#include <vector>

#include "loopback.h"

namespace nettest {
namespace {

TEST_F(Loopback, PingsKeepAnIdleConnectionOpen) {
    Network& client = connect();
    advance(30, {&server, &client});
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(server.connectedClientIds(), (std::vector<ClientId>{1}));
    EXPECT_TRUE(serverSawLeave.empty());
}

TEST_F(Loopback, AFiveSecondStallOnEitherSideDropsNobody) {
    Network& client = connect();
    std::vector<ClientId> clientSawLeave;
    client.onClientDisconnected.subscribe([&](ClientId id) { clientSawLeave.push_back(id); });

    advance(5, {&server});  // the client's main thread stalls
    advance(15, {&server, &client});
    advance(5, {&client});  // the server's main thread stalls
    advance(15, {&server, &client});

    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(server.connectedClientIds(), (std::vector<ClientId>{1}));
    EXPECT_TRUE(serverSawLeave.empty());
    EXPECT_TRUE(clientSawLeave.empty());
}

TEST_F(Loopback, AClientThatStopsPollingIsDroppedAfterTheTimeout) {
    Network& silent = connect();
    Network& talking = connect();
    std::vector<ClientId> silentSaw;
    silent.onClientDisconnected.subscribe([&](ClientId id) { silentSaw.push_back(id); });

    advance(9.5, {&server, &talking});
    EXPECT_TRUE(serverSawLeave.empty());
    advance(1, {&server, &talking});
    EXPECT_EQ(serverSawLeave, (std::vector<ClientId>{1}));
    EXPECT_EQ(server.connectedClientIds(), (std::vector<ClientId>{2}));

    // When it polls again it finds its connection gone and reports its own id.
    ASSERT_TRUE(pumpUntil([&] { return !silentSaw.empty(); }));
    EXPECT_EQ(silentSaw, (std::vector<ClientId>{1}));
    EXPECT_FALSE(silent.isClient());
    EXPECT_TRUE(talking.isConnected());
}

TEST_F(Loopback, AClientDropsAServerThatFallsSilent) {
    Network& client = connect();
    std::vector<ClientId> clientSaw;
    client.onClientDisconnected.subscribe([&](ClientId id) { clientSaw.push_back(id); });
    advance(10.5, {&client});
    EXPECT_EQ(clientSaw, (std::vector<ClientId>{1}));
    EXPECT_FALSE(client.isClient());
}

}  // namespace
}  // namespace nettest
