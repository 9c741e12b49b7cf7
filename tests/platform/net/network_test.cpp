// The endpoint over real loopback TLS: ids, ordered calls, sender ids, targets, disconnects.
#include "platform/net/network.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "loopback.h"
#include "platform/core/log.h"
#include "platform/net/frame.h"

namespace nettest {
namespace {

using Calls = std::vector<std::pair<ClientId, int>>;

TEST_F(Loopback, ClientsGetIdsFromOneAndLearnThemBeforeCalling) {
    int serverStarts = 0;
    // SetUp has already started the server, yet the count below must be 1, so the event has to be
    // raised by a later poll and not inside startServer.
    server.onServerStarted.subscribe([&] { ++serverStarts; });
    Network& first = addClient();
    ClientId idWhenStarted = 0;
    // Reads the id inside the event, which shows that it is already set when subscribers hear of
    // the start.
    first.onClientStarted.subscribe([&] { idWhenStarted = first.localClientId(); });

    engine::Log::clear();
    // The client has been started but not polled, so it has no id yet and the call must be refused
    // and logged.
    EXPECT_FALSE(first.callServerRpc("Hello", 1));
    EXPECT_TRUE(engine::Log::contains("refused"));

    ASSERT_TRUE(pumpUntil([&] { return first.isConnected(); }));
    Network& second = connect();
    EXPECT_EQ(serverStarts, 1);
    EXPECT_EQ(idWhenStarted, 1u);
    EXPECT_EQ(first.localClientId(), 1u);
    EXPECT_EQ(second.localClientId(), 2u);
    EXPECT_EQ(server.connectedClientIds(), (std::vector<ClientId>{1, 2}));
    EXPECT_TRUE(server.isServer());
    EXPECT_FALSE(server.isClient());
    EXPECT_EQ(server.localClientId(), 0u);
    EXPECT_TRUE(second.isClient());
    EXPECT_FALSE(second.isServer());
}

TEST_F(Loopback, CallsArriveInTheOrderTheyWereMade) {
    Network& client = connect();
    Calls atServer;
    std::vector<std::string> atClient;
    server.onServerRpc<int>("CountServerRpc", [&](ClientId sender, int n) {
        atServer.push_back({sender, n});
    });
    client.onClientRpc<std::string>("CountClientRpc",
                                    [&](std::string s) { atClient.push_back(s); });

    Calls expected;
    std::vector<std::string> expectedTexts;
    // All 200 calls are made before anything is pumped, so both directions have a long queue to
    // keep in order. The texts contain a character outside ASCII, so the strings are also checked
    // byte for byte.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(client.callServerRpc("CountServerRpc", i));
        ASSERT_TRUE(server.callClientRpc("CountClientRpc", {1}, "第" + std::to_string(i)));
        expected.push_back({1, i});
        expectedTexts.push_back("第" + std::to_string(i));
    }
    ASSERT_TRUE(pumpUntil([&] { return atServer.size() == 100 && atClient.size() == 100; }))
        << atServer.size() << " " << atClient.size();
    EXPECT_EQ(atServer, expected);
    EXPECT_EQ(atClient, expectedTexts);
}

// The second client has id 2 but sends 1 as its argument. The handler must see the pair (2, 1):
// the sender comes from the connection and the payload cannot change it.
TEST_F(Loopback, AServerCallCarriesTheSenderOfItsConnection) {
    connect();
    Network& second = connect();
    std::vector<std::pair<ClientId, ClientId>> seen;  // (sender, id the payload claims)
    server.onServerRpc<ClientId>("ClaimServerRpc", [&](ClientId sender, ClientId claimed) {
        seen.push_back({sender, claimed});
    });
    second.callServerRpc("ClaimServerRpc", ClientId{1});
    ASSERT_TRUE(pumpUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen.front(), (std::pair<ClientId, ClientId>{2, 1}));
}

TEST_F(Loopback, AClientCallReachesOnlyItsTargets) {
    std::vector<std::vector<std::string>> received(3);
    // Clients get their ids in order of connection, so received[i] belongs to client i + 1. The
    // handler copies i because it outlives the loop, and refers to received, which it fills.
    for (int i = 0; i < 3; ++i)
        connect().onClientRpc<std::string>(
            "NoticeClientRpc", [&received, i](const std::string& s) { received[i].push_back(s); });
    engine::Log::clear();
    // An unknown target does not fail the call: 99 is logged and skipped, clients 1 and 3 are
    // still served, and the result is true.
    EXPECT_TRUE(server.callClientRpc("NoticeClientRpc", {1, 3, 99}, "first"));
    EXPECT_TRUE(engine::Log::contains("not sent to client 99"));
    EXPECT_TRUE(server.callClientRpc("NoticeClientRpc", {1, 2, 3}, "second"));
    // Calls keep their order, so once everyone has the second, the first has arrived wherever it
    // went.
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& r : received)
            if (r.empty() || r.back() != "second") return false;
        return true;
    }));
    EXPECT_EQ(received[0], (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(received[1], (std::vector<std::string>{"second"}));
    EXPECT_EQ(received[2], (std::vector<std::string>{"first", "second"}));
}

TEST_F(Loopback, DisconnectsAreReportedOnBothSides) {
    Network& leaver = connect();
    Network& stayer = connect();
    std::vector<ClientId> stayerSaw;
    stayer.onClientDisconnected.subscribe([&](ClientId id) { stayerSaw.push_back(id); });

    leaver.shutdown();
    // The side that shuts down stops being a client at once, with no poll in between. The server
    // learns of it only while being pumped.
    EXPECT_FALSE(leaver.isClient());
    ASSERT_TRUE(pumpUntil([&] { return !serverSawLeave.empty(); }));
    EXPECT_EQ(serverSawLeave, (std::vector<ClientId>{1}));
    EXPECT_EQ(server.connectedClientIds(), (std::vector<ClientId>{2}));

    server.shutdown();
    ASSERT_TRUE(pumpUntil([&] { return !stayerSaw.empty(); }));
    // A client that loses its server reports its own id, not the server's. Its local id then falls
    // back to 0.
    EXPECT_EQ(stayerSaw, (std::vector<ClientId>{2}));
    EXPECT_FALSE(stayer.isClient());
    EXPECT_EQ(stayer.localClientId(), 0u);
}

// The order of the calls carries this test. Since calls arrive in the order they were made, a
// valid move sent after bad ones proves, once it is handled, that the bad ones were handled too.
// The checks on the log and on the connection rely on that.
TEST_F(Loopback, AMalformedCallIsDroppedAndAFloodClosesOnlyItsConnection) {
    Network& flooder = connect();
    Network& other = connect();
    std::vector<ClientId> flooderSaw;
    flooder.onClientDisconnected.subscribe([&](ClientId id) { flooderSaw.push_back(id); });
    Calls moves;
    server.onServerRpc<int>("MoveServerRpc", [&](ClientId sender, int n) {
        moves.push_back({sender, n});
    });

    // Registered and then removed, so a call to it must be treated like one to a name that never
    // existed.
    server.onServerRpc<int>("GoneServerRpc", [&](ClientId, int) { FAIL() << "removed"; });
    server.removeServerRpc("GoneServerRpc");

    engine::Log::clear();
    flooder.callServerRpc("NoSuchServerRpc", 1);
    flooder.callServerRpc("GoneServerRpc", 1);
    // One call has an argument of the wrong type and the next has one argument too many. Both must
    // be refused before the handler runs, so neither adds to moves.
    flooder.callServerRpc("MoveServerRpc", std::string("not a number"));
    flooder.callServerRpc("MoveServerRpc", 1, 2);
    flooder.callServerRpc("MoveServerRpc", 7);
    ASSERT_TRUE(pumpUntil([&] { return !moves.empty(); }));
    EXPECT_EQ(moves, (Calls{{1, 7}}));
    EXPECT_TRUE(engine::Log::contains(
        "[net] dropped a frame from client 1: unknown call \"NoSuchServerRpc\""));
    EXPECT_TRUE(engine::Log::contains("unknown call \"GoneServerRpc\""));
    EXPECT_TRUE(engine::Log::contains("\"MoveServerRpc\" failed: bad arguments"));

    // Four so far: up to the limit the connection stays, one more closes it.
    for (int i = 4; i < engine::net::kMaxMalformedFrames; ++i)
        flooder.callServerRpc("NoSuchServerRpc", i);
    flooder.callServerRpc("MoveServerRpc", 8);
    ASSERT_TRUE(pumpUntil([&] { return moves.size() == 2; }));
    EXPECT_TRUE(flooder.isConnected());
    // The first malformed call past the limit, and the only thing that separates this state from
    // the connected one checked just above.
    flooder.callServerRpc("NoSuchServerRpc", 9);
    ASSERT_TRUE(pumpUntil([&] { return !serverSawLeave.empty() && !flooderSaw.empty(); }));
    EXPECT_EQ(serverSawLeave, (std::vector<ClientId>{1}));
    EXPECT_EQ(flooderSaw, (std::vector<ClientId>{1}));

    // The other client must still be served after the flooder is gone. Its move is the third,
    // after 7 and 8.
    other.callServerRpc("MoveServerRpc", 10);
    ASSERT_TRUE(pumpUntil([&] { return moves.size() == 3; }));
    EXPECT_EQ(moves.back(), (std::pair<ClientId, int>{2, 10}));
}

TEST_F(Loopback, AHandlerThatThrowsCountsAsAMalformedCall) {
    Network& client = connect();
    int calls = 0;
    server.onServerRpc<int>("ThrowServerRpc", [&](ClientId, int) {
        // Counted before the throw, so the pump can tell that the handler ran. The exception must
        // not escape from the server's poll; its text ends up in the log, and a single failure
        // leaves the connection open.
        ++calls;
        throw std::runtime_error("bad move");
    });
    engine::Log::clear();
    client.callServerRpc("ThrowServerRpc", 1);
    ASSERT_TRUE(pumpUntil([&] { return calls == 1; }));
    EXPECT_TRUE(engine::Log::contains("\"ThrowServerRpc\" failed: bad move"));
    EXPECT_TRUE(client.isConnected());
}

// The server is polled directly because pumpUntil would also poll the sleeper. The clock stands
// still throughout, so the keep-alive timeout cannot be what drops the client; the log check
// confirms that the send queue was the reason.
TEST_F(Loopback, AClientThatNeverReadsIsDropped) {
    Network& sleeper = connect();
    ClientId id = sleeper.localClientId();
    const std::string chunk(900 * 1024, 'x');
    engine::Log::clear();
    // At most 200 chunks of 900 KiB, about 176 MiB, are queued. The loop stops as soon as the
    // server reports the departure, and the bound keeps a server that never drops the client from
    // looping forever.
    for (int i = 0; i < 200 && serverSawLeave.empty(); ++i) {
        server.callClientRpc("BulkClientRpc", {id}, chunk);
        server.poll();  // the sleeper is never polled
    }
    EXPECT_EQ(serverSawLeave, (std::vector<ClientId>{id}));
    EXPECT_TRUE(engine::Log::contains("send queue full"));
}

TEST_F(Loopback, EveryReplyMadeWhileAFrameHandlesCallsLeavesInThatFrame) {
    Network& client = connect();
    std::vector<int> replies;
    server.onServerRpc<int>("TwiceServerRpc", [&](ClientId sender, int n) {
        server.callClientRpc("ReplyClientRpc", {sender}, n);
        server.callClientRpc("ReplyClientRpc", {sender}, n + 1);
    });
    client.onClientRpc<int>("ReplyClientRpc", [&](int n) { replies.push_back(n); });
    client.callServerRpc("TwiceServerRpc", 10);
    client.callServerRpc("TwiceServerRpc", 20);
    // Exactly one poll on each side: the client sends both calls, the server handles them and
    // sends its replies, and the client reads them. pumpUntil would hide a reply that was left
    // waiting for the server's next poll.
    client.poll();
    server.poll();
    client.poll();
    EXPECT_EQ(replies, (std::vector<int>{10, 11, 20, 21}));
}

TEST_F(Loopback, BetweenFramesTheServerHandlesACallAndRepliesAsItArrives) {
    Network& client = connect();
    std::vector<int> replies;
    server.onServerRpc<int>("EchoServerRpc", [&](ClientId sender, int n) {
        server.callClientRpc("ReplyClientRpc", {sender}, n);
    });
    client.onClientRpc<int>("ReplyClientRpc", [&](int n) { replies.push_back(n); });
    client.callServerRpc("EchoServerRpc", 5);
    client.poll();
    // The deadline is in real time, not on the manual clock. No server.poll() follows, so
    // serveUntil alone has to read the call, run the handler and send the reply.
    server.serveUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
    client.poll();
    EXPECT_EQ(replies, (std::vector<int>{5}));

    // This endpoint was never started, so it has nothing to wait for. If it did wait, the test
    // would hang for an hour.
    Network idle(clock);
    idle.serveUntil(std::chrono::steady_clock::now() + std::chrono::hours(1));  // returns at once
}

TEST_F(Loopback, ACallLargerThanAFrameIsNotSent) {
    Network& client = connect();
    engine::Log::clear();
    // The text alone is as long as a whole frame, so whatever is sent along with it goes over the
    // limit. The call must fail on the sending side and leave the connection usable.
    EXPECT_FALSE(
        client.callServerRpc("BigServerRpc", std::string(engine::net::kMaxFrameBytes, 'x')));
    EXPECT_TRUE(engine::Log::contains("larger than a frame"));
    EXPECT_TRUE(client.isConnected());
}

}  // namespace
}  // namespace nettest
