// A peer that speaks TLS but sends whatever bytes it likes: the server drops, closes, survives.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "loopback.h"
#include "platform/core/log.h"
#include "platform/net/frame.h"

namespace nettest {
namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::net::Frame;

using HostilePeer = RawPeer;

// Sends hand-made bytes over TLS and checks that the server drops bad frames, closes a connection
// that sends too many or too large ones, and goes on serving the rest. attach() connects a raw
// peer and waits until the server lists it, and pumpPeers() extends pumpUntil() so that the raw
// peers are polled in every round. Client ids follow the order of connecting, so the expected
// numbers depend on who joins first.
class Hostile : public Loopback {
protected:
    HostilePeer& attach() {
        peers.push_back(std::make_unique<HostilePeer>(clock, trusting(), server.boundPort()));
        std::size_t before = server.connectedClientIds().size();
        // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(pumpPeers([&] { return server.connectedClientIds().size() > before; }));
        return *peers.back();
    }
    bool pumpPeers(const std::function<bool()>& done) {
        return pumpUntil([&] {
            for (auto& peer : peers) peer->poll();
            return done();
        });
    }
    // Held by pointer so that the references attach() returns stay valid when the vector grows.
    std::vector<std::unique_ptr<HostilePeer>> peers;
};

Bytes frame(Frame f) {
    // value() throws if encoding is refused, so a test never sends an empty frame by mistake.
    return engine::net::encodeFrame(std::move(f)).value();
}

TEST_F(Hostile, GarbageFramesAreDroppedUntilThereAreTooMany) {
    Network& honest = connect();
    HostilePeer& peer = attach();
    int pings = 0;
    server.onServerRpc<>("PingServerRpc", [&](ClientId) { ++pings; });

    // Each row starts with a four-byte length, high byte first. Seven of the eight count as
    // malformed, so the two sent later bring the total to nine.
    const std::vector<Bytes> garbage = {
        {0, 0, 0, 0},                                  // empty body
        {0, 0, 0, 1, 9},                               // unknown kind
        {0, 0, 0, 3, 1, 0, 0},                         // a client id from a client, cut short
        frame(Frame::hello(1)),                        // a client id from a client
        {0, 0, 0, 6, 4, 0xFF, 0xFF, 0xFF, 0xFF, 'x'},  // rpc name of 4 GiB
        frame(Frame::rpc("PingServerRpc", {1})),       // trailing argument bytes
        frame(Frame::rpc("Nope", {})),
        frame(Frame::of(engine::net::FrameKind::Pong)),  // valid: not counted
    };
    engine::Log::clear();
    for (const Bytes& bytes : garbage) peer.send(bytes);
    // Sent last on the same connection: once it is handled, the frames before it have been dealt
    // with. A count of exactly 1 also shows that the call with a trailing argument byte never
    // reached the handler.
    peer.send(frame(Frame::rpc("PingServerRpc", {})));
    ASSERT_TRUE(pumpPeers([&] { return pings == 1; }));
    EXPECT_EQ(server.connectedClientIds(), (std::vector<ClientId>{1, 2}));
    EXPECT_TRUE(engine::Log::contains("dropped a frame from client 2: undecodable frame"));

    peer.send({0, 0, 0, 1, 9});
    peer.send({0, 0, 0, 1, 9});  // the ninth malformed frame
    ASSERT_TRUE(pumpPeers([&] { return !peer.isOpen(); }));
    EXPECT_EQ(serverSawLeave, (std::vector<ClientId>{2}));

    // The other client must not be affected by the closed connection.
    honest.callServerRpc("PingServerRpc");
    ASSERT_TRUE(pumpPeers([&] { return pings == 2; }));
}

TEST_F(Hostile, AnOversizedFrameClosesTheConnectionAtOnce) {
    HostilePeer& peer = attach();
    engine::Log::clear();
    // Announces 0x7FFFFFFF bytes but sends only one, so the server has to decide from the header
    // without waiting for the body.
    peer.send({0x7F, 0xFF, 0xFF, 0xFF, 4});
    ASSERT_TRUE(pumpPeers([&] { return !peer.isOpen(); }));
    EXPECT_EQ(serverSawLeave, (std::vector<ClientId>{1}));
    EXPECT_TRUE(engine::Log::contains("frame larger than the limit"));
    connect();  // still serving
}

TEST_F(Hostile, APeerOfferingOnlyTls12IsRefused) {
    // Built directly rather than through attach(), which expects the server to list the peer; this
    // one must never get that far.
    HostilePeer peer(clock, trusting(), server.boundPort(), TLS1_2_VERSION);
    engine::Log::clear();
    ASSERT_TRUE(pumpUntil([&] {
        peer.poll();
        return !peer.isOpen();
    }));
    EXPECT_TRUE(server.connectedClientIds().empty());
    EXPECT_TRUE(engine::Log::contains("unsupported protocol"));
}

}  // namespace
}  // namespace nettest
