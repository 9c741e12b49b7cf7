/*
 * Drives many clients from a few threads in phases. Each phase starts its threads, gives each a
 * fixed share of the clients, and joins them before returning, so results can be read without
 * locks afterwards. The step runs on several threads at once, so whatever it shares between
 * clients must be atomic or kept per client.
 */
#include "client_fleet.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "bench_support.h"

namespace bench {
namespace {

// A short rest between passes, so idle client threads leave the cores to the server.
constexpr auto kPassRest = std::chrono::microseconds(100);

}  // namespace

ClientFleet::ClientFleet(int clients, int threads) : threads_(std::max(1, threads)) {
    for (int i = 0; i < clients; ++i) clients_.push_back(std::make_unique<LoadClient>(clock_));
}

bool ClientFleet::phase(const Step& step, double timeoutSeconds) {
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(timeoutSeconds));
    std::atomic<int> unfinished{size()};
    std::mutex longest;
    longestPassMs_ = 0;
    auto run = [&](int first) {
        std::vector<int> mine;
        // Clients are dealt out by stride: 5 clients on 2 threads give 0, 2, 4 and 1, 3. The split
        // is the same in every phase.
        for (int i = first; i < size(); i += threads_) mine.push_back(i);
        std::vector<char> done(mine.size(), 0);
        std::size_t left = mine.size();
        double passMax = 0;
        auto lastPass = Clock::now();
        while (left > 0 && Clock::now() < deadline) {
            // From one pass's start to the next: the pass and the rest after it, which a busy
            // machine may stretch.
            auto pass = Clock::now();
            passMax = std::max(passMax,
                               std::chrono::duration<double, std::milli>(pass - lastPass).count());
            lastPass = pass;
            for (std::size_t k = 0; k < mine.size(); ++k) {
                LoadClient& c = *clients_[std::size_t(mine[k])];
                c.poll();
                // A finished client is still polled, but its step is not called again, so a step
                // may return true just once.
                if (!done[k] && step(mine[k], c)) {
                    done[k] = 1;
                    --left;
                    --unfinished;
                }
            }
            std::this_thread::sleep_for(kPassRest);
        }
        std::lock_guard lock(longest);
        longestPassMs_ = std::max(longestPassMs_, passMax);
    };
    std::vector<std::thread> threads;
    // No more threads than clients, so no thread starts with an empty share.
    for (int t = 0; t < std::min(threads_, size()); ++t) threads.emplace_back(run, t);
    for (auto& t : threads) t.join();
    return unfinished == 0;
}

}  // namespace bench
