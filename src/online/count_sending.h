// The deliveries of one online-count broadcast, sent to a bounded number of clients a frame: a
// thousand receivers would otherwise stretch one frame, and every relay waiting behind it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "online/online_counts.h"

namespace online {

class CountSending {
public:
    // A share is at least kMinClientsPerFrame clients, and large enough that the whole broadcast
    // takes at most kSpreadFrames frames, well within the 1.5 s between two broadcasts.
    static constexpr std::size_t kMinClientsPerFrame = 25;
    static constexpr std::size_t kSpreadFrames = 45;
    using Send = std::function<void(const std::vector<engine::net::ClientId>&, const std::string&)>;

    // Begins a broadcast; what was left of the last one is dropped.
    void start(std::vector<CountDelivery> deliveries);
    // Sends the next share of clients, each delivery's text in one call.
    void sendShare(const Send& send);
    bool done() const { return delivery_ == deliveries_.size(); }

private:
    std::vector<CountDelivery> deliveries_;
    std::size_t delivery_ = 0;
    std::size_t client_ = 0;  // the next client of deliveries_[delivery_]
    std::size_t share_ = kMinClientsPerFrame;
};

}  // namespace online
