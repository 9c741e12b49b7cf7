/*
 * Runs both kinds of endpoint on one io_context that makes progress only inside poll() and
 * serveUntil(). Socket work leaves incidents in the shared inbox, and deliver() takes them out one
 * by one. An opened or closed connection updates the connection tables and may raise an event. A
 * frame passes received(), where a server applies the call budget, then decode(), and ends in
 * serverFrame() or clientFrame(), which hand calls to dispatch(). The role decides which path
 * applies, and handlers may reset it to None at any point, so loops that run handlers check it
 * again.
 */
#include "platform/net/network.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <exception>
#include <map>
#include <optional>

#include "platform/core/log.h"
#include "platform/net/connection.h"
#include "platform/net/frame.h"
#include "platform/net/tls.h"

namespace engine::net {
namespace {

constexpr const char* kModule = "net";

// Encodes once into immutable bytes that several connections can send without copying. Null when
// the frame cannot be encoded.
SharedBytes sharedFrame(Frame frame) {
    auto bytes = encodeFrame(std::move(frame));
    return bytes ? std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)) : nullptr;
}

// Encoded on first use and shared by every later ping.
const SharedBytes& pingFrame() {
    static const SharedBytes frame = sharedFrame(Frame::of(FrameKind::Ping));
    return frame;
}

const SharedBytes& pongFrame() {
    static const SharedBytes frame = sharedFrame(Frame::of(FrameKind::Pong));
    return frame;
}

}  // namespace

struct Network::Impl {
    enum class Role { None, Server, Client };
    using ConnectionPtr = std::shared_ptr<Connection>;
    using Registry = std::map<std::string, RpcHandler, std::less<>>;

    Impl(Network& o, const Clock& c) : owner(o), clock(c) {}

    void accept();
    void keepAlive();
    void deliver();
    void settle();
    void serveWaiting();
    void handle(Incident& incident);
    void received(const ConnectionPtr& c, std::vector<std::uint8_t> body);
    void decode(Connection& c, const std::vector<std::uint8_t>& body);
    void opened(const ConnectionPtr& c);
    void closed(const ConnectionPtr& c);
    void serverFrame(Connection& c, const Frame& frame);
    void clientFrame(Connection& c, const Frame& frame);
    void dispatch(const Registry& registry, Connection& c, const Frame& frame);
    void malformed(Connection& c, const std::string& what);
    std::string peerName(const Connection& c) const;
    // Runs fn on every connection (it may close them, but not add or remove any).
    template <typename Fn>
    void forEachConnection(Fn fn) const {
        for (const auto& c : handshaking) fn(*c);
        for (const auto& [id, c] : clients) fn(*c);
        if (server) fn(*server);
    }
    std::optional<SharedBytes> rpcFrame(std::string_view name,
                                        std::optional<std::vector<std::uint8_t>> args);

    Network& owner;
    const Clock& clock;
    // Declared before the io_context: connections still held by its pending handlers are freed
    // when it is destroyed, and their TLS state must not outlive the context.
    std::unique_ptr<asio::ssl::context> tls;
    // The hint of 1 tells asio that a single thread runs this context.
    asio::io_context io{1};
    // Without this guard the context would stop whenever no operation is pending, and later poll()
    // and run_one_until() calls would return at once until it was restarted.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    std::optional<asio::ip::tcp::acceptor> acceptor;
    bool rearmAccept = false;
    Role role = Role::None;
    // Set by startServer() and consumed by poll(), so the started event is raised from poll() and
    // not from inside startServer().
    bool serverStartPending = false;
    std::vector<ConnectionPtr> handshaking;     // server: accepted, not yet given an id
    std::map<ClientId, ConnectionPtr> clients;  // server: ids grow, so this is connect order
    ConnectionPtr server;                       // client: the connection to the server
    std::vector<ConnectionPtr> waiting;         // server: connections with calls held back
    std::uint64_t frameCount = 0;               // counts poll()s, the frames of the call budget
    Inbox inbox;
    ClientId localId = kNoClientId;
    ClientId nextId = 1;  // never reset: ids are not reused while the process lives
    std::uint16_t port = 0;
    Registry serverRpcs;
    Registry clientRpcs;
};

