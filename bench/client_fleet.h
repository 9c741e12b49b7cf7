// The load benchmarks' clients, spread over a few threads: each thread polls only its own
// clients, so every client endpoint stays on one thread, and runs a phase's step on each of them
// between polls.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "load_client.h"
#include "platform/core/clock.h"

namespace bench {

class ClientFleet {
public:
    // One phase's step for client `index`: true once that client is done with the phase.
    using Step = std::function<bool(int index, LoadClient& client)>;

    ClientFleet(int clients, int threads);

    int size() const { return int(clients_.size()); }
    // Client i, for set-up and reading between phases only.
    LoadClient& client(int i) { return *clients_[std::size_t(i)]; }
    // Runs `step` on every client, from the thread that owns it, until each returned true or
    // `timeoutSeconds` passed; true when every client finished. Clients are polled the whole
    // time, also those done already.
    bool phase(const Step& step, double timeoutSeconds);
    // The longest time from one pass of a thread over its clients to its next in the last
    // phase, in milliseconds: how late at most a client notices what arrived.
    double longestPassMs() const { return longestPassMs_; }

private:
    engine::RealClock clock_;
    std::vector<std::unique_ptr<LoadClient>> clients_;
    int threads_;
    double longestPassMs_ = 0;
};

}  // namespace bench
