#include "online/outbox.h"

namespace online {

std::vector<std::string> Outbox::names() const {
    std::vector<std::string> out;
    out.reserve(sent_.size());
    for (const OutgoingCall& call : sent_) out.push_back(call.name);
    return out;
}

void Outbox::post(OutgoingCall call) {
    if (transport_) transport_(call);
    // A long-running client keeps only its recent calls.
    if (sent_.size() >= kHistory) sent_.erase(sent_.begin(), sent_.begin() + kHistory / 2);
    sent_.push_back(std::move(call));
}

}  // namespace online