// Accepts one connection and then arms itself again, so one accept is pending at a time. After an
// error the chain is broken until poll() sees rearmAccept.
void Network::Impl::accept() {
    acceptor->async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
        // Closing the acceptor aborts the pending accept. The role check covers an accept that had
        // already completed when the endpoint was shut down.
        if (ec == asio::error::operation_aborted || role != Role::Server) return;
        if (ec) {
            // Retried next poll: an immediate retry could spin inside this poll.
            Log::errorf(kModule, "server: accept failed: {}", ec.message());
            rearmAccept = true;
            return;
        }
        auto c = std::make_shared<Connection>(TlsStream(std::move(socket), *tls), inbox, clock);
        // Listed before it has an id, so that keepAlive() and shutdown() reach it during the
        // handshake as well.
        handshaking.push_back(c);
        c->accept();
        accept();
    });
}

void Network::Impl::keepAlive() {
    double now = clock.nowSeconds();
    forEachConnection([&](Connection& c) {
        if (!c.isOpen()) return;
        // Applies to connections still in their handshake too, so one that stalls there does not
        // stay forever. Silence of exactly 10 s is still accepted.
        if (now - c.lastHeard() > kSilenceTimeoutSeconds) {
            c.close("silent for more than 10 s");
            return;
        }
        // A server does not ping a connection without an id: the hello has to be the first frame a
        // client gets, and clientFrame() closes the connection on anything else. A client may ping
        // before it learns its id.
        bool talking = role == Role::Client || c.id() != kNoClientId;
        if (talking && c.pingDue(now, kPingIntervalSeconds)) c.send(pingFrame());
    });
}

void Network::Impl::deliver() {
    // Popped one at a time: a handler may shut the endpoint down, which empties the inbox.
    while (!inbox.empty()) {
        // Moved out before the pop, so the incident and the connection it holds survive a handler
        // that clears the inbox.
        Incident incident = std::move(inbox.front());
        inbox.pop_front();
        handle(incident);
    }
}

void Network::Impl::settle() {
    // What the handlers sent is written now, and a completed write starts the next one queued
    // behind it, so every write of this pass leaves in it; what arrives meanwhile is handled too.
    // Reads stop at each connection's budget, so this ends.
    do deliver();
    while (role != Role::None && io.poll() > 0);
}

void Network::Impl::serveWaiting() {
    // Each connection's held calls, oldest first, within the new frame's budget.
    std::vector<ConnectionPtr> still;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        // A copy of the pointer, because a handler that shuts the endpoint down clears waiting
        // while this connection is still in use.
        ConnectionPtr c = waiting[i];
        // The turn is asked for last, so none is taken unless the connection is open and has a
        // call to spend it on.
        while (c->isOpen() && c->calls().waiting() && c->calls().takeTurn(frameCount)) {
            decode(*c, c->calls().pop());
            if (role == Role::None) return;  // a handler shut the endpoint down
        }
        // Connections with calls left over keep their order for the next frame. Closed or emptied
        // ones drop out of the list here.
        if (c->isOpen() && c->calls().waiting()) still.push_back(std::move(c));
    }
    waiting = std::move(still);
}

void Network::Impl::handle(Incident& incident) {
    const ConnectionPtr& c = incident.connection;
    switch (incident.kind) {
        case Incident::Kind::Opened:
            opened(c);
            break;
        case Incident::Kind::Closed:
            closed(c);
            break;
        case Incident::Kind::Frame:
            if (!c->isOpen()) return;  // the rest of a connection that was just closed
            received(c, std::move(incident.body));
            break;
    }
}

// Decodes the body at once or holds it for a later frame. A client has no budget and decodes
// everything at once. A server does so only while nothing older is held, otherwise a new call
// would overtake the waiting ones. The body is still undecoded here, so a ping or pong takes a
// turn just as a call does.
void Network::Impl::received(const ConnectionPtr& c, std::vector<std::uint8_t> body) {
    CallQueue& calls = c->calls();
    if (role != Role::Server || (!calls.waiting() && calls.takeTurn(frameCount))) {
        decode(*c, body);
        return;
    }
    // Read before hold(), which changes the answer. It keeps a connection from being listed twice
    // in waiting.
    bool first = !calls.waiting();
    if (!calls.hold(std::move(body))) {
        Log::errorf(kModule, "server: closing the connection of {}: {} calls wait to be handled",
                    peerName(*c), calls.size());
        c->close("sent calls faster than the server handles them");
        return;
    }
    if (first) waiting.push_back(c);
}

