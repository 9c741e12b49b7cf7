// Frames: the length header, the kinds, and reassembly from a byte stream cut anywhere.
#include "platform/net/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/frame_reader.h"

namespace {

using engine::net::Frame;
using engine::net::FrameKind;
using engine::net::FrameReader;
using engine::net::kMaxFrameBytes;
using Bytes = std::vector<std::uint8_t>;

// Checks the frame format and how frames are put together again from a stream. encodeFrame() gives
// a four-byte length followed by a body, while decodeFrame() takes the body alone, so bodyOf()
// removes the header between the two. FrameReader accepts bytes in pieces of any size and hands
// out complete bodies. encoded() marks the test as failed if encoding is refused, but lets it
// continue with empty bytes.
Bytes encoded(Frame frame) {
    auto bytes = engine::net::encodeFrame(std::move(frame));
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(Bytes{});
}

// The frame must hold at least the four header bytes that are skipped here.
Bytes bodyOf(const Bytes& frame) {
    return Bytes(frame.begin() + 4, frame.end());
}

TEST(Frame, DecodesValidBodiesAndRefusesTheRest) {
    struct Case {
        std::string name;
        Bytes body;
        bool accepted;
    };
    // Kind 4, then a name length of 0x00000101 = 257, high byte first. All 257 characters do
    // follow, so only the limit on names can refuse this body, not a lack of data.
    Bytes longName = {4, 0, 0, 1, 1};
    longName.resize(longName.size() + 257, 'n');
    // The first byte is the kind. Ping and pong carry nothing more, so one extra byte spoils them.
    // In an rpc, a four-byte length and the name follow, and whatever is left is the arguments.
    const std::vector<Case> cases = {
        {"hello", bodyOf(encoded(Frame::hello(7))), true},
        {"ping", {2}, true},
        {"pong", {3}, true},
        {"rpc", bodyOf(encoded(Frame::rpc("MoveChessRPC", {1, 2, 3}))), true},
        {"rpc without arguments", {4, 0, 0, 0, 1, 'X'}, true},
        {"empty body", {}, false},
        {"unknown kind", {9}, false},
        {"hello cut short", {1, 0, 0, 0, 7}, false},
        {"ping with trailing bytes", {2, 0}, false},
        {"rpc name cut short", {4, 0, 0, 0, 5, 'a'}, false},
        {"rpc name over its limit", longName, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::net::decodeFrame(c.body).has_value(), c.accepted) << c.name;
}

TEST(Frame, RoundTripsAnRpc) {
    auto frame = engine::net::decodeFrame(bodyOf(encoded(Frame::rpc("GameStart", {9, 8}))));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->kind, FrameKind::Rpc);
    EXPECT_EQ(frame->rpcName, "GameStart");
    EXPECT_EQ(frame->args, (Bytes{9, 8}));
}

TEST(Frame, RefusesToEncodeABodyOverTheLimit) {
    // The arguments alone use up the whole limit, and the kind and the name come on top.
    EXPECT_FALSE(engine::net::encodeFrame(Frame::rpc("Big", Bytes(kMaxFrameBytes))).has_value());
}

TEST(FrameReader, ReassemblesFramesDeliveredByteByByte) {
    Bytes stream = encoded(Frame::hello(1));
    Bytes second = encoded(Frame::rpc("A", {5}));
    stream.insert(stream.end(), second.begin(), second.end());

    FrameReader reader;
    std::vector<Bytes> bodies;
    Bytes body;
    for (std::uint8_t byte : stream) {
        // The loop below drains the reader after each byte, so a body appears only with the byte
        // that completes its frame.
        reader.append({&byte, 1});
        while (reader.next(body) == FrameReader::Status::Ready) bodies.push_back(body);
    }
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0], bodyOf(encoded(Frame::hello(1))));
    EXPECT_EQ(bodies[1], bodyOf(second));
    EXPECT_EQ(reader.buffered(), 0u);
}

TEST(FrameReader, OffersRoomForWhatTheFrameLacksAndFreesABigBufferOnceRead) {
    Bytes big = encoded(Frame::rpc("Big", Bytes(100000, 7)));
    struct Case {
        std::string name;
        std::size_t given;  // bytes of `big` appended so far
        std::size_t room;
    };
    // Two bytes do not yet tell the length, so the smallest room is offered. After 600 bytes the
    // header has announced more than 100,000, which brings the largest. With ten bytes to go, the
    // room does not shrink below the minimum.
    const std::vector<Case> cases = {
        {"nothing yet", 0, FrameReader::kMinReadBytes},
        {"part of the header", 2, FrameReader::kMinReadBytes},
        {"a long body ahead", 600, FrameReader::kMaxReadBytes},
        {"its last bytes", big.size() - 10, FrameReader::kMinReadBytes},
    };
    for (const Case& c : cases) {
        FrameReader reader;
        reader.append({big.data(), c.given});
        EXPECT_EQ(reader.prepare().size(), c.room) << c.name;
    }

    FrameReader reader;
    reader.append(big);
    EXPECT_GE(reader.capacity(), big.size());
    Bytes body;
    ASSERT_EQ(reader.next(body), FrameReader::Status::Ready);
    EXPECT_EQ(body, bodyOf(big));
    // The large buffer need only be given up by this call, so the capacity is measured after it.
    reader.prepare();
    EXPECT_LE(reader.capacity(), FrameReader::kKeptCapacity) << "an idle reader holds little";
}

TEST(FrameReader, RefusesAnAnnouncedBodyOverTheLimit) {
    // The header announces one byte too many and no body follows, so the refusal has to come from
    // the length alone, before anything is collected.
    const std::size_t over = kMaxFrameBytes + 1;
    Bytes header = {static_cast<std::uint8_t>(over >> 24), static_cast<std::uint8_t>(over >> 16),
                    static_cast<std::uint8_t>(over >> 8), static_cast<std::uint8_t>(over)};
    FrameReader reader;
    reader.append(header);
    Bytes body;
    EXPECT_EQ(reader.next(body), FrameReader::Status::TooLarge);
}

}  // namespace
