// The hash pool's queue: one owner's jobs are served in turn with everyone else's, an owner may
// have only a few jobs outstanding, and a dropped owner's work is never answered.
#include "online/password_hasher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "online/fair_queue.h"

namespace online::testing {
namespace {

using Cost = PasswordHasher::Cost;

// Polls until the pool has nothing left, within a generous bound.
int drain(PasswordHasher& hasher) {
    // Adds up what poll returns, the number of answers delivered, so a caller can check that none
    // is missing or extra.
    int ran = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (hasher.busy() && std::chrono::steady_clock::now() < deadline) {
        ran += hasher.poll();
        std::this_thread::yield();
    }
    // Picks up work that finished after the loop's last poll, for instance when the deadline ended
    // it.
    return ran + hasher.poll();
}

TEST(FairQueue, ServesOneItemPerOwnerInTurn) {
    struct Case {
        const char* name;
        // Items pushed as owner letter + number, e.g. "a1".
        std::vector<std::string> pushed;
        // The owner letter to drop, or 0 for none: no item is pushed under owner 0, so dropping it
        // changes nothing.
        char dropped;
        std::vector<std::string> served;
    } cases[] = {
        {"one owner keeps its order", {"a1", "a2", "a3"}, 0, {"a1", "a2", "a3"}},
        {"a burst waits behind later owners",
         {"a1", "a2", "a3", "a4", "b1", "c1", "b2"},
         0,
         {"a1", "b1", "c1", "a2", "b2", "a3", "a4"}},
        {"a dropped owner is skipped", {"a1", "b1", "a2", "c1", "a3"}, 'a', {"b1", "c1"}},
    };
    // Owners take turns, one item each. In the burst case the rounds are a1 b1 c1, then a2 b2,
    // then a3, then a4, so b1 waits for one item of "a" and not for four.
    for (const Case& c : cases) {
        FairQueue<std::string> queue;
        for (const std::string& item : c.pushed)
            queue.push(FairQueue<std::string>::Owner(item[0]), item);
        queue.drop(FairQueue<std::string>::Owner(c.dropped));
        std::vector<std::string> served;
        while (auto next = queue.pop()) {
            // The owner handed out with an item must be the one it was pushed under, which its
            // first letter tells.
            EXPECT_EQ(next->first, FairQueue<std::string>::Owner(next->second[0])) << c.name;
            served.push_back(next->second);
        }
        EXPECT_EQ(served, c.served) << c.name;
        EXPECT_TRUE(queue.empty()) << c.name;
    }
}

// Owner 1 loses its place once its last item is served. Owner 2 queues next, so 20 comes before
// 11; had the old place been kept, 11 would come first.
TEST(FairQueue, AnOwnerThatEmptiedQueuesAgainBehindTheOthers) {
    FairQueue<int> queue;
    queue.push(1, 10);
    EXPECT_EQ(queue.pop()->second, 10);
    queue.push(2, 20);
    queue.push(1, 11);
    EXPECT_EQ(queue.pop()->second, 20);
    EXPECT_EQ(queue.pop()->second, 11);
    EXPECT_FALSE(queue.pop());
}

TEST(PasswordHasher, AConnectionMayHaveOnlyAFewJobsOutstandingAndTheServerAny) {
    PasswordHasher hasher(Cost::minimum(), 2);
    std::map<PasswordHasher::Owner, int> answered;
    auto count = [&](PasswordHasher::Owner owner) {
        // The owner is captured by value because the callback runs long after this call has
        // returned.
        return [&answered, owner](const std::string& hashed) {
            EXPECT_TRUE(PasswordHasher::isHashed(hashed));
            ++answered[owner];
        };
    };
    // Nothing is polled meanwhile, so finished jobs still count as outstanding.
    for (int i = 0; i < PasswordHasher::kMaxJobsPerOwner; ++i)
        EXPECT_TRUE(hasher.hash(7, "pw", count(7))) << i;
    // One job past the limit is refused at once. Verifying draws on the same allowance as hashing,
    // and a refused job's callback must not run.
    EXPECT_FALSE(hasher.hash(7, "pw", count(7)));
    EXPECT_FALSE(hasher.verify(7, "x", "pw", [](auto) { ADD_FAILURE() << "refused job ran"; }));
    EXPECT_TRUE(hasher.hash(8, "pw", count(8))) << "another connection has its own allowance";
    // Twice the limit is accepted for the server's own owner, which has no allowance to use up.
    for (int i = 0; i < 2 * PasswordHasher::kMaxJobsPerOwner; ++i)
        EXPECT_TRUE(hasher.hash(PasswordHasher::kServerOwner, "pw", count(0)));

    // The limit for owner 7, one job for owner 8 and twice the limit for the server make three
    // times the limit plus one. The two refused jobs add nothing.
    EXPECT_EQ(drain(hasher), 3 * PasswordHasher::kMaxJobsPerOwner + 1);
    EXPECT_EQ(answered[7], PasswordHasher::kMaxJobsPerOwner);
    EXPECT_EQ(answered[8], 1);
    EXPECT_TRUE(hasher.hash(7, "pw", count(7))) << "answered jobs free the allowance";
    drain(hasher);
}

// The stored text here is the clear "pw", which also counts as a match when verified.
TEST(PasswordHasher, ADroppedOwnersWorkIsNeverAnsweredAndOthersAre) {
    PasswordHasher hasher(Cost::minimum(), 2);
    std::vector<std::string> answered;
    for (int i = 0; i < PasswordHasher::kMaxJobsPerOwner; ++i)
        ASSERT_TRUE(hasher.verify(5, "pw", "pw", [&](auto) { answered.push_back("gone"); }));
    ASSERT_TRUE(hasher.verify(6, "pw", "pw", [&](auto v) {
        EXPECT_TRUE(v.match);
        answered.push_back("stays");
    }));
    // Returns how many outstanding jobs were given up, including those a worker may already have
    // begun. A second drop finds none.
    EXPECT_EQ(hasher.drop(5), PasswordHasher::kMaxJobsPerOwner);
    EXPECT_EQ(hasher.drop(5), 0);
    drain(hasher);
    EXPECT_EQ(answered, std::vector<std::string>{"stays"});
    // Only an upper bound, since how many of the dropped jobs had started before the drop depends
    // on thread timing.
    EXPECT_LE(hasher.jobsStarted(), std::uint64_t(PasswordHasher::kMaxJobsPerOwner + 1));
}

}  // namespace
}  // namespace online::testing
