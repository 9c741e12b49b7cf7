// TLS straight over a non-blocking TCP socket: OpenSSL reads and writes the socket itself and the
// socket's readiness is awaited through asio. Nothing is buffered between the two, so an idle
// connection holds only OpenSSL's session state (its record buffers are released when idle).
#pragma once

#include <openssl/ssl.h>

#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/ssl/context.hpp>
#include <asio/ssl/stream_base.hpp>
#include <cstddef>
#include <functional>
#include <memory>
#include <system_error>

namespace engine::net {

class TlsStream {
public:
    using Handler = std::function<void(const std::error_code&, std::size_t)>;

    TlsStream(asio::ip::tcp::socket socket, asio::ssl::context& context);
    TlsStream(asio::io_context& io, asio::ssl::context& context);

    SSL* native_handle() { return ssl_.get(); }
    asio::ip::tcp::socket& lowest_layer() { return socket_; }

    // Each operation finishes through its handler, never from inside the call that starts it.
    // The handler must keep the stream's owner alive. One read and one write may be in flight
    // at a time.
    void async_handshake(asio::ssl::stream_base::handshake_type type,
                         std::function<void(const std::error_code&)> handler);
    void async_read_some(asio::mutable_buffer buffer, Handler handler);
    // Writes the whole buffer, which must stay unchanged until the handler runs.
    void async_write(asio::const_buffer buffer, Handler handler);

private:
    using Step = std::function<int(SSL*)>;

    // Runs step until OpenSSL is done with it, waiting on the socket for what it asks for.
    void drive(Step step, Handler handler, bool starting);
    // The error of a failed step (its OpenSSL error and errno), a peer's end of the stream as eof.
    static std::error_code failure(int sslError, int systemError);

    asio::ip::tcp::socket socket_;
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl_;
};

}  // namespace engine::net
