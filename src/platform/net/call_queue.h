// The received calls of one connection that wait for their turn: a server handles at most
// kCallsPerFrame of one connection's calls in a frame, so one busy client cannot hold up the
// others; the rest wait here, in order, within a bound that a flooding client soon passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/net/frame.h"

namespace engine::net {

class CallQueue {
public:
    static constexpr int kCallsPerFrame = 32;
    static constexpr std::size_t kMaxWaitingCalls = 1024;
    static constexpr std::size_t kMaxWaitingBytes = 2 * kMaxFrameBytes;

    // True, counting one call, when frame `frame` still has room for one of this connection.
    bool takeTurn(std::uint64_t frame);
    // Keeps a body for a later frame, after those already waiting; false (nothing kept) when
    // that would pass the bound.
    bool hold(std::vector<std::uint8_t> body);
    bool waiting() const { return !bodies_.empty(); }
    std::size_t size() const { return bodies_.size(); }
    // The oldest waiting body (there must be one).
    std::vector<std::uint8_t> pop();
    void clear();

private:
    std::deque<std::vector<std::uint8_t>> bodies_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
    int used_ = 0;
};

}  // namespace engine::net
