// The unit of the wire protocol: one message, sent as a 4-byte big-endian body length and a body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/net/client_id.h"
#include "platform/net/stream.h"

namespace engine::net {

// Largest body a peer may announce; a larger one ends the connection.
inline constexpr std::size_t kMaxFrameBytes = 1 << 20;
inline constexpr std::size_t kFrameHeaderBytes = 4;
inline constexpr std::size_t kMaxRpcNameBytes = 256;

enum class FrameKind : std::uint8_t { Hello = 1, Ping = 2, Pong = 3, Rpc = 4 };

struct Frame {
    FrameKind kind = FrameKind::Ping;
    ClientId clientId = kNoClientId;  // Hello: the id the server gave the connection
    std::string rpcName;              // Rpc
    std::vector<std::uint8_t> args;   // Rpc: the serialized arguments, up to the end of the body

    static Frame of(FrameKind kind);
    static Frame hello(ClientId id);
    static Frame rpc(std::string name, std::vector<std::uint8_t> args);
};

void serialize(Stream& s, Frame& frame);

// The frame with its length header, or nothing when the body would exceed kMaxFrameBytes.
std::optional<std::vector<std::uint8_t>> encodeFrame(Frame frame);
// Decodes a body (without its header); nothing when it is not exactly one valid frame.
std::optional<Frame> decodeFrame(std::span<const std::uint8_t> body);

}  // namespace engine::net
