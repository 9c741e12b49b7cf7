// The one road by which this client's calls to the server leave: every call is recorded with
// its name and positional arguments and handed to the transport, when one is connected. The
// network layer connects the transport; tests read what went out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/json/arg_bag.h"

namespace online {

struct OutgoingCall {
    std::string name;
    engine::json::ArgBag args;  // "0", "1", ... in the call's argument order
};

class Outbox {
public:
    using Transport = std::function<void(const OutgoingCall&)>;

    template <typename... Args>
    void send(std::string name, const Args&... args) {
        post(OutgoingCall{std::move(name), engine::json::ArgBag::of(args...)});
    }

    void setTransport(Transport transport) { transport_ = std::move(transport); }

    // How many recent calls are kept for reading back.
    static constexpr size_t kHistory = 1024;

    // The recent calls sent from this world (at most kHistory), oldest first.
    const std::vector<OutgoingCall>& sent() const { return sent_; }
    // The names of the calls sent, oldest first.
    std::vector<std::string> names() const;
    void clear() { sent_.clear(); }

private:
    void post(OutgoingCall call);

    std::vector<OutgoingCall> sent_;
    Transport transport_;
};

}  // namespace online