void Network::Impl::decode(Connection& c, const std::vector<std::uint8_t>& body) {
    if (auto frame = decodeFrame(body)) {
        if (role == Role::Server)
            serverFrame(c, *frame);
        else
            clientFrame(c, *frame);
    } else {
        malformed(c, "undecodable frame");
    }
}

// On a server this assigns the id and greets the client. On a client an open connection is not a
// start yet: that comes with the hello, in clientFrame().
void Network::Impl::opened(const ConnectionPtr& c) {
    if (role == Role::Client) {
        Log::info(kModule, "client: connected to the server, waiting for the client id");
        return;
    }
    std::erase(handshaking, c);
    // nextId is not advanced here, so once the ids run out every later connection is refused as
    // well.
    if (nextId == kReservedClientId) {
        c->close("no client ids left");
        return;
    }
    ClientId id = nextId++;
    c->setId(id);
    clients.emplace(id, c);
    // sendClientRpc() finds a connection only through clients, and no handler runs between the
    // emplace and this send, so no call can get ahead of the hello.
    c->send(sharedFrame(Frame::hello(id)));
    Log::infof(kModule, "server: client {} connected", id);
}

void Network::Impl::closed(const ConnectionPtr& c) {
    if (role == Role::Server) {
        std::erase(handshaking, c);
        ClientId id = c->id();
        // No id was given, so no handler ever heard of this client and no event is raised.
        if (id == kNoClientId) {
            Log::infof(kModule, "server: a connection ended before it was set up: {}",
                       c->closeReason());
            return;
        }
        // Removed before the event, so a handler that asks hasClient() or connectedClientIds() no
        // longer finds the client.
        clients.erase(id);
        std::erase(waiting, c);
        Log::infof(kModule, "server: client {} disconnected: {}", id, c->closeReason());
        owner.onClientDisconnected.raise(id);
        return;
    }
    // A late incident from an earlier connection must not end the current one.
    if (c != server) return;
    // Saved for the event, because the state is cleared first: handlers already see an endpoint
    // that is not started.
    ClientId id = localId;
    server.reset();
    localId = kNoClientId;
    role = Role::None;
    Log::infof(kModule, "client: disconnected from the server: {}", c->closeReason());
    owner.onClientDisconnected.raise(id);
}

void Network::Impl::serverFrame(Connection& c, const Frame& frame) {
    switch (frame.kind) {
        case FrameKind::Ping:
            c.send(pongFrame());
            break;
        case FrameKind::Pong:
            break;
        case FrameKind::Rpc:
            dispatch(serverRpcs, c, frame);
            break;
        case FrameKind::Hello:
            malformed(c, "a client may not send a client id");
            break;
    }
}

// Enforces the order of the protocol: one valid hello first, then everything else. A second hello
// is dropped and counted as malformed, while an invalid id or an early frame of another kind
// closes the connection. Pongs need no answer and fall through.
void Network::Impl::clientFrame(Connection& c, const Frame& frame) {
    if (frame.kind == FrameKind::Hello) {
        if (localId != kNoClientId) {
            malformed(c, "a second client id");
        } else if (frame.clientId == kNoClientId || frame.clientId == kReservedClientId) {
            c.close("protocol error: invalid client id");
        } else {
            localId = frame.clientId;
            Log::infof(kModule, "client: started as client {}", localId);
            owner.onClientStarted.raise();
        }
        return;
    }
    if (localId == kNoClientId) {
        c.close("protocol error: the server did not send the client id first");
        return;
    }
    if (frame.kind == FrameKind::Ping) c.send(pongFrame());
    if (frame.kind == FrameKind::Rpc) dispatch(clientRpcs, c, frame);
}

// Looks the call up by name and runs its handler. An unknown name, arguments that do not decode
// and a std::exception from the handler all count as malformed frames of the peer, so such an
// exception does not unwind through poll().
void Network::Impl::dispatch(const Registry& registry, Connection& c, const Frame& frame) {
    auto it = registry.find(frame.rpcName);
    if (it == registry.end()) {
        malformed(c, "unknown call \"" + Log::clientText(frame.rpcName) + "\"");
        return;
    }
    RpcHandler handler = it->second;  // a copy: the handler may remove itself
    std::string failure;
    try {
        if (!handler(c.id(), frame.args)) failure = "bad arguments";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) malformed(c, "call \"" + frame.rpcName + "\" failed: " + failure);
}

