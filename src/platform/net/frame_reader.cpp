#include "platform/net/frame_reader.h"

#include "platform/net/frame.h"

namespace engine::net {

void FrameReader::append(std::span<const std::uint8_t> bytes) {
    // Drop consumed bytes before growing, so the buffer stays near one frame in size.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

FrameReader::Status FrameReader::next(std::vector<std::uint8_t>& body) {
    if (buffered() < kFrameHeaderBytes) return Status::Incomplete;
    std::size_t length = 0;
    for (std::size_t i = 0; i < kFrameHeaderBytes; ++i)
        length = (length << 8) | buffer_[start_ + i];
    if (length > kMaxFrameBytes) return Status::TooLarge;
    if (buffered() < kFrameHeaderBytes + length) return Status::Incomplete;
    auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(start_ + kFrameHeaderBytes);
    body.assign(first, first + static_cast<std::ptrdiff_t>(length));
    start_ += kFrameHeaderBytes + length;
    return Status::Ready;
}

}  // namespace engine::net
