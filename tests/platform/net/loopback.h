// A server and its clients in one process over loopback TLS, all on one manual clock, pumped in
// turn until a condition holds.
#pragma once

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/net/connection.h"
#include "platform/net/network.h"

namespace nettest {

using engine::net::ClientId;
using engine::net::Network;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A verified TLS connection to the server with no protocol on top: it sends raw bytes and hands
// back the frame bodies it receives.
class RawPeer {
public:
    // onlyTlsVersion other than 0 offers that TLS version alone.
    RawPeer(const engine::Clock& clock, const engine::net::ClientSettings& trust,
            std::uint16_t port, int onlyTlsVersion = 0);
    void send(std::vector<std::uint8_t> bytes);
    // Reads what arrived; the bodies of the frames among it, in order.
    std::vector<std::vector<std::uint8_t>> poll();
    bool isOpen() const { return connection_->isOpen(); }

private:
    std::unique_ptr<asio::ssl::context> tls_;
    asio::io_context io_;
    engine::net::Inbox inbox_;
    std::shared_ptr<engine::net::Connection> connection_;
};

class Loopback : public ::testing::Test {
protected:
    void SetUp() override;

    engine::net::ClientSettings trusting() const { return {folder.path() / "server.crt"}; }
    // Starts a client; it is polled by pump() from then on.
    Network& addClient(const std::string& host = "localhost");
    // Starts a client and pumps until it knows its id.
    Network& connect();
    // Polls the server and every client in turn until done() holds; false if it never does.
    bool pumpUntil(const std::function<bool()>& done, int rounds = 200000);
    // Advances the clock by seconds in 0.1 s steps, polling only the given endpoints.
    void advance(double seconds, const std::vector<Network*>& polled);

    TempFolder folder;
    engine::ManualClock clock;
    Network server{clock};
    std::vector<std::unique_ptr<Network>> clients;
    std::vector<ClientId> serverSawLeave;
};

}  // namespace nettest