void Network::Impl::malformed(Connection& c, const std::string& what) {
    int count = c.countMalformed();
    Log::errorf(kModule, "dropped a frame from {}: {}", peerName(c), what);
    // A count of 8 is still tolerated, and 9 closes the connection.
    if (count > kMaxMalformedFrames) c.close("too many malformed frames");
}

std::string Network::Impl::peerName(const Connection& c) const {
    if (role == Role::Client) return "the server";
    return c.id() == kNoClientId ? std::string("a connecting client")
                                 : fmt::format("client {}", c.id());
}

// Builds the bytes of a call, or logs why it cannot be sent. Empty args mean that encodeArgs()
// already failed, which is different from a call with no arguments: that one has an empty vector.
std::optional<SharedBytes> Network::Impl::rpcFrame(std::string_view name,
                                                   std::optional<std::vector<std::uint8_t>> args) {
    if (!args) {
        Log::errorf(kModule, "call \"{}\" not sent: an argument exceeds its limits", name);
        return std::nullopt;
    }
    SharedBytes bytes = sharedFrame(Frame::rpc(std::string(name), std::move(*args)));
    if (!bytes) {
        Log::errorf(kModule, "call \"{}\" not sent: larger than a frame may be", name);
        return std::nullopt;
    }
    return bytes;
}

Network::Network(const Clock& clock) : impl_(std::make_unique<Impl>(*this, clock)) {}

// Closes the connections while Impl and the inbox they refer to still exist.
Network::~Network() {
    shutdown();
}

bool Network::startServer(std::uint16_t port, const ServerSettings& settings) {
    Impl& m = *impl_;
    if (m.role != Impl::Role::None) {
        Log::error(kModule, "server: the endpoint is already started");
        return false;
    }
    m.tls = makeServerContext(settings);
    if (!m.tls) return false;
    std::error_code ec;
    // Takes a literal IP address only, since make_address() does not resolve names. Each step
    // below runs only if the ones before it succeeded, so ec keeps the first error.
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address(settings.bindAddress, ec), port);
    if (!ec) {
        m.acceptor.emplace(m.io);
        m.acceptor->open(endpoint.protocol(), ec);
        // Has to come before bind() to have an effect. On Linux it lets a restarted server take
        // its port again while old connections linger.
        if (!ec) m.acceptor->set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) m.acceptor->bind(endpoint, ec);
        if (!ec) m.acceptor->listen(asio::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        Log::errorf(kModule, "server: cannot listen on {}:{}: {}", settings.bindAddress, port,
                    ec.message());
        m.acceptor.reset();
        return false;
    }
    // Read back from the socket, because port 0 lets the system choose one.
    m.port = m.acceptor->local_endpoint().port();
    m.role = Impl::Role::Server;
    m.serverStartPending = true;
    m.accept();
    Log::infof(kModule, "server: listening on {}:{}", settings.bindAddress, m.port);
    return true;
}

bool Network::startClient(const std::string& host, std::uint16_t port,
                          const ClientSettings& settings) {
    Impl& m = *impl_;
    if (m.role != Impl::Role::None) {
        Log::error(kModule, "client: the endpoint is already started");
        return false;
    }
    m.tls = makeClientContext(settings);
    if (!m.tls) return false;
    std::error_code ec;
    asio::ip::tcp::resolver resolver(m.io);
    auto endpoints = resolver.resolve(host, std::to_string(port), ec);
    TlsStream stream(m.io, *m.tls);
    if (ec || !expectServerName(stream, host)) {
        Log::errorf(kModule, "client: cannot connect to {}:{}: {}", host, port,
                    ec ? ec.message() : "invalid host name");
        return false;
    }
    m.server = std::make_shared<Connection>(std::move(stream), m.inbox, m.clock);
    m.server->connect(endpoints);
    // Set only after every step that can fail, so a failed start leaves the role at None and can
    // be tried again.
    m.role = Impl::Role::Client;
    Log::infof(kModule, "client: connecting to {}:{}", host, port);
    return true;
}

