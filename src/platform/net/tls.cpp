/*
 * Builds the TLS contexts for both ends and ties a client stream to the host it dials. Each
 * builder logs and returns null on failure, and both go through configureBothEnds, so client and
 * server share one protocol floor. The server path makes sure a certificate and key exist on disk
 * before loading them; the client path loads the configured CA file and demands a verified peer.
 * That demand covers the chain alone, so expectServerName has to run on a client stream before its
 * handshake.
 */
#include "platform/net/tls.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <system_error>

#include "platform/core/log.h"
#include "platform/net/certificate.h"

namespace engine::net {
namespace {

constexpr const char* kModule = "net";

// What both ends share: TLS 1.3 only, and OpenSSL's record buffers given back while a connection
// is idle, so a thousand quiet connections cost little memory.
bool configureBothEnds(asio::ssl::context& context) {
    // SSL_CTX_set_mode returns the resulting mode bits, not success, so only the version call
    // decides the result.
    SSL_CTX_set_mode(context.native_handle(), SSL_MODE_RELEASE_BUFFERS);
    return SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_3_VERSION) == 1;
}

bool ensureServerPair(const ServerSettings& settings) {
    std::error_code ec;
    // The error_code overload keeps a failed lookup from throwing; such a path counts as absent.
    bool haveCertificate = std::filesystem::exists(settings.certificatePath(), ec);
    bool haveKey = std::filesystem::exists(settings.keyPath(), ec);
    if (haveCertificate && haveKey) return true;
    // A newly made key would not match an existing certificate, so a lone file is refused, not
    // completed.
    if (haveCertificate || haveKey) {
        Log::errorf(kModule, "server: found only one of {} and {}; provide both or neither",
                    settings.certificatePath().string(), settings.keyPath().string());
        return false;
    }
    return createSelfSignedCertificate(settings.certificatePath(), settings.keyPath(),
                                       settings.hostNames);
}

}  // namespace

std::unique_ptr<asio::ssl::context> makeServerContext(const ServerSettings& settings) {
    if (!ensureServerPair(settings)) return nullptr;
    auto context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    std::error_code ec;
    context->use_certificate_chain_file(settings.certificatePath().string(), ec);
    // Skipped after a failed chain load, because this call would overwrite ec and lose the first
    // reason.
    if (!ec)
        context->use_private_key_file(settings.keyPath().string(), asio::ssl::context::pem, ec);
    if (ec || SSL_CTX_check_private_key(context->native_handle()) != 1 ||
        !configureBothEnds(*context)) {
        Log::errorf(kModule, "server: cannot use certificate {} with key {}: {}",
                    settings.certificatePath().string(), settings.keyPath().string(),
                    ec ? ec.message() : "key does not match");
        return nullptr;
    }
    SSL_CTX_set_num_tickets(context->native_handle(), 0);  // no resumption, so nothing to send
    return context;
}

std::unique_ptr<asio::ssl::context> makeClientContext(const ClientSettings& settings) {
    if (settings.caFile.empty()) {
        Log::error(kModule,
                   "client: no CA file set; refusing to connect without verifying the server");
        return nullptr;
    }
    auto context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
    std::error_code ec;
    context->load_verify_file(settings.caFile.string(), ec);
    if (ec || !configureBothEnds(*context)) {
        Log::errorf(kModule, "client: cannot load CA file {}: {}", settings.caFile.string(),
                    ec ? ec.message() : "no TLS 1.3");
        return nullptr;
    }
    // Without this an OpenSSL client finishes the handshake even when the chain does not verify.
    context->set_verify_mode(asio::ssl::verify_peer);
    return context;
}

bool expectServerName(TlsStream& stream, const std::string& host) {
    SSL* ssl = stream.native_handle();
    std::error_code ec;
    asio::ip::make_address(host, ec);
    if (!ec) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
    // The first call only tells the server which name is wanted; the second makes verification
    // compare it.
    return SSL_set_tlsext_host_name(ssl, host.c_str()) == 1 &&
           SSL_set1_host(ssl, host.c_str()) == 1;
}

}  // namespace engine::net
