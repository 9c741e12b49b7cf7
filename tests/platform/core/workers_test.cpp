// Work off the main thread: results collected by the owner, lockstep on a manual clock, a job
// that fails, and results nobody waits for any more.
#include "platform/core/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {
namespace {

// Puts the job service through both kinds of clock. A job given to run() works on another thread
// and returns a Finish, which its owner takes from the Pending and calls itself. With a
// ManualClock the result is ready once run() returns, so those tests need no waiting loop. With
// the default World the job runs beside the test, and promises fix the order of events between the
// two threads.
TEST(Workers, AJobRunsOnAnotherThreadAndItsFinishOnTheCaller) {
    World world(std::make_unique<ManualClock>());
    Workers& workers = world.service<Workers>();
    EXPECT_TRUE(workers.lockstep()) << "a manual clock steps by frames";
    std::thread::id ranOn;
    int finished = 0;
    Workers::Pending pending = workers.run([&]() -> Workers::Finish {
        ranOn = std::this_thread::get_id();
        return [&] { ++finished; };
    });
    ASSERT_TRUE(pending.ready()) << "lockstep waits for the job";
    Workers::Finish finish = pending.take();
    EXPECT_EQ(finished, 0) << "the finish runs only when its owner calls it";
    finish();
    EXPECT_EQ(finished, 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(Workers, OnARealClockAResultIsReadyOnlyOnceTheJobHasFinished) {
    World world;
    Workers& workers = world.service<Workers>();
    EXPECT_FALSE(workers.lockstep());
    std::promise<void> release;
    // The job waits on its own copy of this future, so it cannot finish before set_value() and the
    // not-ready check below does not depend on timing.
    std::shared_future<void> released = release.get_future().share();
    Workers::Pending pending = workers.run([released]() -> Workers::Finish {
        released.wait();
        return [] {};
    });
    EXPECT_FALSE(pending.ready()) << "a frame that finds the job running goes on";
    release.set_value();
    while (!pending.ready()) std::this_thread::yield();
    EXPECT_TRUE(pending.take());
}

TEST(Workers, AJobThatThrowsGivesNothingToPlayAndALogLine) {
    Log::setQuiet(true);
    Log::clear();
    World world(std::make_unique<ManualClock>());
    Workers::Pending pending = world.service<Workers>().run(
        []() -> Workers::Finish { throw std::runtime_error("out of memory"); });
    ASSERT_TRUE(pending.ready());
    // The exception stays inside the workers: the Pending still becomes ready, but the Finish it
    // gives is empty and converts to false.
    EXPECT_FALSE(pending.take());
    EXPECT_TRUE(Log::contains("[Workers] a job failed: out of memory"));
}

TEST(Workers, AResultNobodyWaitsForIsDroppedAndTheWorldEndsAfterTheRunningJob) {
    std::atomic<int> ran = 0;
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    {
        World world;
        Workers::Pending pending = world.service<Workers>().run([&, released]() -> Workers::Finish {
            started.set_value();
            released.wait();
            ++ran;
            return [] { ADD_FAILURE() << "nobody plays a dropped result"; };
        });
        // Makes sure the job is already running when its Pending is dropped, rather than still
        // waiting to start.
        started.get_future().wait();
        pending = {};
        // Must come before the scope ends: the World waits for the running job as it is destroyed,
        // and the job waits for this.
        release.set_value();
    }
    EXPECT_EQ(ran.load(), 1);
}

}  // namespace
}  // namespace engine