// Ends the current run but keeps the registered handlers and nextId, so the endpoint can be
// started again. Calling it on a stopped endpoint does no harm, and the destructor relies on that.
void Network::shutdown() {
    Impl& m = *impl_;
    if (m.acceptor) {
        std::error_code ignored;
        m.acceptor->close(ignored);
        m.acceptor.reset();
    }
    // Must run before the tables below are cleared, as it finds the connections through them.
    m.forEachConnection([](Connection& c) { c.close("shut down"); });
    m.handshaking.clear();
    m.clients.clear();
    m.waiting.clear();
    m.server.reset();
    // Cleared after the closes, so incidents they may have queued do not reach a handler.
    m.inbox.clear();
    m.role = Impl::Role::None;
    m.serverStartPending = false;
    m.rearmAccept = false;
    m.localId = kNoClientId;
    m.port = 0;
}

// The order matters: a failed accept is retried and a new call budget begins before any socket
// work, and handlers run only after the sockets have been read.
void Network::poll() {
    Impl& m = *impl_;
    if (m.rearmAccept && m.acceptor) {
        m.rearmAccept = false;
        m.accept();
    }
    ++m.frameCount;
    m.forEachConnection([](Connection& c) { c.resumeReading(); });
    m.io.poll();
    // Runs after io.poll(), so bytes that were already waiting in a socket count before a
    // connection is judged silent.
    m.keepAlive();
    if (m.serverStartPending) {
        m.serverStartPending = false;
        onServerStarted.raise();
    }
    // Held calls are older than what has just arrived in the inbox, so they get the new budget
    // first.
    m.serveWaiting();
    m.settle();
}

void Network::serveUntil(std::chrono::steady_clock::time_point deadline) {
    // Each round waits for one socket handler, and settle() then does the rest. frameCount is not
    // advanced, so calls handled here use up the budget of the current frame. The loop ends at the
    // deadline or when a handler shuts the endpoint down.
    Impl& m = *impl_;
    while (m.role != Impl::Role::None && m.io.run_one_until(deadline) > 0) m.settle();
}

bool Network::isServer() const {
    return impl_->role == Impl::Role::Server;
}
bool Network::isClient() const {
    return impl_->role == Impl::Role::Client;
}
bool Network::isConnected() const {
    return isClient() && impl_->localId != kNoClientId;
}
ClientId Network::localClientId() const {
    return impl_->localId;
}
std::uint16_t Network::boundPort() const {
    return impl_->port;
}

std::vector<ClientId> Network::connectedClientIds() const {
    std::vector<ClientId> ids;
    for (const auto& [id, c] : impl_->clients) ids.push_back(id);
    return ids;
}

std::string Network::peerAddress(ClientId id) const {
    auto it = impl_->clients.find(id);
    return it == impl_->clients.end() ? std::string() : it->second->peerAddress();
}

bool Network::hasClient(ClientId id) const {
    return impl_->clients.contains(id);
}

void Network::addServerRpc(const std::string& name, RpcHandler handler) {
    // Handlers can be registered before the endpoint starts, and they outlast a shutdown.
    impl_->serverRpcs[name] = std::move(handler);
}

void Network::addClientRpc(const std::string& name, RpcHandler handler) {
    impl_->clientRpcs[name] = std::move(handler);
}

void Network::removeServerRpc(const std::string& name) {
    impl_->serverRpcs.erase(name);
}
void Network::removeClientRpc(const std::string& name) {
    impl_->clientRpcs.erase(name);
}

bool Network::sendServerRpc(std::string_view name, std::optional<std::vector<std::uint8_t>> args) {
    // Being connected also guarantees that server is set, which the send below depends on.
    if (!isConnected()) {
        Log::errorf(kModule, "call \"{}\" refused: the client has no id from a server yet", name);
        return false;
    }
    auto frame = impl_->rpcFrame(name, std::move(args));
    if (!frame) return false;
    impl_->server->send(*frame);
    return true;
}

bool Network::sendClientRpc(std::string_view name, const std::vector<ClientId>& targets,
                            std::optional<std::vector<std::uint8_t>> args) {
    if (!isServer()) {
        Log::errorf(kModule, "call \"{}\" refused: the endpoint is not a server", name);
        return false;
    }
    auto frame = impl_->rpcFrame(name, std::move(args));
    if (!frame) return false;
    // All targets share the same encoded bytes. An id listed twice gets the call twice, and the
    // result is true even when no target was connected.
    for (ClientId target : targets) {
        auto it = impl_->clients.find(target);
        if (it == impl_->clients.end())
            Log::errorf(kModule, "call \"{}\" not sent to client {}: not connected", name, target);
        else
            it->second->send(*frame);
    }
    return true;
}

}  // namespace engine::net
