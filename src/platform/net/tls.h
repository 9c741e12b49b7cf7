// TLS 1.3 contexts for both ends: the server's identity, and the client's trust and host check.
#pragma once

#include <asio/ssl/context.hpp>
#include <memory>
#include <string>

#include "platform/net/settings.h"
#include "platform/net/tls_stream.h"

namespace engine::net {

// Loads the server's certificate and key, making a self-signed pair first when both are
// missing. Logs and returns null when they cannot be used.
std::unique_ptr<asio::ssl::context> makeServerContext(const ServerSettings& settings);
// A context that trusts only the CA file of the settings; null (logged) without a usable one.
std::unique_ptr<asio::ssl::context> makeClientContext(const ClientSettings& settings);
// Makes the stream send host as its server name and accept only a certificate issued for it
// (a DNS name or an IP address).
bool expectServerName(TlsStream& stream, const std::string& host);

}  // namespace engine::net
