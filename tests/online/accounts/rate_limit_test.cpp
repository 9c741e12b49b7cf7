// The token bucket behind the server's per-connection and per-address limits, on a clock the
// test sets: a burst, then a steady refill, one log-worthy refusal per flood, and refunds.
#include "online/rate_limit.h"

#include <gtest/gtest.h>

#include <string>

namespace online {
namespace {

TEST(RateLimit, ABurstThenOneEventPerRefillStepWithOneFirstRefusalPerFlood) {
    RateLimit<std::string> limit(5, 60);  // 5 at once, then one every 12 s
    struct Step {
        double at;
        bool allowed, firstRefusal;
    } steps[] = {
        {0, true, false},     {0, true, false},   {0, true, false},   {0, true, false},
        {0, true, false},     {0, false, true},   {1, false, false},   // the flood's one line
        {11.9, false, false}, {12, true, false},  {12, false, false},  // one back after 12 s
        {30, true, false},    {30, false, false},                      // and one more by 24 s
        {200, true, false},                                            // full again
        {200, true, false},   {200, true, false}, {200, true, false}, {200, true, false},
        {200, false, true},  // a new flood after a full budget gets its line again
    };
    int i = 0;
    for (const Step& s : steps) {
        auto v = limit.take("10.0.0.1", s.at);
        EXPECT_EQ(v.allowed, s.allowed) << "step " << i << " at " << s.at;
        EXPECT_EQ(v.firstRefusal, s.firstRefusal) << "step " << i << " at " << s.at;
        ++i;
    }
    EXPECT_TRUE(limit.take("10.0.0.2", 200).allowed) << "each key has its own budget";
}

TEST(RateLimit, CheckSpendsNothingAndARefundGivesOneBack) {
    RateLimit<int> limit(2, 10);
    EXPECT_TRUE(limit.check(7, 0).allowed);
    EXPECT_TRUE(limit.take(7, 0).allowed);
    EXPECT_TRUE(limit.take(7, 0).allowed);
    EXPECT_FALSE(limit.check(7, 0).allowed);
    limit.refund(7, 0);
    EXPECT_TRUE(limit.take(7, 0).allowed);
    limit.refund(7, 0);
    limit.refund(7, 0);
    limit.refund(7, 0);
    EXPECT_TRUE(limit.take(7, 0).allowed);
    EXPECT_TRUE(limit.take(7, 0).allowed);
    EXPECT_FALSE(limit.take(7, 0).allowed) << "refunds never pass the burst";
}

TEST(RateLimit, ManyIdleKeysDoNotForgetABusyOne) {
    RateLimit<int> limit(1, 100);
    EXPECT_TRUE(limit.take(-1, 0).allowed);
    for (int key = 0; key < 5000; ++key) limit.take(key, 1);
    EXPECT_FALSE(limit.take(-1, 2).allowed) << "a used-up key was pruned as if it were full";
}

}  // namespace
}  // namespace online
