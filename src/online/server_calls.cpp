/*
 * Finds the route stored under a call's name and lets it turn the JSON arguments into a typed
 * network call.
 */
#include "online/server_calls.h"

#include "platform/core/log.h"

namespace online {

constexpr const char* kModule = "ServerCalls";

bool ServerCalls::send(engine::net::Network& network, const OutgoingCall& call) const {
    auto it = routes_.find(call.name);
    if (it == routes_.end()) {
        engine::Log::errorf(kModule, "call \"{}\" not sent: no argument types for it", call.name);
        return false;
    }
    return it->second(network, call.args);
}

void ServerCalls::connect(Outbox& outbox, engine::net::Network& network) {
    // The callback keeps this object and network by address, so both must outlive its use.
    outbox.setTransport([this, &network](const OutgoingCall& call) { send(network, call); });
}

void ServerCalls::unfit(const std::string& name) {
    engine::Log::errorf(kModule, "call \"{}\" not sent: its arguments do not fit its types", name);
}

}  // namespace online
