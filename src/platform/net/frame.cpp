/*
 * Converts frames to and from bytes, with one serialize function describing the body for both
 * directions. encodeFrame puts a length header before the body; decodeFrame expects that header
 * already stripped.
 */
#include "platform/net/frame.h"

namespace engine::net {

Frame Frame::of(FrameKind kind) {
    Frame frame;
    frame.kind = kind;
    return frame;
}

Frame Frame::hello(ClientId id) {
    Frame frame = of(FrameKind::Hello);
    frame.clientId = id;
    return frame;
}

Frame Frame::rpc(std::string name, std::vector<std::uint8_t> args) {
    Frame frame = of(FrameKind::Rpc);
    frame.rpcName = std::move(name);
    frame.args = std::move(args);
    return frame;
}

void serialize(Stream& s, Frame& frame) {
    // The kind goes first because, when reading, it decides which fields follow.
    serialize(s, frame.kind);
    switch (frame.kind) {
        case FrameKind::Hello:
            serialize(s, frame.clientId);
            break;
        case FrameKind::Ping:
        case FrameKind::Pong:
            break;
        case FrameKind::Rpc:
            serialize(s, frame.rpcName, kMaxRpcNameBytes);
            // The arguments carry no length of their own, so they must come last.
            s.serializeRest(frame.args);
            break;
        // An unlisted kind fails the stream, and on writing encodeFrame then returns nothing.
        default:
            s.fail();
    }
}

std::optional<std::vector<std::uint8_t>> encodeFrame(Frame frame) {
    WriteStream out;
    // Zero holds the header's place until the body's size is known.
    auto length = std::uint32_t{0};
    out.serializeUnsigned(length);
    serialize(out, frame);
    if (!out.ok() || out.bytes().size() - kFrameHeaderBytes > kMaxFrameBytes) return std::nullopt;
    std::vector<std::uint8_t> bytes = out.take();
    length = static_cast<std::uint32_t>(bytes.size() - kFrameHeaderBytes);
    // Highest byte first: a length of 300 (0x12C) becomes 00 00 01 2C, with shifts of 24, 16, 8
    // and 0.
    for (std::size_t i = 0; i < kFrameHeaderBytes; ++i)
        bytes[i] = static_cast<std::uint8_t>(length >> (8 * (kFrameHeaderBytes - 1 - i)));
    return bytes;
}

std::optional<Frame> decodeFrame(std::span<const std::uint8_t> body) {
    ReadStream in(body);
    Frame frame;
    serialize(in, frame);
    if (!in.finished()) return std::nullopt;
    return frame;
}

}  // namespace engine::net
