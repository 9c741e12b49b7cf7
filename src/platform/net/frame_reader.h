// Cuts a received byte stream back into frame bodies. Reads go straight into its buffer, which
// grows only as far as the frame being read needs and is given back once that frame is out, so an
// idle connection holds next to nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::net {

class FrameReader {
public:
    enum class Status { Ready, Incomplete, TooLarge };

    // Bounds of the room offered to one read.
    static constexpr std::size_t kMinReadBytes = 512;
    static constexpr std::size_t kMaxReadBytes = 16 * 1024;
    // Capacity kept once every byte is consumed; a larger buffer is freed.
    static constexpr std::size_t kKeptCapacity = 4 * 1024;

    // Room at the end of the buffer for the next read: what the frame being read still lacks,
    // within [kMinReadBytes, kMaxReadBytes]. Valid until the next call that changes the reader.
    std::span<std::uint8_t> prepare();
    // Keeps the first n bytes of the room the last prepare() gave.
    void commit(std::size_t n);
    // Copies bytes in (prepare and commit in turn).
    void append(std::span<const std::uint8_t> bytes);
    // Moves the next whole body into body (Ready). TooLarge means the peer announced a body over
    // kMaxFrameBytes: the stream cannot be trusted any further.
    Status next(std::vector<std::uint8_t>& body);
    std::size_t buffered() const { return end_ - start_; }
    std::size_t capacity() const { return buffer_.capacity(); }

private:
    // The body length in the header at start_ (at least a header must be buffered).
    std::size_t announced() const;
    // Bytes still missing from the frame that starts at start_ (its header first).
    std::size_t missing() const;
    void compact();

    // Bytes [start_, end_) are received and not yet consumed; what lies beyond is room for reads.
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

}  // namespace engine::net
