// One TLS connection of an endpoint: handshake, framed reads into the endpoint's inbox, the
// received calls waiting for their turn, and a bounded queue of frames to send with one write in
// flight, the next chained on its completion. It never calls game code: the endpoint drains the
// inbox.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/net/call_queue.h"
#include "platform/net/client_id.h"
#include "platform/net/frame.h"
#include "platform/net/frame_reader.h"
#include "platform/net/tls.h"

namespace engine::net {

class Connection;

// Something that happened on a connection, in the order it happened.
struct Incident {
    enum class Kind { Opened, Frame, Closed };
    Kind kind;
    std::shared_ptr<Connection> connection;
    std::vector<std::uint8_t> body;  // Frame: the frame body
};
using Inbox = std::deque<Incident>;

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// Bytes that may wait to be sent before a peer that does not read is dropped.
inline constexpr std::size_t kMaxQueuedBytes = 4 * kMaxFrameBytes;
// Bytes read from one connection per poll, so a fast peer cannot hold up the frame.
inline constexpr std::size_t kReadBudgetPerPoll = 256 * 1024;

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(TlsStream stream, Inbox& inbox, const Clock& clock);

    // Server side: runs the TLS handshake on an accepted socket.
    void accept();
    // Client side: connects to the first endpoint that answers, then runs the handshake.
    void connect(const asio::ip::tcp::resolver::results_type& endpoints);
    // Queues one encoded frame; closes the connection when the queue would pass kMaxQueuedBytes.
    void send(SharedBytes frame);
    // Closes the socket at once and reports Closed (once).
    void close(const std::string& reason);
    // Starts a new poll's read budget.
    void resumeReading();

    bool isOpen() const { return !closed_; }
    const std::string& closeReason() const { return closeReason_; }
    ClientId id() const { return id_; }
    // The peer's IP address as text, noted when the connection was made; empty when unknown.
    const std::string& peerAddress() const { return peerAddress_; }
    void setId(ClientId id) { id_ = id; }
    double lastHeard() const { return lastHeard_; }
    // True when nothing has been queued to send for at least interval: a connection that carries
    // calls needs no ping, and a thousand busy ones cost no burst of pings in one frame.
    bool pingDue(double now, double interval) const;
    // Counts one malformed frame and returns how many there have been.
    int countMalformed() { return ++malformed_; }
    // Received calls that wait for a later frame.
    CallQueue& calls() { return calls_; }

private:
    void handshake(asio::ssl::stream_base::handshake_type type);
    void readSome();
    void onRead(const std::error_code& ec, std::size_t n);
    void writeQueued();
    void onWritten(const std::error_code& ec);
    void report(Incident::Kind kind, std::vector<std::uint8_t> body = {});

    TlsStream stream_;
    Inbox& inbox_;
    const Clock& clock_;
    FrameReader reader_;
    CallQueue calls_;
    std::size_t readBudget_ = kReadBudgetPerPoll;
    std::deque<SharedBytes> queue_;
    std::vector<SharedBytes> inFlight_;
    std::vector<std::uint8_t> joined_;  // several frames in flight, copied into one write
    std::size_t queuedBytes_ = 0;
    bool ready_ = false;
    bool reading_ = false;
    bool writing_ = false;
    bool closed_ = false;
    std::string closeReason_;
    ClientId id_ = kNoClientId;
    std::string peerAddress_;
    double lastHeard_;
    double lastSent_;
    int malformed_ = 0;
};

}  // namespace engine::net
