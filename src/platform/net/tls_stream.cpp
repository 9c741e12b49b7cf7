/*
 * Runs TLS handshakes, reads and writes on a socket whose descriptor OpenSSL uses directly. Each
 * operation is wrapped as a step, a single OpenSSL call, and given to drive, which tries it, waits
 * for the socket when OpenSSL asks, and tries the same step again. async_handshake has to come
 * first, as it makes the socket non-blocking and attaches it to the SSL object.
 */
#include "platform/net/tls_stream.h"

#include <openssl/err.h>

#include <asio/error.hpp>
#include <asio/ssl/error.hpp>
#include <cerrno>

namespace engine::net {

// A failed SSL_new leaves ssl_ null, which async_handshake reports.
TlsStream::TlsStream(asio::ip::tcp::socket socket, asio::ssl::context& context)
    : socket_(std::move(socket)), ssl_(SSL_new(context.native_handle()), &SSL_free) {}

// The socket starts closed and must be connected through lowest_layer() before the handshake takes
// its descriptor.
TlsStream::TlsStream(asio::io_context& io, asio::ssl::context& context)
    : socket_(io), ssl_(SSL_new(context.native_handle()), &SSL_free) {}

void TlsStream::async_handshake(asio::ssl::stream_base::handshake_type type,
                                std::function<void(const std::error_code&)> handler) {
    std::error_code ec;
    // On a blocking socket a step would stall the thread instead of returning WANT_READ or
    // WANT_WRITE.
    socket_.non_blocking(true, ec);
    if (!ec && (!ssl_ || SSL_set_fd(ssl_.get(), socket_.native_handle()) != 1))
        ec = asio::error::no_memory;
    auto done = [handler = std::move(handler)](const std::error_code& e, std::size_t) {
        handler(e);
    };
    if (ec) {
        asio::post(socket_.get_executor(), [done, ec] { done(ec, 0); });
        return;
    }
    if (type == asio::ssl::stream_base::server)
        SSL_set_accept_state(ssl_.get());
    else
        SSL_set_connect_state(ssl_.get());
    drive([](SSL* ssl) { return SSL_do_handshake(ssl); }, std::move(done), true);
}

void TlsStream::async_read_some(asio::mutable_buffer buffer, Handler handler) {
    int size = static_cast<int>(buffer.size());
    drive([data = buffer.data(), size](SSL* ssl) { return SSL_read(ssl, data, size); },
          std::move(handler), true);
}

// With partial writes left off, SSL_write succeeds only once the whole buffer is out. A retry has
// to pass the same data, so the step captures pointer and size.
void TlsStream::async_write(asio::const_buffer buffer, Handler handler) {
    int size = static_cast<int>(buffer.size());
    drive([data = buffer.data(), size](SSL* ssl) { return SSL_write(ssl, data, size); },
          std::move(handler), true);
}

void TlsStream::drive(Step step, Handler handler, bool starting) {
    // SSL_get_error also looks at the thread's error queue, so entries left by another connection
    // would be misread. errno is copied right after the step, before other calls can change it.
    ERR_clear_error();
    errno = 0;
    int result = step(ssl_.get());
    int systemError = errno;
    if (result > 0) {
        auto n = static_cast<std::size_t>(result);
        // Only the first attempt runs inside the caller's own call, so only it posts the handler;
        // later attempts already run from a wait's completion.
        if (starting)
            asio::post(socket_.get_executor(),
                       [handler = std::move(handler), n] { handler({}, n); });
        else
            handler({}, n);
        return;
    }
    int error = SSL_get_error(ssl_.get(), result);
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
        std::error_code ec = failure(error, systemError);
        if (starting)
            asio::post(socket_.get_executor(),
                       [handler = std::move(handler), ec] { handler(ec, 0); });
        else
            handler(ec, 0);
        return;
    }
    auto wait =
        error == SSL_ERROR_WANT_READ ? asio::socket_base::wait_read : asio::socket_base::wait_write;
    socket_.async_wait(wait, [this, step = std::move(step),
                              handler = std::move(handler)](const std::error_code& ec) mutable {
        // A wait that completed just before the socket was closed must not touch its number,
        // which a new socket may already have.
        if (ec || !socket_.is_open())
            handler(ec ? ec : std::error_code(asio::error::operation_aborted), 0);
        else
            drive(std::move(step), std::move(handler), false);
    });
}

std::error_code TlsStream::failure(int sslError, int systemError) {
    if (sslError == SSL_ERROR_ZERO_RETURN) return asio::error::eof;
    // Takes the oldest queued error and drops the rest.
    unsigned long queued = ERR_get_error();
    ERR_clear_error();
    if (sslError == SSL_ERROR_SYSCALL && queued == 0)
        return systemError == 0 ? std::error_code(asio::error::eof)
                                : std::error_code(systemError, std::system_category());
    // OpenSSL 3 reports a connection cut without a closing alert this way, not as a system error.
    if (ERR_GET_REASON(queued) == SSL_R_UNEXPECTED_EOF_WHILE_READING) return asio::error::eof;
    return {static_cast<int>(queued), asio::error::get_ssl_category()};
}

}  // namespace engine::net
