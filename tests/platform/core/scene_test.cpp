// Scene loads at the frame boundary, objects kept across loads, and look-ups over the hierarchy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hook_recorder.h"

namespace engine::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test starts one frame after scene 0 was asked for: Start is active and holds "old" and
// "kept", "kept" is marked to survive loads, Menu is registered but not built, and the journal is
// empty. A test then asks for another load, steps a frame and reads the journal and the look-ups.
class SceneLoad : public ::testing::Test {
protected:
    SceneLoad() {
        // The builder runs again on each load of scene 0, so a second load makes another "old" and
        // "kept" and points the member at the new one.
        w.registerScene(0, "Start", [this](World& world) {
            recorded(world, "old", journal);
            kept = recorded(world, "kept", journal);
            world.dontDestroyOnLoad(&kept->gameObject());
        });
        w.registerScene(1, "Menu", [this](World& world) { recorded(world, "new", journal); });
        w.loadScene(0);
        // The load is carried out by this step, not by the request above. Clearing the journal
        // afterwards drops the hooks of the set-up, so tests see only their own.
        mw.step();
        journal.clear();
    }

    Journal journal;  // outlives the world, whose end is journaled too
    ManualWorld mw;
    World& w = mw.world;
    // Null until the Start builder has run, which the constructor's step sees to.
    HookRecorder* kept = nullptr;
};

// The request is accepted at once, yet the active scene and the journal stay as they were until
// the next step.
TEST_F(SceneLoad, HappensAtTheNextFrameBoundaryAndKeepsOnlyTheKeptObjects) {
    ASSERT_TRUE(w.loadScene("Menu"));
    EXPECT_EQ(w.activeScene().name, "Start");
    EXPECT_THAT(journal, IsEmpty());

    mw.step();
    // The old scene is torn down in full before anything of the new one wakes. The new object gets
    // its start and first update in that same frame, and all updates come before the late ones.
    // "kept" shows neither a disable nor a second awake, as the load passes it by.
    EXPECT_THAT(journal,
                ElementsAre("old:disable", "old:destroy", "new:awake", "new:enable", "new:start",
                            "new:update", "kept:update", "new:late", "kept:late"));
    EXPECT_EQ(w.activeScene().name, "Menu");
    EXPECT_EQ(w.activeScene().buildIndex, 1);
    EXPECT_EQ(w.find("old"), nullptr);
    EXPECT_EQ(w.find("kept"), &kept->gameObject());
    EXPECT_NE(w.find("new"), nullptr);
}

// Only indices 0 and 1 are registered, so 7 is refused just as the unknown name is. The step
// afterwards shows that a refused request leaves no load pending.
TEST_F(SceneLoad, UnknownSceneIsRefusedWithALogLine) {
    EXPECT_FALSE(w.loadScene("Nowhere"));
    EXPECT_FALSE(w.loadScene(7));
    EXPECT_TRUE(Log::contains("[scene] no scene named Nowhere"));
    mw.step();
    EXPECT_EQ(w.activeScene().name, "Start");
}

// An object made while the old scene is being torn down goes with it rather than being left
// behind in a scene that no longer exists.
TEST_F(SceneLoad, ObjectsMadeDuringTeardownGoWithTheOldScene) {
    HookRecorder* old = w.find("old")->getComponent<HookRecorder>();
    // The hook runs in the middle of the teardown, when the world is already taking Start apart,
    // and makes a new object right there.
    old->onDestroyed = [&] { recorded(w, "spark", journal); };
    w.loadScene(1);
    mw.step();
    // The journal proves that "spark" got its own destroy hook, and the look-up below that it did
    // not slip into Menu.
    EXPECT_THAT(journal, Contains("spark:destroy"));
    EXPECT_EQ(w.find("spark"), nullptr);
}

