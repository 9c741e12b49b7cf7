/*
 * Meters one connection's calls per frame and stores the surplus bodies first in, first out, with
 * bytes_ equal to the sum of their sizes.
 */
#include "platform/net/call_queue.h"

#include <cassert>

namespace engine::net {

bool CallQueue::takeTurn(std::uint64_t frame) {
    // Turns left unused in one frame do not carry over.
    if (frame != frame_) {
        frame_ = frame;
        used_ = 0;
    }
    if (used_ == kCallsPerFrame) return false;
    ++used_;
    return true;
}

bool CallQueue::hold(std::vector<std::uint8_t> body) {
    // A body that lands exactly on the byte limit is kept.
    if (bodies_.size() == kMaxWaitingCalls || bytes_ + body.size() > kMaxWaitingBytes) return false;
    bytes_ += body.size();
    bodies_.push_back(std::move(body));
    return true;
}

std::vector<std::uint8_t> CallQueue::pop() {
    assert(!bodies_.empty());
    std::vector<std::uint8_t> body = std::move(bodies_.front());
    bodies_.pop_front();
    bytes_ -= body.size();
    return body;
}

void CallQueue::clear() {
    bodies_.clear();
    bytes_ = 0;
}

}  // namespace engine::net
