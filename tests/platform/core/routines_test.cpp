// Timed routines on a manual clock, and multicast events changed while they are raised.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hook_recorder.h"

namespace engine::testing {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Owner : public Component {};

class Routines : public ::testing::Test {
protected:
    Owner* makeOwner(const std::string& name = "owner", GameObject* parent = nullptr) {
        return w.createObject(name, parent)->addComponent<Owner>();
    }
    void run(int frames, double seconds) {
        for (int i = 0; i < frames; ++i) mw.step(seconds);
    }

    ManualWorld mw;
    World& w = mw.world;
    std::vector<double> firedAt;
    std::function<void()> stamp = [this] { firedAt.push_back(w.time().time); };
};

TEST_F(Routines, AfterFiresOnceAtTheFirstFramePastItsDelay) {
    makeOwner()->after(1.5, stamp);
    run(6, 0.5);
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_THAT(firedAt[0], DoubleNear(1.5, 1e-9));
}

// Frames that do not divide the interval must not make a repeating routine drift: over ten
// seconds a one-second routine fires nine or ten times, never fewer.
TEST_F(Routines, EveryKeepsItsCadenceWhateverTheFrameLength) {
    makeOwner()->every(1.0, stamp);
    run(33, 0.3);  // up to 9.9 s
    ASSERT_EQ(firedAt.size(), 9u);
    for (size_t k = 0; k < firedAt.size(); ++k) {
        EXPECT_GE(firedAt[k], k + 1.0 - 1e-9) << k;
        EXPECT_LT(firedAt[k], k + 1.3 + 1e-9) << k;
    }
}

TEST_F(Routines, EveryFiresOnceAfterALongStallAndThenKeepsItsCadence) {
    makeOwner()->every(1.0, stamp);
    mw.step(10.5);
    run(3, 0.25);  // up to 11.25
    EXPECT_THAT(firedAt, ElementsAre(DoubleNear(10.5, 1e-9), DoubleNear(11, 1e-9)));
}

TEST_F(Routines, EveryWithAZeroFirstDelayFiresInTheNextFrameThenOnItsCadence) {
    makeOwner()->every(2.0, stamp, 0);
    run(5, 1.0);
    EXPECT_THAT(firedAt,
                ElementsAre(DoubleNear(1, 1e-9), DoubleNear(2, 1e-9), DoubleNear(4, 1e-9)));
}

TEST_F(Routines, AfterFramesCountsFramesFromTheOneThatAskedForIt) {
    Owner* o = makeOwner();
    std::vector<std::int64_t> frames;
    mw.step();
    std::int64_t asked = w.time().frameCount;
    o->afterFrames(2, [&] { frames.push_back(w.time().frameCount); });
    run(4, 10.0);  // long frames: only their count matters
    EXPECT_THAT(frames, ElementsAre(asked + 2));
}

TEST_F(Routines, StopAllEndsOneOwnersRoutinesAndNoOneElses) {
    Owner* a = makeOwner("a");
    Owner* b = makeOwner("b");
    int aFired = 0, bFired = 0;
    a->after(1, [&] { ++aFired; });
    a->every(0.5, [&] { ++aFired; });
    RoutineId stopped = b->after(1, [&] { ++bFired; });
    b->after(1, [&] { ++bFired; });
    a->stopAllRoutines();
    b->stopRoutine(stopped);
    run(4, 0.5);
    EXPECT_EQ(aFired, 0);
    EXPECT_EQ(bFired, 1);
}

TEST_F(Routines, ARepeatingRoutineCanStopItselfAndStartAnother) {
    Owner* o = makeOwner();
    int ticks = 0;
    RoutineId id = 0;
    id = o->every(1, [&] {
        if (++ticks == 3) {
            o->stopRoutine(id);
            o->after(0.5, stamp);
        }
    });
    run(10, 0.5);
    EXPECT_EQ(ticks, 3);
    EXPECT_THAT(firedAt, ElementsAre(DoubleNear(3.5, 1e-9)));
}

using Step = std::function<void(World&, GameObject& owner, GameObject& parent)>;

struct EndCase {
    const char* name;
    Step end;
    Step bringBack;  // none when the owner is gone for good
};

class RoutinesEnd : public Routines, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutinesEnd, WithTheirOwner) {
    GameObject* parent = w.createObject("parent");
    Owner* o = makeOwner("owner", parent);
    o->after(1, stamp);
    o->every(0.25, stamp);
    o->afterFrames(3, stamp);
    mw.step(0.1);
    GetParam().end(w, o->gameObject(), *parent);
    // A destroyed owner lasts to the end of the frame; from the next one on nothing fires.
    mw.step(0.5);
    firedAt.clear();
    run(10, 0.5);
    // Switching the object back on does not bring them back.
    if (GetParam().bringBack) GetParam().bringBack(w, o->gameObject(), *parent);
    run(10, 0.5);
    EXPECT_THAT(firedAt, IsEmpty());
    EXPECT_EQ(w.routines().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutinesEnd,
    ::testing::Values(
        EndCase{"destroyed", [](World& w, GameObject& o, GameObject&) { w.destroy(&o); }, nullptr},
        EndCase{"destroyedWithItsParent",
                [](World& w, GameObject&, GameObject& p) { w.destroy(&p); }, nullptr},
        EndCase{"deactivated", [](World&, GameObject& o, GameObject&) { o.setActive(false); },
                [](World&, GameObject& o, GameObject&) { o.setActive(true); }},
        EndCase{"parentDeactivated", [](World&, GameObject&, GameObject& p) { p.setActive(false); },
                [](World&, GameObject&, GameObject& p) { p.setActive(true); }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Events, RaisingWithNoSubscriberDoesNothing) {
    Event<int> e;
    EXPECT_TRUE(e.empty());
    e.raise(1);
    SubscriptionId id = e.subscribe([](int) {});
    e.unsubscribe(id);
    EXPECT_TRUE(e.empty());
    e.raise(2);
}

// While raising, a handler removes itself and a later handler, and adds a new one: the removed
// one is not called, the new one only from the next raise on.
TEST(Events, SubscriptionsChangedDuringARaiseTakeEffectSafely) {
    Event<int> e;
    std::vector<std::string> calls;
    SubscriptionId first = 0, third = 0;
    first = e.subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        e.unsubscribe(first);
        e.unsubscribe(third);
    });
    e.subscribe([&](int v) {
        calls.push_back("second" + std::to_string(v));
        if (v == 1) e.subscribe([&](int x) { calls.push_back("added" + std::to_string(x)); });
    });
    third = e.subscribe([&](int v) { calls.push_back("third" + std::to_string(v)); });

    e.raise(1);
    e.raise(2);
    EXPECT_THAT(calls, ElementsAre("first1", "second1", "second2", "added2"));
}

TEST(Events, AHandlerMayRaiseTheSameEventAgain) {
    Event<int> e;
    std::vector<int> seen;
    SubscriptionId id = e.subscribe([&](int v) {
        seen.push_back(v);
        if (v < 3) e.raise(v + 1);
    });
    e.raise(1);
    e.unsubscribe(id);
    e.raise(9);
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));
}

}  // namespace
}  // namespace engine::testing
