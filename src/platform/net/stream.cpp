/*
 * Reads and writes each value with the same code: writing appends to out_, while reading takes
 * bytes from in_ at pos_. A failed read sticks and yields zeros or empty values, so a caller can
 * run through all fields and check once at the end.
 */
#include "platform/net/stream.h"

#include <algorithm>
#include <cstring>

namespace engine::net {

void Stream::serializeBytes(std::uint8_t* data, std::size_t n) {
    if (isWriting()) {
        out_.insert(out_.end(), data, data + n);
        return;
    }
    // pos_ stays put on failure, and the zero fill gives the caller defined bytes.
    if (!ok_ || n > remaining()) {
        ok_ = false;
        std::fill_n(data, n, std::uint8_t{0});
        return;
    }
    if (n > 0) std::memcpy(data, in_.data() + pos_, n);
    pos_ += n;
}

void Stream::serializeRest(std::vector<std::uint8_t>& bytes) {
    if (isWriting()) {
        out_.insert(out_.end(), bytes.begin(), bytes.end());
        return;
    }
    bytes.clear();
    if (!ok_) return;
    bytes.assign(in_.begin() + static_cast<std::ptrdiff_t>(pos_), in_.end());
    pos_ = in_.size();
}

void serialize(Stream& s, bool& value) {
    std::uint8_t raw = value ? 1 : 0;
    s.serializeUnsigned(raw);
    // Only 0 and 1 are valid, so a byte of 2 fails the stream.
    if (raw > 1) s.fail();
    value = s.ok() && raw == 1;
}

void serialize(Stream& s, float& value) {
    auto raw = std::bit_cast<std::uint32_t>(value);
    s.serializeUnsigned(raw);
    value = std::bit_cast<float>(raw);
}

void serialize(Stream& s, double& value) {
    auto raw = std::bit_cast<std::uint64_t>(value);
    s.serializeUnsigned(raw);
    value = std::bit_cast<double>(raw);
}

std::uint32_t serializeCount(Stream& s, std::size_t count, std::size_t max) {
    if (s.isWriting() && (count > max || count > UINT32_MAX)) s.fail();
    // A writer that has failed puts out 0, so no string bytes follow the count.
    auto raw = static_cast<std::uint32_t>(s.ok() ? count : 0);
    s.serializeUnsigned(raw);
    if (raw > max) s.fail();
    return s.ok() ? raw : 0;
}

void serialize(Stream& s, std::string& value, std::size_t maxBytes) {
    std::uint32_t size = serializeCount(s, value.size(), maxBytes);
    if (s.isWriting()) {
        s.serializeBytes(reinterpret_cast<std::uint8_t*>(value.data()), size);
        return;
    }
    value.clear();
    // Compared before resize(): a count of 5000 with 10 bytes left fails without allocating.
    if (size > s.remaining()) s.fail();
    if (!s.ok()) return;
    value.resize(size);
    s.serializeBytes(reinterpret_cast<std::uint8_t*>(value.data()), size);
}

}  // namespace engine::net
