// Feeds arbitrary bytes to the frame reader, the frame decoder, the record decoder and a call's
// argument decoder: none may crash, and whatever decodes must encode back to bytes that decode
// the same way.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/net/fixed_text.h"
#include "platform/net/frame.h"
#include "platform/net/frame_reader.h"
#include "platform/net/rpc_args.h"
#include "platform/net/stream.h"

namespace {

using namespace engine::net;

enum class Side : std::uint8_t { Red, Black };

struct Piece {
    FixedText name;
    std::int16_t cell = 0;
    Side side = Side::Red;
    bool alive = false;
};

void serialize(Stream& s, Piece& p) {
    serialize(s, p.name);
    serialize(s, p.cell);
    serialize(s, p.side);
    serialize(s, p.alive);
}

// Mixes length-limited and unlimited fields, nested lists and floating-point values, so that one
// input drives many of the stream's overloads.
struct Board {
    std::string title;
    std::vector<Piece> pieces;
    std::vector<std::vector<std::uint8_t>> layers;
    std::vector<std::string> names;
    double clock = 0;
    float komi = 0;
    std::uint64_t owner = 0;
};

void serialize(Stream& s, Board& b) {
    serialize(s, b.title, 64);
    serialize(s, b.pieces, 64);
    serialize(s, b.layers, 8);
    serialize(s, b.names);
    serialize(s, b.clock);
    serialize(s, b.komi);
    serialize(s, b.owner);
}

// Traps instead of using assert, so a broken round trip stops the fuzzer even in builds that
// define NDEBUG.
void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Takes its own copy because serialize wants a mutable reference: the same function reads and
// writes, depending on the stream.
template <typename T>
std::vector<std::uint8_t> encoded(T value) {
    WriteStream out;
    serialize(out, value);
    check(out.ok());
    return out.take();
}

// What decodes re-encodes, and the re-encoded bytes decode to the same bytes again.
template <typename T>
void decodeRecord(std::span<const std::uint8_t> bytes) {
    ReadStream in(bytes);
    T value{};
    serialize(in, value);
    // Input that does not decode is an expected outcome, so it ends the test quietly. Only ok() is
    // asked here, while the re-encoded bytes below must satisfy finished().
    if (!in.ok()) return;
    std::vector<std::uint8_t> once = encoded(value);
    ReadStream again(once);
    T copy{};
    serialize(again, copy);
    check(again.finished());
    // Compares bytes, not values: the records need no equality operator, and a NaN in clock or
    // komi, which never equals itself, cannot fail the check by that alone.
    check(encoded(copy) == once);
}

void decodeFrames(std::span<const std::uint8_t> bytes) {
    FrameReader reader;
    reader.append(bytes);
    std::vector<std::uint8_t> body;
    while (reader.next(body) == FrameReader::Status::Ready) {
        auto frame = decodeFrame(body);
        // A body that was framed properly may still hold no valid frame; the reader moves on to
        // the next one.
        if (!frame) continue;
        auto back = encodeFrame(*frame);
        // encodeFrame puts a header in front, which the reader's body lacks, so the first
        // kFrameHeaderBytes are skipped. Testing back first keeps an empty result from being
        // dereferenced.
        check(back &&
              std::vector<std::uint8_t>(back->begin() + kFrameHeaderBytes, back->end()) == body);
    }
}

void decodeCall(std::span<const std::uint8_t> bytes) {
    // Static, so the handler is built on the first input and reused for later ones.
    static const RpcHandler handler =
        makeRpcHandler(std::function<void(ClientId, std::string, std::int32_t, std::vector<Piece>)>(
            [](ClientId, std::string, std::int32_t, std::vector<Piece>) {}));
    handler(1, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    decodeFrames(bytes);
    // Also hands the raw input straight to the frame decoder, which reaches it without the reader
    // having to find a frame first.
    decodeFrame(bytes);
    decodeRecord<Board>(bytes);
    decodeRecord<Piece>(bytes);
    decodeRecord<std::vector<FixedText>>(bytes);
    decodeCall(bytes);
    return 0;
}
