/*
 * Walks through the deliveries with a position kept between calls, so each sendShare resumes at
 * the client where the last one stopped.
 */
#include "online/count_sending.h"

#include <algorithm>

namespace online {

void CountSending::start(std::vector<CountDelivery> deliveries) {
    deliveries_ = std::move(deliveries);
    delivery_ = 0;
    client_ = 0;
    std::size_t clients = 0;
    for (const CountDelivery& d : deliveries_) clients += d.clients.size();
    // Rounds up: 2000 clients give 2044 / 45 = 45 a frame, while 1000 give 23, raised to 25.
    share_ = std::max(kMinClientsPerFrame, (clients + kSpreadFrames - 1) / kSpreadFrames);
}

void CountSending::sendShare(const Send& send) {
    std::size_t left = share_;
    while (left > 0 && !done()) {
        const CountDelivery& d = deliveries_[delivery_];
        std::size_t n = std::min(left, d.clients.size() - client_);
        auto first = d.clients.begin() + static_cast<std::ptrdiff_t>(client_);
        if (n > 0) send({first, first + static_cast<std::ptrdiff_t>(n)}, d.paras);
        left -= n;
        client_ += n;
        // Also steps past a delivery without clients, which would otherwise loop forever.
        if (client_ == d.clients.size()) {
            ++delivery_;
            client_ = 0;
        }
    }
}

}  // namespace online
