/*
 * Drives a real server and its clients from a single thread, so tests decide exactly who runs and
 * when. SetUp starts the server in a temporary folder, and clients trust the certificate found
 * there. Network traffic moves only when an endpoint is polled: pumpUntil polls everyone and
 * leaves the manual clock alone, while advance moves the clock and polls only the endpoints it is
 * given. RawPeer stays outside that scheme, with its own io_context, and must be polled by the
 * test.
 */
#include "loopback.h"

#include <stdlib.h>

namespace nettest {

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "oddboards-net-XXXXXX").string();
    // mkdtemp replaces the X's in pattern in place. On failure path_ stays empty, which the
    // destructor takes as nothing to remove.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    EXPECT_FALSE(path_.empty()) << "cannot make a temporary folder";
}

TempFolder::~TempFolder() {
    // The overload with an error code does not throw on a failed removal, as a destructor must
    // not.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

RawPeer::RawPeer(const engine::Clock& clock, const engine::net::ClientSettings& trust,
                 std::uint16_t port, int onlyTlsVersion)
    : tls_(engine::net::makeClientContext(trust)) {
    // Setting the lowest and highest version to the same value leaves one version to negotiate.
    // This has to happen before the stream is made from the context.
    if (onlyTlsVersion != 0) {
        SSL_CTX_set_min_proto_version(tls_->native_handle(), onlyTlsVersion);
        SSL_CTX_set_max_proto_version(tls_->native_handle(), onlyTlsVersion);
    }
    engine::net::TlsStream stream(io_, *tls_);
    engine::net::expectServerName(stream, "127.0.0.1");
    connection_ = std::make_shared<engine::net::Connection>(std::move(stream), inbox_, clock);
    asio::ip::tcp::resolver resolver(io_);
    connection_->connect(resolver.resolve("127.0.0.1", std::to_string(port)));
}

void RawPeer::send(std::vector<std::uint8_t> bytes) {
    connection_->send(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
}

std::vector<std::vector<std::uint8_t>> RawPeer::poll() {
    connection_->resumeReading();
    io_.poll();
    std::vector<std::vector<std::uint8_t>> bodies;
    for (engine::net::Incident& incident : inbox_)
        if (incident.kind == engine::net::Incident::Kind::Frame)
            bodies.push_back(std::move(incident.body));
    inbox_.clear();
    return bodies;
}

void Loopback::SetUp() {
    engine::net::ServerSettings settings;
    settings.dataFolder = folder.path();
    // Port 0 lets the system pick a free port, so tests do not collide; clients ask boundPort()
    // for it.
    ASSERT_TRUE(server.startServer(0, settings));
    server.onClientDisconnected.subscribe([this](ClientId id) { serverSawLeave.push_back(id); });
}

Network& Loopback::addClient(const std::string& host) {
    // Each client is held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    clients.push_back(std::make_unique<Network>(clock));
    Network& client = *clients.back();
    EXPECT_TRUE(client.startClient(host, server.boundPort(), trusting()));
    return client;
}

Network& Loopback::connect() {
    Network& client = addClient();
    EXPECT_TRUE(pumpUntil([&] { return client.isConnected(); }));
    return client;
}

// The limit counts rounds, not time. The condition is checked after the polls, so at least one
// round runs even if it already holds.
bool Loopback::pumpUntil(const std::function<bool()>& done, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        server.poll();
        for (auto& client : clients) client->poll();
        if (done()) return true;
    }
    return false;
}

void Loopback::advance(double seconds, const std::vector<Network*>& polled) {
    // Adding 0.5 rounds to the nearest step: 10.5 s gives 105.5, cut to 105 steps. Less than 0.05
    // s gives none.
    for (int step = 0; step < static_cast<int>(seconds * 10 + 0.5); ++step) {
        clock.advance(0.1);
        for (Network* endpoint : polled) endpoint->poll();
    }
}

}  // namespace nettest
