// One client of the load benchmarks: the project's own client endpoint over TLS, making the
// calls a player's client makes (login, a two-seat room, relayed messages) and keeping the
// replies. It is driven from one thread only, which calls poll().
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "online/chess_game_type.h"
#include "online/room_unique.h"
#include "platform/core/clock.h"
#include "platform/net/network.h"

namespace bench {

class LoadClient {
public:
    using Relayed = std::function<void(const std::string& func, const std::string& message)>;

    explicit LoadClient(const engine::Clock& clock);

    bool start(std::uint16_t port, const std::filesystem::path& certificate);
    void poll() { network_.poll(); }
    // The client has its id from the server.
    bool ready() const { return network_.isConnected(); }

    void login(const std::string& userName, const std::string& password);
    // The login's answer: success or not; none while it is outstanding.
    const std::optional<bool>& loginAnswer() const { return loginAnswer_; }
    // When the login was sent and answered.
    std::chrono::steady_clock::time_point loginSent() const { return loginSent_; }
    std::chrono::steady_clock::time_point loginAnswered() const { return loginAnswered_; }

    // Asks for a seat in a two-seat room of `key`.
    void join(const online::RoomUnique& key);
    // The server made the room (this client waits in it) or started it.
    bool seated() const { return seated_; }
    bool gameStarted() const { return gameStarted_; }

    // Sends a game message to the other players of this client's room.
    void relay(const std::string& func, const std::string& message);
    // Runs for every game message relayed to this client.
    void onRelayed(Relayed relayed) { relayed_ = std::move(relayed); }

private:
    engine::net::Network network_;
    std::string userName_;
    online::ChessGameType type_ = online::ChessGameType::None;
    std::optional<bool> loginAnswer_;
    std::chrono::steady_clock::time_point loginSent_, loginAnswered_;
    bool seated_ = false;
    bool gameStarted_ = false;
    Relayed relayed_;
};

}  // namespace bench
