/*
 * Drives one TLS socket through asio callbacks: connect if needed, handshake, then a read chain
 * and a write chain with at most one operation pending in each. Received frames, the opening and
 * the closing go to the shared inbox through report. Handlers hold a shared_ptr to the connection,
 * so a shared_ptr must own it before accept, connect or close is called. A handler may still run
 * after close, so each checks for that before acting. Nothing here locks, so calls and handlers
 * must not overlap.
 */
#include "platform/net/connection.h"

#include <asio/connect.hpp>

namespace engine::net {

Connection::Connection(TlsStream stream, Inbox& inbox, const Clock& clock)
    : stream_(std::move(stream)),
      inbox_(inbox),
      clock_(clock),
      lastHeard_(clock.nowSeconds()),
      lastSent_(clock.nowSeconds()) {
    // A socket that is not connected yet gives an error here, and the address stays empty.
    std::error_code ec;
    auto endpoint = stream_.lowest_layer().remote_endpoint(ec);
    if (!ec) peerAddress_ = endpoint.address().to_string();
}

void Connection::accept() {
    handshake(asio::ssl::stream_base::server);
}

void Connection::connect(const asio::ip::tcp::resolver::results_type& endpoints) {
    asio::async_connect(stream_.lowest_layer(), endpoints,
                        [self = shared_from_this()](const std::error_code& ec, const auto&) {
                            // close may have run while the connect was pending; going on would
                            // start a handshake on a closed connection.
                            if (!self->isOpen()) return;
                            if (ec)
                                self->close("cannot connect: " + ec.message());
                            else
                                self->handshake(asio::ssl::stream_base::client);
                        });
}

void Connection::handshake(asio::ssl::stream_base::handshake_type type) {
    // Calls are small and wait for nothing: Nagle's delay would only hold them back.
    std::error_code ignored;
    stream_.lowest_layer().set_option(asio::ip::tcp::no_delay(true), ignored);
    stream_.async_handshake(type, [self = shared_from_this()](const std::error_code& ec) {
        if (!self->isOpen()) return;
        if (ec) {
            self->close("TLS handshake failed: " + ec.message());
            return;
        }
        // Must precede writeQueued and readSome, which do nothing until it is set. Frames sent
        // during the handshake go out now, and reading starts after Opened is reported, so Opened
        // comes before any Frame.
        self->ready_ = true;
        self->lastHeard_ = self->clock_.nowSeconds();
        self->report(Incident::Kind::Opened);
        self->writeQueued();
        self->readSome();
    });
}

void Connection::send(SharedBytes frame) {
    if (closed_) return;
    // The count includes frames in flight. The limit is 4,194,304 bytes: with 4,194,000 counted, a
    // frame of 304 bytes still fits and one of 305 closes the connection.
    if (queuedBytes_ + frame->size() > kMaxQueuedBytes) {
        close("peer does not read: send queue full");
        return;
    }
    queuedBytes_ += frame->size();
    lastSent_ = clock_.nowSeconds();
    queue_.push_back(std::move(frame));
    writeQueued();
}

void Connection::close(const std::string& reason) {
    if (closed_) return;
    closed_ = true;
    closeReason_ = reason;
    std::error_code ignored;
    stream_.lowest_layer().close(ignored);
    // inFlight_ and joined_ are left alone, because a pending write may point into them until its
    // handler runs.
    queue_.clear();
    calls_.clear();
    report(Incident::Kind::Closed);
}

void Connection::resumeReading() {
    // The budget is replaced, not added to, so unused bytes do not build up. If a read is still
    // pending, readSome leaves it to continue the chain.
    readBudget_ = kReadBudgetPerPoll;
    readSome();
}

bool Connection::pingDue(double now, double interval) const {
    return now - lastSent_ >= interval;
}

void Connection::readSome() {
    if (closed_ || !ready_ || reading_ || readBudget_ == 0) return;
    reading_ = true;
    std::span<std::uint8_t> room = reader_.prepare();
    stream_.async_read_some(asio::buffer(room.data(), room.size()),
                            [self = shared_from_this()](const std::error_code& ec, std::size_t n) {
                                self->onRead(ec, n);
                            });
}

void Connection::onRead(const std::error_code& ec, std::size_t n) {
    reading_ = false;
    if (closed_) return;
    reader_.commit(n);
    if (ec) {
        close(ec == asio::error::eof ? std::string("closed by peer") : ec.message());
        return;
    }
    lastHeard_ = clock_.nowSeconds();
    // Clamped because the type is unsigned and would wrap. From 262,144, a read of 200,000 leaves
    // 62,144; a further 70,000 gives 0, and reading pauses until resumeReading.
    readBudget_ = n >= readBudget_ ? 0 : readBudget_ - n;
    std::vector<std::uint8_t> body;
    // One read may complete several frames, or none.
    for (;;) {
        FrameReader::Status status = reader_.next(body);
        if (status == FrameReader::Status::Incomplete) break;
        if (status == FrameReader::Status::TooLarge) {
            close("protocol error: frame larger than the limit");
            return;
        }
        report(Incident::Kind::Frame, std::move(body));
        // The moved-from vector has no specified content, so the next frame starts with a new one.
        body = {};
    }
    readSome();
}

void Connection::writeQueued() {
    if (closed_ || !ready_ || writing_ || queue_.empty()) return;
    writing_ = true;
    // Takes the whole queue as one batch; frames sent meanwhile collect in queue_ for the next.
    inFlight_.assign(queue_.begin(), queue_.end());
    queue_.clear();
    // A lone frame is written from its shared bytes without a copy, kept alive by inFlight_.
    asio::const_buffer buffer = asio::buffer(*inFlight_.front());
    if (inFlight_.size() > 1) {
        for (const auto& frame : inFlight_)
            joined_.insert(joined_.end(), frame->begin(), frame->end());
        buffer = asio::buffer(joined_);
    }
    stream_.async_write(buffer, [self = shared_from_this()](const std::error_code& ec,
                                                            std::size_t) { self->onWritten(ec); });
}

void Connection::onWritten(const std::error_code& ec) {
    writing_ = false;
    if (closed_) return;
    if (ec) {
        close(ec.message());
        return;
    }
    // Subtracted only once written, so the send limit covers bytes the peer has not yet taken.
    for (const auto& frame : inFlight_) queuedBytes_ -= frame->size();
    inFlight_.clear();
    joined_.clear();
    // clear keeps the capacity; the swap gives back the memory of an unusually large batch.
    if (joined_.capacity() > FrameReader::kKeptCapacity) std::vector<std::uint8_t>().swap(joined_);
    writeQueued();
}

void Connection::report(Incident::Kind kind, std::vector<std::uint8_t> body) {
    inbox_.push_back({kind, shared_from_this(), std::move(body)});
}

}  // namespace engine::net
