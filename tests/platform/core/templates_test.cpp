// Object templates: instances that wake after their builder, and inert copies loaded by folder.
#include "platform/assets/templates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hook_recorder.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The constructor adds builders under path-like names, and the tests make instances or inert
// templates from them. Each builder sets a component's field after adding it, so the value seen in
// awake tells whether waking waited for the builder.
class TemplatesTest : public ::testing::Test {
protected:
    TemplatesTest() {
        templates.add("HighLight", [this](GameObject& root) {
            root.addComponent<HookRecorder>("light", journal)->field = 3;
            // The child is made through the world in the middle of the build, yet it has to stay
            // asleep until the builder is done, like the root.
            w.createObject("Glow", &root)->addComponent<HookRecorder>("glow", journal)->field = 4;
        });
        for (const char* piece : {"黑车", "红马"})
            templates.add(std::string("LoopChinesePiece/") + piece,
                          [this, piece](GameObject& root) {
                              root.setTag("Piece");
                              root.addComponent<HookRecorder>(piece, journal)->field = 9;
                          });
        // Lies outside the LoopChinesePiece folder, so loadAll must give two templates and not
        // three.
        templates.add("Other/卒", [](GameObject&) {});
    }

    Journal journal;  // outlives the world, whose end is journaled too
    ManualWorld mw;
    World& w = mw.world;
    Templates& templates = w.service<Templates>();
};

TEST_F(TemplatesTest, InstanceKeepsTheNameAndWakesAfterItsBuilder) {
    GameObject* parent = w.createObject("cell");
    // The parent is off the origin to tell world from local placement: taken as local, (1,2,3)
    // would end up at (6,2,3).
    parent->transform().setPosition({5, 0, 0});
    GameObject* copy =
        templates.instantiate("LoopChinesePiece/黑车", parent, {1, 2, 3}, math::euler({0, 180, 0}));
    ASSERT_NE(copy, nullptr);
    // The instance is named after the last part of the path, without the folder.
    EXPECT_EQ(copy->name(), "黑车");
    EXPECT_EQ(copy->tag(), "Piece");
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_TRUE(math::approx(copy->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(math::approx(copy->transform().forward(), {0, 0, -1}));
    // Awake and enable have run by the time instantiate returns, while start waits for the next
    // frame.
    EXPECT_THAT(journal, ElementsAre("黑车:awake", "黑车:enable"));
    EXPECT_EQ(copy->getComponent<HookRecorder>()->fieldSeenInAwake, 9);
    mw.step();
    EXPECT_THAT(journal,
                ElementsAre("黑车:awake", "黑车:enable", "黑车:start", "黑车:update", "黑车:late"));
}

TEST_F(TemplatesTest, FieldsOfChildrenAreSetBeforeAnyAwake) {
    GameObject* copy = templates.instantiate("HighLight");
    ASSERT_NE(copy, nullptr);
    // Waking goes object by object, parent first: the root gets both its hooks before the child
    // gets its first.
    EXPECT_THAT(journal, ElementsAre("light:awake", "light:enable", "glow:awake", "glow:enable"));
    EXPECT_EQ(copy->getComponent<HookRecorder>()->fieldSeenInAwake, 3);
    EXPECT_EQ(
        copy->transform().find("Glow")->gameObject().getComponent<HookRecorder>()->fieldSeenInAwake,
        4);
}

// A builder may give the root a pose of its own; the pose asked of instantiate wins, as the
// template's root is placed by whoever makes the copy.
TEST_F(TemplatesTest, TheRequestedPoseWinsOverTheBuildersRootPose) {
    templates.add("Tilted", [](GameObject& root) {
        // If this pitch were combined with the requested yaw, the copy would face straight down
        // instead of along +x.
        root.transform().setLocalEulerAngles({90, 0, 0});
        root.transform().setLocalScale({2, 2, 2});
    });
    GameObject* copy = templates.instantiate("Tilted", nullptr, {0, 1, 0}, math::euler({0, 90, 0}));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(math::approx(copy->transform().position(), {0, 1, 0}));
    EXPECT_TRUE(math::approx(copy->transform().forward(), {1, 0, 0}));
    // The request holds only a position and a rotation, so the builder's scale stays.
    EXPECT_TRUE(math::approx(copy->transform().localScale(), {2, 2, 2}));
}

TEST_F(TemplatesTest, UnknownNameGivesNothingAndALogLine) {
    EXPECT_EQ(templates.instantiate("NoSuch"), nullptr);
    EXPECT_EQ(templates.load("NoSuch"), nullptr);
    EXPECT_TRUE(Log::contains("[assets] no template named NoSuch"));
}

TEST_F(TemplatesTest, LoadAllGivesTheFoldersInertTemplatesWithReadableComponents) {
    std::vector<GameObject*> loaded = templates.loadAll("LoopChinesePiece");
    // Stops the test here if the count is wrong, since loaded[0] and loaded[1] are used further
    // down.
    ASSERT_EQ(loaded.size(), 2u);
    std::vector<std::string> names;
    for (GameObject* g : loaded) {
        names.push_back(g->name());
        EXPECT_TRUE(g->isTemplate());
        ASSERT_NE(g->getComponent<HookRecorder>(), nullptr);
        EXPECT_EQ(g->getComponent<HookRecorder>()->field, 9);
    }
    // The order is that of registration. Sorted by code point, 红马 would come first.
    EXPECT_THAT(names, ElementsAre("黑车", "红马"));
    // A second call gives the same pointers, so the templates are shared and a change to one is
    // seen by later callers.
    EXPECT_EQ(templates.loadAll("LoopChinesePiece"), loaded);

    // Nothing wakes them: frames, switching them off and on, or making an instance.
    mw.step();
    // On a live object, each of these switches would bring enable or disable hooks.
    loaded[0]->setActive(false);
    loaded[0]->setActive(true);
    loaded[0]->getComponent<HookRecorder>()->setEnabled(false);
    loaded[0]->getComponent<HookRecorder>()->setEnabled(true);
    mw.step();
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(w.findObjectOfType<HookRecorder>(true), nullptr);

    templates.instantiate("LoopChinesePiece/红马");
    mw.step();
    EXPECT_THAT(journal,
                ElementsAre("红马:awake", "红马:enable", "红马:start", "红马:update", "红马:late"));
    // Still -1, where an awake after the builder would have recorded 9: making the instance did
    // not wake the template it came from.
    EXPECT_EQ(loaded[1]->getComponent<HookRecorder>()->fieldSeenInAwake, -1);
}

}  // namespace
}  // namespace engine::testing