// A scene object moved under a kept object belongs to the kept objects, descendants included.
TEST_F(SceneLoad, ChildrenMovedUnderAKeptObjectSurviveTheLoad) {
    GameObject* a = w.createObject("a");
    GameObject* b = w.createObject("b", a);
    // Both objects were made in Start and would go with it. Moving "a" has to carry "b" along,
    // although "b" itself is not touched.
    a->transform().setParent(&kept->transform());
    w.loadScene(1);
    mw.step();

    EXPECT_EQ(w.find("b"), b);
    EXPECT_EQ(b->scene(), kept->gameObject().scene());
    // Becoming a root again does not hand "b" back to the active scene: it stays with the kept
    // objects, which the second load confirms.
    b->transform().setParent(nullptr);
    EXPECT_EQ(w.find("b"), b);
    w.loadScene(0);
    mw.step();
    EXPECT_EQ(w.find("b"), b);
}

// Empty components that differ only in type, so that a search for the base class has a subclass to
// find.
class Base : public Component {};
class Derived : public Base {};

// Both the index and the name repeat the fixture's Menu, so the new builder must take over and the
// name be listed once, not twice.
TEST_F(SceneLoad, ALaterRegistrationUnderTheSameNameReplacesTheScene) {
    w.registerScene(1, "Menu", [](World& world) { world.createObject("replacement"); });
    ASSERT_TRUE(w.loadScene("Menu"));
    mw.step();
    EXPECT_NE(w.find("replacement"), nullptr);
    std::vector<std::string> names = w.sceneNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Menu"), 1);
}

