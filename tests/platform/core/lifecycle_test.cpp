// The order in which the World calls component hooks: creation, enabling, starting, the frame,
// the late frame, deactivation and destruction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "hook_recorder.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs a World on a manual clock and compares the hooks its recorders note down, as "id:hook",
// with exact sequences. Recorders of one test share a journal, so the order across objects is
// checked as well as the order within one. take() hands over the entries and empties the journal,
// so an expectation covers what happened since the previous call, and a bare take() drops the
// entries of the set-up. Time moves with mw.step(), which advances the clock and runs one frame.
class Lifecycle : public ::testing::Test {
protected:
    // The journal since the last call.
    Journal take() {
        Journal out;
        // Swapping empties the journal in place, so the references held by the recorders stay
        // valid.
        out.swap(journal);
        return out;
    }

    Journal journal;  // outlives the world, whose end is journaled too
    ManualWorld mw;
    // Declared after mw, so that it binds to a world that is already constructed.
    World& w = mw.world;
};

TEST_F(Lifecycle, StartPrecedesEveryFrameHookAndLateFrameFollowsThemAll) {
    recorded(w, "a", journal);
    recorded(w, "b", journal);
    // Awake and enable run while the component is being added, so a has finished both before b
    // exists. Start waits for the first frame.
    EXPECT_THAT(take(), ElementsAre("a:awake", "a:enable", "b:awake", "b:enable"));

    mw.step();
    EXPECT_THAT(take(),
                ElementsAre("a:start", "b:start", "a:update", "b:update", "a:late", "b:late"));
    mw.step();
    EXPECT_THAT(take(), ElementsAre("a:update", "b:update", "a:late", "b:late"));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameThenDisablesBeforeDestroying) {
    HookRecorder* a = recorded(w, "a", journal);
    HookRecorder* b = recorded(w, "b", journal);
    mw.step();
    take();

    GameObject* aObject = &a->gameObject();
    // The hook runs again in the next frame, when aObject has been freed, so the flag limits the
    // destroy call to the first run.
    bool once = true;
    b->onUpdate = [&] {
        if (std::exchange(once, false)) w.destroy(aObject);
    };
    mw.step();
    // a has had its update when b destroys it, and it still gets its late hook, because the
    // removal comes after that phase.
    EXPECT_THAT(take(),
                ElementsAre("a:update", "b:update", "a:late", "b:late", "a:disable", "a:destroy"));
    EXPECT_EQ(w.find("a"), nullptr);
    mw.step();
    EXPECT_THAT(take(), ElementsAre("b:update", "b:late"));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    HookRecorder* a = recorded(w, "a", journal);
    mw.step();
    take();
    w.destroy(a);
    mw.step();
    EXPECT_THAT(take(), ElementsAre("a:update", "a:late", "a:disable", "a:destroy"));
    // The object outlives its component: it can still be found by name but no longer has a
    // recorder.
    ASSERT_NE(w.find("a"), nullptr);
    EXPECT_EQ(w.find("a")->getComponent<HookRecorder>(), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyHappensAtTheFirstFrameEndPastTheDelay) {
    HookRecorder* a = recorded(w, "a", journal);
    w.destroy(&a->gameObject(), 1.0);
    // Three steps reach 0.9 seconds, short of the delay of 1.0. The fourth reaches 1.2, and the
    // object goes at the end of that frame.
    for (int i = 0; i < 3; ++i) mw.step(0.3);
    EXPECT_NE(w.find("a"), nullptr);
    take();
    mw.step(0.3);
    EXPECT_THAT(take(), ElementsAre("a:update", "a:late", "a:disable", "a:destroy"));
}

// A frame hook that destroys a later object at once: the later object gets no frame hook of
// its own afterwards in that frame, and nothing touches its freed memory.
TEST_F(Lifecycle, DestroyImmediateInsideAFrameHookSkipsTheDestroyedObject) {
    HookRecorder* a = recorded(w, "a", journal);
    HookRecorder* b = recorded(w, "b", journal);
    mw.step();
    take();
    GameObject* bObject = &b->gameObject();
    bool once = true;
    a->onUpdate = [&] {
        if (std::exchange(once, false)) w.destroyImmediate(bObject);
    };
    mw.step();
    // The disable and destroy of b fall between the hooks of a, in the middle of the update phase,
    // and neither b:update nor b:late follows.
    EXPECT_THAT(take(), ElementsAre("a:update", "b:disable", "b:destroy", "a:late"));
}

TEST_F(Lifecycle, ConstructionScopeWakesOnlyWhenItClosesWithFieldsAlreadySet) {
    HookRecorder* r = nullptr;
    {
        World::Construction building(w);
        r = recorded(w, "a", journal);
        // The recorder copies field into fieldSeenInAwake when it wakes. Without the open scope it
        // would wake inside recorded(), before this line, and see 0.
        r->field = 7;
        EXPECT_THAT(journal, IsEmpty());
    }
    EXPECT_THAT(take(), ElementsAre("a:awake", "a:enable"));
    EXPECT_EQ(r->fieldSeenInAwake, 7);
}

TEST_F(Lifecycle, InactiveObjectIsWokenOnlyWhenActivated) {
    GameObject* g = w.createObject("a");
    g->setActive(false);
    // Adding a component to an inactive object calls no hook, not even awake, however many frames
    // pass.
    g->addComponent<HookRecorder>("a", journal);
    mw.step();
    mw.step();
    EXPECT_THAT(take(), IsEmpty());

    // Outside a construction scope activation wakes the component within the call, while start
    // still waits for the next frame.
    g->setActive(true);
    EXPECT_THAT(take(), ElementsAre("a:awake", "a:enable"));
    mw.step();
    EXPECT_THAT(take(), ElementsAre("a:start", "a:update", "a:late"));
}

// Objects made inactive outside any construction scope and shown while one is open (a kept
// panel shown by the next scene's builder, say) still wake when the scope closes.
TEST_F(Lifecycle, ObjectActivatedInsideAConstructionScopeWakesWhenItCloses) {
    GameObject* g = w.createObject("a");
    g->setActive(false);
    g->addComponent<HookRecorder>("a", journal);
    {
        World::Construction building(w);
        // The same call that wakes at once outside a scope is held back here until the closing
        // brace.
        g->setActive(true);
        EXPECT_THAT(journal, IsEmpty());
    }
    EXPECT_THAT(take(), ElementsAre("a:awake", "a:enable"));
    mw.step();
    EXPECT_THAT(take(), ElementsAre("a:start", "a:update", "a:late"));
}

TEST_F(Lifecycle, ObjectBuiltInactiveAndActivatedInALaterScopeWakes) {
    GameObject* g = nullptr;
    {
        World::Construction building(w);
        g = w.createObject("a");
        g->addComponent<HookRecorder>("a", journal);
        // The component was added while its object was active, but the object is inactive when the
        // scope closes, so nothing wakes. The wake-up stays owed until the later scope closes with
        // the object active.
        g->setActive(false);
    }
    EXPECT_THAT(take(), IsEmpty());
    {
        World::Construction building(w);
        g->setActive(true);
    }
    EXPECT_THAT(take(), ElementsAre("a:awake", "a:enable"));
}

TEST_F(Lifecycle, SetActiveTogglesEnableAndDisableDownTheHierarchy) {
    HookRecorder* parent = recorded(w, "p", journal);
    GameObject* p = &parent->gameObject();
    recorded(w, "c", journal, p);
    GameObject* offObject = w.createObject("off", p);
    // Switched off before its recorder is added, so "off" has not been woken when its parent is
    // toggled below.
    offObject->setActive(false);
    HookRecorder* off = offObject->addComponent<HookRecorder>("off", journal);
    mw.step();
    take();

    p->setActive(false);
    // Hiding the parent disables the active child too, parent first. "off" gets no disable because
    // it was never enabled.
    EXPECT_THAT(take(), ElementsAre("p:disable", "c:disable"));
    mw.step();
    EXPECT_THAT(take(), IsEmpty());

    p->setActive(true);
    // Neither awake nor start is repeated for p and c, and "off" stays out because its own switch
    // is still off.
    EXPECT_THAT(take(), ElementsAre("p:enable", "c:enable"));
    EXPECT_FALSE(off->gameObject().activeInHierarchy());
    EXPECT_TRUE(off->gameObject().transform().parent()->gameObject().activeInHierarchy());

    // The inactive child wakes (once) when it is switched on, and starts on the next frame.
    off->gameObject().setActive(true);
    EXPECT_THAT(take(), ElementsAre("off:awake", "off:enable"));
    mw.step();
    // The start of "off" comes before the updates of objects that have long been running, since
    // starting is a phase of its own ahead of the update phase.
    EXPECT_THAT(take(), ElementsAre("off:start", "p:update", "c:update", "off:update", "p:late",
                                    "c:late", "off:late"));
}

TEST_F(Lifecycle, DisablingAComponentStopsItsFrameHooksOnly) {
    HookRecorder* a = recorded(w, "a", journal);
    recorded(w, "b", journal);
    mw.step();
    take();
    a->setEnabled(false);
    mw.step();
    // The disable entry is written by setEnabled itself, before the frame. b goes on as usual.
    EXPECT_THAT(take(), ElementsAre("a:disable", "b:update", "b:late"));
    a->setEnabled(true);
    mw.step();
    EXPECT_THAT(take(), ElementsAre("a:enable", "a:update", "b:update", "a:late", "b:late"));
}

TEST_F(Lifecycle, ComponentAddedDuringAFrameHookStartsNextFrameBeforeItsFirstUpdate) {
    HookRecorder* a = recorded(w, "a", journal);
    recorded(w, "b", journal);
    mw.step();
    take();
    bool once = true;
    a->onUpdate = [&] {
        // Without the flag, another component would be added in each frame that a updates.
        if (std::exchange(once, false)) a->gameObject().addComponent<HookRecorder>("new", journal);
    };
    mw.step();
    // The new component wakes in the middle of a's update but gets neither update nor late hook in
    // this frame.
    EXPECT_THAT(take(),
                ElementsAre("a:update", "new:awake", "new:enable", "b:update", "a:late", "b:late"));
    mw.step();
    // It then runs right after a and ahead of b, although it was added after b: the order follows
    // the objects, and it sits on a's object.
    EXPECT_THAT(take(), ElementsAre("new:start", "a:update", "new:update", "b:update", "a:late",
                                    "new:late", "b:late"));
}

TEST_F(Lifecycle, DestroyingTheWorldDestroysEveryWokenComponentOnce) {
    // A second world on the heap can be ended inside the test, where its last hooks can still be
    // checked. The fixture's own world ends after the test body.
    auto other = std::make_unique<ManualWorld>();
    recorded(other->world, "a", journal);
    other->step();
    take();
    other.reset();
    EXPECT_THAT(take(), ElementsAre("a:disable", "a:destroy"));
}

}  // namespace
}  // namespace engine::testing
