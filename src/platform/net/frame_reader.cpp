/*
 * Turns arbitrary chunks of a byte stream into length-prefixed frame bodies. Received bytes enter
 * at end_ through prepare() and commit(), and next() takes whole frames out at start_. The header
 * at start_ decides when a frame is complete and also sizes the next read.
 */
#include "platform/net/frame_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/net/frame.h"

namespace engine::net {

std::span<std::uint8_t> FrameReader::prepare() {
    compact();
    // A frame lacking 3 bytes still gets 512 of room, and one lacking 20000 gets 16384, the
    // remainder following in later reads.
    std::size_t room = std::clamp(missing(), kMinReadBytes, kMaxReadBytes);
    if (buffer_.size() < end_ + room) buffer_.resize(end_ + room);
    return {buffer_.data() + end_, buffer_.size() - end_};
}

void FrameReader::commit(std::size_t n) {
    end_ = std::min(end_ + n, buffer_.size());
}

void FrameReader::append(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        std::span<std::uint8_t> room = prepare();
        std::size_t n = std::min(room.size(), bytes.size());
        std::memcpy(room.data(), bytes.data(), n);
        commit(n);
        bytes = bytes.subspan(n);
    }
}

FrameReader::Status FrameReader::next(std::vector<std::uint8_t>& body) {
    if (buffered() < kFrameHeaderBytes) return Status::Incomplete;
    std::size_t length = announced();
    // Checked before waiting for the body. Nothing is consumed, so each later call reports
    // TooLarge again.
    if (length > kMaxFrameBytes) return Status::TooLarge;
    if (buffered() < kFrameHeaderBytes + length) return Status::Incomplete;
    auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(start_ + kFrameHeaderBytes);
    body.assign(first, first + static_cast<std::ptrdiff_t>(length));
    start_ += kFrameHeaderBytes + length;
    return Status::Ready;
}

std::size_t FrameReader::announced() const {
    std::size_t length = 0;
    for (std::size_t i = 0; i < kFrameHeaderBytes; ++i)
        length = (length << 8) | buffer_[start_ + i];
    return length;
}

std::size_t FrameReader::missing() const {
    if (buffered() < kFrameHeaderBytes) return kFrameHeaderBytes - buffered();
    // The announced length is capped here, so an oversized header cannot make the buffer grow to
    // match it.
    std::size_t whole = kFrameHeaderBytes + std::min(announced(), kMaxFrameBytes);
    return whole > buffered() ? whole - buffered() : 0;
}

void FrameReader::compact() {
    if (start_ == end_) {
        start_ = end_ = 0;
        if (buffer_.capacity() > kKeptCapacity) std::vector<std::uint8_t>().swap(buffer_);
        return;
    }
    // Drop consumed bytes before growing, so the buffer stays near one frame in size.
    if (start_ > 0 && start_ >= end_ / 2) {
        // With 600 of 1000 bytes consumed, the other 400 move to the front.
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
}

}  // namespace engine::net
