#include "online/outbox.h"

namespace online {

std::vector<std::string> Outbox::names() const {
    std::vector<std::string> out;
    out.reserve(sent_.size());
    for (const OutgoingCall& call : sent_) out.push_back(call.name);
    return out;
}

void Outbox::post(OutgoingCall call) {
    sent_.push_back(std::move(call));
    if (transport_) transport_(sent_.back());
}

}  // namespace online
