// The record serializer: round trips, byte layout and rejection of bad input, as one table.
#include "platform/net/stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/net/fixed_text.h"

namespace {

using engine::net::FixedText;
using engine::net::ReadStream;
using engine::net::Stream;
using engine::net::WriteStream;
using Bytes = std::vector<std::uint8_t>;

enum class Colour : std::uint8_t { Red = 1, Black = 2 };

struct Seat {
    FixedText name;
    std::int32_t score = 0;
    bool computer = false;
    Colour colour = Colour::Red;
    // The comparison is what lets a decoded value be checked against the expected one.
    // Floating-point fields compare by value, so a NaN in a sample would never match.
    bool operator==(const Seat&) const = default;
};

// The same function writes and reads, depending on the stream it is given. The order of these
// lines is therefore the wire layout, and changing it changes both directions together.
void serialize(Stream& s, Seat& seat) {
    serialize(s, seat.name);
    serialize(s, seat.score);
    serialize(s, seat.computer);
    serialize(s, seat.colour);
}

struct Room {
    std::string key;
    std::vector<Seat> seats;
    std::vector<std::int64_t> steps;
    float komi = 0;
    double clock = 0;
    bool operator==(const Room&) const = default;
};

void serialize(Stream& s, Room& room) {
    // The key may have at most 16 bytes and there may be at most 4 seats. The cases with 17 bytes
    // and 5 seats sit one past these limits and must move with them.
    serialize(s, room.key, 16);
    serialize(s, room.seats, 4);
    serialize(s, room.steps);
    serialize(s, room.komi);
    serialize(s, room.clock);
}

// Mixes negative numbers, the largest 64-bit value, text outside ASCII and both colours. The
// fractions 7.5 and -0.25 are exact in binary.
Room sampleRoom() {
    return {
        "Loop_Go",
        {{FixedText("黑方"), 12, false, Colour::Black}, {FixedText("AI"), -3, true, Colour::Red}},
        {1, -2, std::numeric_limits<std::int64_t>::max()},
        7.5f,
        -0.25};
}

// Takes a copy because serialize needs a reference it may modify, even when it only writes.
template <typename T>
Bytes encode(T value) {
    WriteStream out;
    serialize(out, value);
    EXPECT_TRUE(out.ok());
    return out.take();
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The bare characters without a length in front, for building fixed-size fields by hand.
Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The decoding function hides the type under test, so cases for different types fit in one table.
struct Case {
    std::string name;
    Bytes wire;
    bool accepted;
    // Decodes the case's type and says whether the result is the expected one.
    std::function<bool(ReadStream&)> decodesAsExpected;
};

// Wire bytes that must decode to value.
template <typename T>
Case decodes(std::string name, Bytes wire, T value) {
    return {std::move(name), std::move(wire), true, [value](ReadStream& in) {
                T got{};
                serialize(in, got);
                return got == value;
            }};
}

template <typename T>
Case roundTrip(std::string name, T value) {
    // The bytes come from the writer itself, so a mistake made alike in writing and reading would
    // pass. The cases with literal bytes are what pin the layout.
    return decodes(std::move(name), encode(value), value);
}

// Wire bytes that must be refused; a refused value reads as its default unless it is a
// record, whose fields before the fault may keep what they read.
template <typename T>
Case rejected(std::string name, Bytes wire, bool readsAsDefault = true) {
    // This checks only the value left behind. That the input was refused is checked by the test,
    // which compares finished() with accepted.
    return {std::move(name), std::move(wire), false, [readsAsDefault](ReadStream& in) {
                T got{};
                serialize(in, got);
                return !readsAsDefault || got == T{};
            }};
}

std::vector<Case> cases() {
    const Bytes room = encode(sampleRoom());
    // The lengths are big-endian 32-bit counts. {0, 0, 0, 5} announces five characters where three
    // follow; {0, 2, 0, 0} announces 131072 strings; {0, 0, 0x10, 0} announces 4096, followed by
    // the bytes of a single empty one. Fixed text takes 128 bytes, hence paddings such as 2 + 1 +
    // 2 + 123. The "trailing bytes" case reads 0x0001 correctly and is refused for the 9 left
    // over, so its value is not expected to be the default.
    return {
        roundTrip("bool true", true),
        roundTrip("bool false", false),
        roundTrip("uint8", std::uint8_t{255}),
        roundTrip("int8", std::int8_t{-128}),
        roundTrip("uint16", std::uint16_t{0xBEEF}),
        roundTrip("int16", std::int16_t{-2}),
        roundTrip("uint32", std::numeric_limits<std::uint32_t>::max()),
        roundTrip("int32", std::numeric_limits<std::int32_t>::min()),
        roundTrip("uint64", std::numeric_limits<std::uint64_t>::max()),
        roundTrip("int64", std::numeric_limits<std::int64_t>::min()),
        roundTrip("float", 1.5f),
        roundTrip("float infinity", std::numeric_limits<float>::infinity()),
        roundTrip("double", 3.25e300),
        roundTrip("enum", Colour::Black),
        roundTrip("empty string", std::string()),
        roundTrip("Chinese string", std::string("象棋")),
        roundTrip("string with a zero byte", std::string("a\0b", 3)),
        roundTrip("fixed text", FixedText("车马炮")),
        roundTrip("vector", std::vector<std::int32_t>{1, -2, 3}),
        roundTrip("empty vector", std::vector<std::int32_t>{}),
        roundTrip("vector of strings", std::vector<std::string>{"a", "", "象"}),
        roundTrip("vector of flags", std::vector<bool>{true, false, true}),
        roundTrip("vector of vectors", std::vector<std::vector<std::uint8_t>>{{1}, {}, {2, 3}}),
        roundTrip("nested record", sampleRoom()),
        decodes("big-endian integer", {1, 2, 3, 4}, std::uint32_t{0x01020304}),
        decodes("length-prefixed string", {0, 0, 0, 2, 'o', 'k'}, std::string("ok")),
        decodes("fixed text ends at the first zero",
                text("ab") + Bytes(1, 0) + text("zz") + Bytes(123, 0), FixedText("ab")),
        rejected<std::uint32_t>("truncated integer", {1, 2, 3}),
        rejected<std::uint64_t>("integer from nothing", {}),
        rejected<std::uint16_t>("trailing bytes", {0, 1, 9}, false),
        rejected<bool>("flag other than 0 or 1", {2}),
        rejected<std::string>("truncated string", {0, 0, 0, 5, 'a', 'b', 'c'}),
        rejected<std::string>("string of 4 GiB announced", {0xFF, 0xFF, 0xFF, 0xFF}),
        rejected<std::vector<std::int32_t>>("truncated vector",
                                            {0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2}),
        rejected<std::vector<std::int32_t>>("vector of 4 billion announced",
                                            {0xFF, 0xFF, 0xFF, 0xFF}),
        rejected<std::vector<std::string>>("vector over its count limit", {0, 2, 0, 0}),
        rejected<std::vector<std::string>>("vector of strings cut short",
                                           {0, 0, 0x10, 0, 0, 0, 0, 0}),
        rejected<FixedText>("fixed text of 127 bytes", Bytes(127, 'a')),
        rejected<FixedText>("fixed text not UTF-8", Bytes{0xFF} + Bytes(127, 0)),
        rejected<FixedText>("fixed text cut inside a character",
                            Bytes{'a', 0xE8, 0xB1} + Bytes(125, 0)),
        rejected<Room>("record cut short", Bytes(room.begin(), room.end() - 1), false),
        rejected<Room>("record string over its limit", encode(std::string(17, 'k')), false),
        rejected<Room>("record vector over its limit",
                       encode(std::string("k")) + encode(std::vector<Seat>(5)), false),
    };
}

TEST(Stream, DecodesWhatItShouldAndRefusesTheRest) {
    for (const Case& c : cases()) {
        ReadStream in(c.wire);
        EXPECT_TRUE(c.decodesAsExpected(in)) << c.name;
        // finished() must be false both after a failed read and when bytes are left over, so it
        // covers both kinds of refusal.
        EXPECT_EQ(in.finished(), c.accepted) << c.name;
    }
}

TEST(Stream, WritingRefusesWhatReadingWouldRefuse) {
    // Each room breaks one limit by one and is valid otherwise, so each failure has a single
    // cause.
    Room longKey = sampleRoom();
    longKey.key = std::string(17, 'k');
    Room crowded = sampleRoom();
    crowded.seats.resize(5);
    // A copy for each pass, since serialize takes a reference that is not const.
    for (Room room : {longKey, crowded}) {
        WriteStream out;
        serialize(out, room);
        EXPECT_FALSE(out.ok());
    }
}

TEST(Stream, ReadsAfterAFailureYieldDefaults) {
    // The first four bytes read as 0x00010000. The last two would read as 7, so a second value of
    // 0 shows that the failure, not a lack of input, decided it. Both variables start at 9 so that
    // one left untouched would be noticed.
    Bytes wire = {0, 1, 0, 0, 0, 7};
    ReadStream in(wire);
    std::uint32_t first = 9;
    std::uint16_t second = 9;
    serialize(in, first);  // needs 4 bytes, 6 are there
    in.fail();             // a record's own range check
    serialize(in, second);
    EXPECT_EQ(first, 0x00010000u);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(in.ok());
}

}  // namespace
