// The record serializer: one serialize(Stream&, T&) per record both writes and reads it, so the
// two directions cannot drift apart. Every read is bounds-checked; a failed read marks the
// stream failed and leaves defaults behind, and every later read yields defaults too.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace engine::net {

// Limits a record may tighten per field; the frame size bounds everything anyway.
inline constexpr std::size_t kMaxStringBytes = 1 << 20;
inline constexpr std::size_t kMaxElements = 1 << 16;

class Stream {
public:
    bool isReading() const { return reading_; }
    bool isWriting() const { return !reading_; }
    bool ok() const { return ok_; }
    // Marks the stream failed; a record calls it when a value it read is out of its range.
    void fail() { ok_ = false; }
    // Bytes not yet read (0 when writing).
    std::size_t remaining() const { return in_.size() - pos_; }

    // Writes or reads an unsigned integer, big-endian; a failed read yields 0.
    template <std::unsigned_integral T>
    void serializeUnsigned(T& value) {
        std::uint8_t raw[sizeof(T)];
        if (isWriting())
            for (std::size_t i = 0; i < sizeof(T); ++i)
                raw[i] = static_cast<std::uint8_t>(value >> (8 * (sizeof(T) - 1 - i)));
        serializeBytes(raw, sizeof(T));
        if (isReading()) {
            T v = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>((v << 8) | raw[i]);
            value = v;
        }
    }
    // Writes or reads exactly n raw bytes; a failed read zero-fills them.
    void serializeBytes(std::uint8_t* data, std::size_t n);
    // Writes all of bytes, or reads every byte left; for a payload that ends its frame.
    void serializeRest(std::vector<std::uint8_t>& bytes);

protected:
    Stream() = default;
    explicit Stream(std::span<const std::uint8_t> input) : reading_(true), in_(input) {}

    std::vector<std::uint8_t> out_;

private:
    bool reading_ = false;
    bool ok_ = true;
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
};

// Collects what the serialize functions write.
class WriteStream : public Stream {
public:
    WriteStream() = default;
    const std::vector<std::uint8_t>& bytes() const { return out_; }
    std::vector<std::uint8_t> take() { return std::move(out_); }
};

// Reads from bytes it does not own; they must outlive it.
class ReadStream : public Stream {
public:
    explicit ReadStream(std::span<const std::uint8_t> input) : Stream(input) {}
    // True when everything read was valid and nothing is left over.
    bool finished() const { return ok() && remaining() == 0; }
};

void serialize(Stream& s, bool& value);
void serialize(Stream& s, float& value);
void serialize(Stream& s, double& value);
void serialize(Stream& s, std::string& value, std::size_t maxBytes = kMaxStringBytes);

template <std::integral T>
requires(!std::same_as<T, bool>) void serialize(Stream& s, T& value) {
    auto raw = static_cast<std::make_unsigned_t<T>>(value);
    s.serializeUnsigned(raw);
    value = static_cast<T>(raw);
}

template <typename E>
requires std::is_enum_v<E>
void serialize(Stream& s, E& value) {
    auto raw = static_cast<std::underlying_type_t<E>>(value);
    serialize(s, raw);
    value = static_cast<E>(raw);
}

// Reads or writes a count, refusing more than max; a failed count reads as 0.
std::uint32_t serializeCount(Stream& s, std::size_t count, std::size_t max);

// The fewest bytes one value of T takes on the wire, when it is known without a value.
template <typename T>
constexpr std::size_t minWireBytes() {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return sizeof(T);
    else if constexpr (requires { T::kWireBytes; })
        return T::kWireBytes;
    else
        return 0;
}

// A count-prefixed list; the count is checked against max and against the bytes left before
// anything is allocated, and elements are decoded one by one until the first failure.
template <typename T>
void serialize(Stream& s, std::vector<T>& values, std::size_t maxCount = kMaxElements) {
    std::uint32_t count = serializeCount(s, values.size(), maxCount);
    if (s.isWriting()) {
        for (std::size_t i = 0; i < count; ++i) {
            if constexpr (std::same_as<T, bool>) {
                bool b = values[i];
                serialize(s, b);
            } else {
                serialize(s, values[i]);
            }
        }
        return;
    }
    values.clear();
    constexpr std::size_t least = minWireBytes<T>();
    if (least > 0 && count > s.remaining() / least) s.fail();
    if (!s.ok()) return;
    if (least > 0) values.reserve(count);
    for (std::uint32_t i = 0; i < count && s.ok(); ++i) {
        T element{};
        serialize(s, element);
        values.push_back(std::move(element));
    }
    if (!s.ok()) values.clear();
}

}  // namespace engine::net
