// The typed form of every call a client sends to the server. Calls leave through the Outbox as
// names with positional JSON arguments; here each name is given its argument types once, so the
// outbox's transport can send it over the network as the typed call the server registered.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "online/outbox.h"
#include "platform/net/network.h"

namespace online {

class ServerCalls {
public:
    // Gives the call `name` its argument types (the ones the server's handler takes).
    template <typename... Args>
    void add(const std::string& name) {
        routes_[name] = [name](engine::net::Network& network, const engine::json::ArgBag& bag) {
            return sendTyped<Args...>(network, name, bag, std::index_sequence_for<Args...>{});
        };
    }

    // Sends the call over network; false (with a log line) when its name has no types or its
    // arguments do not fit them, or when the network refuses it.
    bool send(engine::net::Network& network, const OutgoingCall& call) const;

    // Makes every later call of outbox leave over network.
    void connect(Outbox& outbox, engine::net::Network& network);

private:
    using Route = std::function<bool(engine::net::Network&, const engine::json::ArgBag&)>;

    template <typename... Args, std::size_t... I>
    static bool sendTyped(engine::net::Network& network, const std::string& name,
                          const engine::json::ArgBag& bag, std::index_sequence<I...>) {
        std::tuple<std::optional<Args>...> args{bag.get<Args>(I)...};
        if (bag.size() != sizeof...(Args) || !(std::get<I>(args).has_value() && ...)) {
            unfit(name);
            return false;
        }
        return network.callServerRpc(name, *std::get<I>(args)...);
    }
    static void unfit(const std::string& name);

    std::map<std::string, Route, std::less<>> routes_;
};

}  // namespace online