TEST(Lookups, FindObjectOfTypeSeesSubclassesAndInactiveObjectsOnlyWhenAsked) {
    ManualWorld mw;
    World& w = mw.world;
    GameObject* hidden = w.createObject("hidden");
    hidden->setActive(false);
    // "inner" is not switched off itself. It counts as inactive only because its parent is, so the
    // look-ups must judge the whole chain of parents.
    Derived* inHidden = w.createObject("inner", hidden)->addComponent<Derived>();

    EXPECT_EQ(w.findObjectOfType<Derived>(), nullptr);
    EXPECT_EQ(w.findObjectOfType<Base>(), nullptr);
    EXPECT_EQ(w.findObjectOfType<Derived>(true), inHidden);
    EXPECT_EQ(w.find("inner"), nullptr);
    EXPECT_EQ(w.find("inner", true), &inHidden->gameObject());

    Derived* shown = w.createObject("shown")->addComponent<Derived>();
    EXPECT_EQ(w.findObjectOfType<Base>(), shown);
    EXPECT_THAT(w.findObjectsOfType<Base>(), ElementsAre(shown));
    // The results follow the hierarchy: "hidden" was the first root, so what lies under it comes
    // before "shown".
    EXPECT_THAT(w.findObjectsOfType<Base>(true), ElementsAre(inHidden, shown));
    EXPECT_EQ(hidden->getComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(hidden->getComponentInChildren<Base>(true), inHidden);
}

TEST(Lookups, ChildrenByIndexAndNameAndSiblingOrder) {
    ManualWorld mw;
    World& w = mw.world;
    GameObject* root = w.createObject("root");
    for (const char* name : {"a", "b", "c"}) w.createObject(name, root);
    w.createObject("deep", &root->transform().child(1)->gameObject())->setActive(false);
    Transform& t = root->transform();

    ASSERT_EQ(t.childCount(), 3);
    EXPECT_EQ(t.child(1)->gameObject().name(), "b");
    // An index outside 0 to 2 gives null on either side instead of being clamped.
    EXPECT_EQ(t.child(3), nullptr);
    EXPECT_EQ(t.child(-1), nullptr);
    EXPECT_EQ(t.find("c"), t.child(2));
    EXPECT_EQ(t.find("deep"), nullptr);  // a direct child only
    // Unlike find, this goes below the direct children, and it returns "deep" although that object
    // is switched off.
    ASSERT_NE(root->findDescendant("deep"), nullptr);
    EXPECT_EQ(root->findDescendant("deep")->transform().parent(), t.child(1));

    Transform* c = t.find("c");
    EXPECT_EQ(c->siblingIndex(), 2);
    // Moving "c" to the front shifts the others back by one, so "a" goes from index 0 to 1.
    c->setSiblingIndex(0);
    std::vector<std::string> order;
    for (Transform* child : t.children()) order.push_back(child->gameObject().name());
    EXPECT_THAT(order, ElementsAre("c", "a", "b"));
    EXPECT_EQ(t.find("a")->siblingIndex(), 1);

    GameObject* second = w.createObject("second");
    // Roots have sibling indices too, counted among the roots in the order they were made.
    EXPECT_EQ(root->transform().siblingIndex(), 0);
    EXPECT_EQ(second->transform().siblingIndex(), 1);
}

// The look-ups are kept between changes; after each kind of change they must match a fresh walk.
TEST(Lookups, FollowEveryChangeOfTheHierarchy) {
    ManualWorld mw;
    World& w = mw.world;
    w.registerScene(0, "Start", [](World&) {});
    // The yardstick: it collects the components afresh, root by root, so the order of the results
    // is compared as well as their content.
    auto walked = [&](bool includeInactive) {
        std::vector<Base*> out;
        w.forEachRoot([&](GameObject* root) {
            for (Base* b : root->getComponentsInChildren<Base>(includeInactive)) out.push_back(b);
        });
        return out;
    };
    GameObject* a = w.createObject("a");
    GameObject* b = w.createObject("b");
    GameObject* child = w.createObject("child", a);
    child->addComponent<Derived>();
    Base* onB = b->addComponent<Base>();
    GameObject* kept = w.createObject("kept");
    kept->addComponent<Derived>();
    w.createObject("first", a)->addComponent<Base>();
    GameObject* sibling = w.createObject("sibling", a);
    sibling->addComponent<Base>();

    // The changes build on each other, each starting from the hierarchy the one before left
    // behind, so their order matters. "nothing" comes first so that look-ups have been made before
    // the first real change.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"add a component", [&] { a->addComponent<Derived>(); }},
        {"switch a parent off", [&] { a->setActive(false); }},
        {"switch it on again", [&] { a->setActive(true); }},
        {"move under an inactive parent",
         [&] {
             // With "b" already off, the move alone turns "child" inactive, without any switch on
             // "child" itself.
             b->setActive(false);
             child->transform().setParent(&b->transform());
         }},
        {"move back to a root",
         [&] {
             // Here "child" becomes active again by the move, before "b" is switched on.
             child->transform().setParent(nullptr);
             b->setActive(true);
         }},
        {"change the sibling order", [&] { sibling->transform().setSiblingIndex(0); }},
        {"destroy a component",
         [&] {
             // A destroyed component lasts until the frame ends, hence the step before comparing.
             w.destroy(onB);
             mw.step();
         }},
        {"destroy an object at once", [&] { w.destroyImmediate(child); }},
        {"keep an object and load a scene",
         [&] {
             w.dontDestroyOnLoad(kept);
             w.loadScene("Start");
             mw.step();
         }},
    };
    for (const auto& [name, change] : changes) {
        change();
        for (bool inactive : {false, true})
            EXPECT_EQ(w.findObjectsOfType<Base>(inactive), walked(inactive))
                << "after: " << name << (inactive ? " (inactive ones included)" : "");
    }
}

TEST(Lookups, TemplatesAreInvisibleToSceneLookups) {
    ManualWorld mw;
    World& w = mw.world;
    // Passing true below admits inactive objects, so a template is left out for being a template,
    // not for being switched off.
    w.createTemplateObject("proto")->addComponent<Derived>();
    EXPECT_EQ(w.findObjectOfType<Derived>(true), nullptr);
    EXPECT_EQ(w.find("proto", true), nullptr);
}

}  // namespace
}  // namespace engine::testing
