// A server frame handles a bounded share of each connection's calls, so a burst from one client
// waits its turn without holding up the others, and a connection that keeps flooding is closed.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "loopback.h"
#include "platform/core/log.h"
#include "platform/net/call_queue.h"

namespace nettest {
namespace {

using engine::net::CallQueue;

class CallBudget : public Loopback {
protected:
    void SetUp() override {
        Loopback::SetUp();
        busy = &connect();
        quiet = &connect();
        server.onServerRpc<int>("WorkServerRpc",
                                [this](ClientId sender, int n) { handled[sender].push_back(n); });
    }
    // Makes `count` calls from the busy client, numbered from `first`, and sends them all.
    void burst(int count, int first = 0) {
        for (int n = first; n < first + count; ++n) busy->callServerRpc("WorkServerRpc", n);
        busy->poll();
    }
    Network* busy = nullptr;
    Network* quiet = nullptr;
    std::map<ClientId, std::vector<int>> handled;
};

TEST_F(CallBudget, ABurstIsHandledOverSeveralFramesInOrderWhileOthersGoFirst) {
    const int burstSize = 3 * CallQueue::kCallsPerFrame + 5;
    burst(burstSize);
    quiet->callServerRpc("WorkServerRpc", -1);
    quiet->poll();

    server.poll();
    EXPECT_EQ(handled[1].size(), static_cast<std::size_t>(CallQueue::kCallsPerFrame));
    EXPECT_EQ(handled[2], (std::vector<int>{-1})) << "the other client is not held up";

    burst(1, burstSize);  // a later call waits behind the held ones
    for (int frame = 0; frame < 3; ++frame) server.poll();
    std::vector<int> expected;
    for (int n = 0; n <= burstSize; ++n) expected.push_back(n);
    EXPECT_EQ(handled[1], expected);
    EXPECT_TRUE(busy->isConnected());
}

TEST_F(CallBudget, AConnectionWhoseWaitingCallsPassTheBoundIsClosedAndLogged) {
    engine::Log::clear();
    burst(2 * static_cast<int>(CallQueue::kMaxWaitingCalls));
    ASSERT_TRUE(pumpUntil([&] { return !serverSawLeave.empty(); }));
    EXPECT_EQ(serverSawLeave, (std::vector<ClientId>{1}));
    EXPECT_TRUE(engine::Log::contains("closing the connection of client 1"));
    EXPECT_LT(handled[1].size(), CallQueue::kMaxWaitingCalls)
        << "what waited is dropped with the connection";

    quiet->callServerRpc("WorkServerRpc", 7);
    ASSERT_TRUE(pumpUntil([&] { return !handled[2].empty(); }));
}

}  // namespace
}  // namespace nettest
