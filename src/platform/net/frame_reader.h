// Cuts a received byte stream back into frame bodies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::net {

class FrameReader {
public:
    enum class Status { Ready, Incomplete, TooLarge };

    void append(std::span<const std::uint8_t> bytes);
    // Moves the next whole body into body (Ready). TooLarge means the peer announced a body over
    // kMaxFrameBytes: the stream cannot be trusted any further.
    Status next(std::vector<std::uint8_t>& body);
    std::size_t buffered() const { return buffer_.size() - start_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
};

}  // namespace engine::net
