// Keep-alive on the manual clock: a silent peer is dropped after the timeout, a stalled one not.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <memory>
#include <vector>

#include "loopback.h"
#include "platform/net/connection.h"
#include "platform/net/frame.h"

namespace nettest {
namespace {

// The 30 s are 300 steps of 0.1 s, far past the point between 9.5 s and 10.5 s at which a silent
// peer is dropped in the tests below. Neither side makes a call, so only keep-alive traffic can
// hold the connection open.
TEST_F(Loopback, PingsKeepAnIdleConnectionOpen) {
    Network& client = connect();
    advance(30, {&server, &client});
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(server.connectedClientIds(), (std::vector<ClientId>{1}));
    EXPECT_TRUE(serverSawLeave.empty());
}

// A bare TLS connection to the server that counts the pings it receives.
class PingCounter {
public:
    // The connection writes its incidents into inbox_ and runs on io_, and its TLS stream uses
    // tls_. All three are declared before connection_, so they are destroyed after it; keep that
    // order when adding members.
    PingCounter(const engine::Clock& clock, const engine::net::ClientSettings& trust,
                std::uint16_t port)
        : tls_(engine::net::makeClientContext(trust)) {
        engine::net::TlsStream stream(io_, *tls_);
        engine::net::expectServerName(stream, "127.0.0.1");
        connection_ = std::make_shared<engine::net::Connection>(std::move(stream), inbox_, clock);
        asio::ip::tcp::resolver resolver(io_);
        connection_->connect(resolver.resolve("127.0.0.1", std::to_string(port)));
    }
    // Reads what arrived and returns how many pings were among it.
    int poll() {
        connection_->resumeReading();
        io_.poll();
        int pings = 0;
        for (const engine::net::Incident& incident : inbox_) {
            auto frame = engine::net::decodeFrame(incident.body);
            // The condition is a bool, so it adds 1 for a ping and 0 for another kind of frame or
            // a body that does not decode.
            pings += frame && frame->kind == engine::net::FrameKind::Ping;
        }
        // Without this, the next poll would count the same pings again.
        inbox_.clear();
        return pings;
    }

private:
    std::unique_ptr<asio::ssl::context> tls_;
    asio::io_context io_;
    engine::net::Inbox inbox_;
    std::shared_ptr<engine::net::Connection> connection_;
};

TEST_F(Loopback, OnlyAConnectionThatIsSentNothingIsPinged) {
    PingCounter peer(clock, trusting(), server.boundPort());
    // The peer is not one of the fixture's clients, so pumpUntil does not poll it. The condition
    // does so itself, or the handshake would never advance.
    ASSERT_TRUE(pumpUntil([&] {
        peer.poll();
        return server.connectedClientIds().size() == 1;
    }));
    ClientId id = server.connectedClientIds().front();
    int busyPings = 0;
    for (int step = 0; step < 50; ++step) {  // 5 s with a call every 0.5 s
        clock.advance(0.1);
        // Steps 0, 5, up to 45 make ten calls. The peer needs no handler for them, since it counts
        // pings and ignores the rest.
        if (step % 5 == 0) server.callClientRpc("NewsClientRpc", {id}, step);
        server.poll();
        busyPings += peer.poll();
    }
    EXPECT_EQ(busyPings, 0);
    int idlePings = 0;
    // The last call went out at step 45, so the server has already been quiet for 0.4 s when this
    // loop begins.
    for (int step = 0; step < 30; ++step) {  // 3 s of nothing
        clock.advance(0.1);
        server.poll();
        idlePings += peer.poll();
    }
    EXPECT_GE(idlePings, 2);
}

TEST_F(Loopback, AFiveSecondStallOnEitherSideDropsNobody) {
    Network& client = connect();
    std::vector<ClientId> clientSawLeave;
    client.onClientDisconnected.subscribe([&](ClientId id) { clientSawLeave.push_back(id); });

    advance(5, {&server});  // the client's main thread stalls
    // Running both sides for longer than the timeout brings out a drop that the stall only caused
    // later.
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

    // 95 steps pass without a drop and ten more bring the total to 10.5 s, so the pair of checks
    // pins the timeout between the two. The talking client is polled throughout, which shows that
    // only the silent one is dropped.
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
    // The server is not polled, so it cannot end the connection here; the client has to notice the
    // silence by its own clock.
    advance(10.5, {&client});
    EXPECT_EQ(clientSaw, (std::vector<ClientId>{1}));
    EXPECT_FALSE(client.isClient());
}

}  // namespace
}  // namespace nettest
