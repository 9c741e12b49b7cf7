// The multiplayer endpoint: a TLS server handing out client ids, or a client of one, with
// remote calls by name. Single-threaded: everything happens inside poll(), which the owner calls
// once a frame, and serveUntil(), which the owner may call between frames; handlers and events
// run there, never from inside the socket code, and may call, register or shut down, but not
// poll() or serveUntil() again. A server handles at most CallQueue::kCallsPerFrame calls of one
// connection per frame; the rest wait for later frames, and a connection whose waiting calls pass
// their bound is closed.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/event.h"
#include "platform/net/client_id.h"
#include "platform/net/rpc_args.h"
#include "platform/net/settings.h"

namespace engine::net {

// Keep-alive: each side pings at this interval, and a connection silent for longer than the
// timeout is closed. The margin lets a peer stall for several seconds without being dropped.
inline constexpr double kPingIntervalSeconds = 1.0;
inline constexpr double kSilenceTimeoutSeconds = 10.0;
// Malformed frames a connection may send before it is closed.
inline constexpr int kMaxMalformedFrames = 8;

class Network {
public:
    explicit Network(const Clock& clock);
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // Listens on port (0 picks a free one); onServerStarted follows in the next poll().
    bool startServer(std::uint16_t port, const ServerSettings& settings = {});
    // Connects and verifies the server; onClientStarted follows once the server sent the id.
    // A host name is resolved here, blocking, before anything else happens.
    bool startClient(const std::string& host, std::uint16_t port, const ClientSettings& settings);
    // Closes every connection (and the listener) at once; raises no event.
    void shutdown();
    // Starts a frame: sends and receives what is ready, delivers calls and events (held calls
    // first), and runs the keep-alive; every write made meanwhile has left when it returns.
    void poll();
    // Waits on the sockets until deadline, handling whatever arrives at once (calls delivered,
    // their replies and relays written); returns at once on an endpoint that is not started.
    void serveUntil(std::chrono::steady_clock::time_point deadline);

    bool isServer() const;
    bool isClient() const;
    // A client that has learnt its id.
    bool isConnected() const;
    ClientId localClientId() const;
    std::uint16_t boundPort() const;
    // The server's clients, in the order they connected.
    std::vector<ClientId> connectedClientIds() const;
    // Whether the server has a client of that id.
    bool hasClient(ClientId id) const;
    // The network address a connected client calls from; empty for any other id.
    std::string peerAddress(ClientId id) const;

    // fn(ClientId sender, Args...) runs on the server for each call of name; the sender is the
    // calling connection's id. Registering a name again replaces its handler.
    template <typename... Args, typename Fn>
    void onServerRpc(const std::string& name, Fn fn) {
        addServerRpc(name, makeRpcHandler(std::function<void(ClientId, Args...)>(std::move(fn))));
    }
    // fn(Args...) runs on a client for each call of name from the server.
    template <typename... Args, typename Fn>
    void onClientRpc(const std::string& name, Fn fn) {
        addClientRpc(
            name,
            makeRpcHandler(std::function<void(ClientId, Args...)>(
                [fn = std::move(fn)](ClientId, Args... args) mutable { fn(std::move(args)...); })));
    }
    void removeServerRpc(const std::string& name);
    void removeClientRpc(const std::string& name);

    // Calls the server; refused (false, logged) before the client knows its id. Arguments must
    // have the types the handler was registered with; text of any kind goes as std::string.
    template <typename... Args>
    bool callServerRpc(std::string_view name, const Args&... args) {
        return sendServerRpc(name, encodeArgs<WireType<Args>...>(WireType<Args>(args)...));
    }
    // Calls each connected target; targets that are not connected are logged and skipped.
    template <typename... Args>
    bool callClientRpc(std::string_view name, const std::vector<ClientId>& targets,
                       const Args&... args) {
        return sendClientRpc(name, targets, encodeArgs<WireType<Args>...>(WireType<Args>(args)...));
    }

    Event<> onServerStarted;
    Event<> onClientStarted;
    // On the server: a client left (its id). On a client: its own connection ended (its id, or
    // 0 when it never learnt one, e.g. a failed connect or a refused certificate).
    Event<ClientId> onClientDisconnected;

private:
    struct Impl;

    void addServerRpc(const std::string& name, RpcHandler handler);
    void addClientRpc(const std::string& name, RpcHandler handler);
    bool sendServerRpc(std::string_view name, std::optional<std::vector<std::uint8_t>> args);
    bool sendClientRpc(std::string_view name, const std::vector<ClientId>& targets,
                       std::optional<std::vector<std::uint8_t>> args);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::net
