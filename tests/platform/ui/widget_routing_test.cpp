// Pointer routing to retained widgets: clicks, toggles, sliders, typing, pointer-over-UI and
// scrolled content, driven through Input as the window would drive them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each gesture helper changes Input and then runs one frame, so by the time it returns the frame
// that routed the change is done and clicks can be checked. clicks holds the names of the buttons
// that fired, in firing order, so a test can tell which widget won as well as how many did.
class Widgets : public ::testing::Test {
protected:
    Widgets() { w.screen() = {1280, 720}; }

    // A widget on a new object, its rectangle in pixels from the top-left corner of its parent.
    template <typename T>
    T* make(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        T* widget = w.createObject(name, parent)->addComponent<T>();
        widget->place({0, 0}, at, size);
        return widget;
    }
    Button* button(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        Button* b = make<Button>(name, at, size, parent);
        // name is captured by value because the parameter is gone by the time a click runs the
        // listener.
        b->onClick.subscribe([this, name] { clicks.push_back(name); });
        return b;
    }

    void frame() { w.runFrame(); }
    void moveTo(Vec2 p) {
        input.movePointer(p);
        frame();
    }
    // The pointer moves before the button goes down, both ahead of the same frame, so the press is
    // routed at p and not at the previous position.
    void press(Vec2 p) {
        input.movePointer(p);
        input.pressMouse(0);
        frame();
    }
    void release(Vec2 p) {
        input.movePointer(p);
        input.releaseMouse(0);
        frame();
    }
    // Press and release fall in two separate frames here; the 'c' step of ButtonGestures covers
    // both within one frame.
    void click(Vec2 p) {
        press(p);
        release(p);
    }

    // Members initialise in declaration order, so the world must stay above the two references
    // that bind to its services.
    World w{std::make_unique<ManualClock>()};
    Input& input = w.service<Input>();
    UiSystem& ui = w.service<UiSystem>();
    std::vector<std::string> clicks;
};

// The steps run in order with one frame for each; clicks is the total expected after the last one.
struct Gesture {
    const char* name;
    std::vector<std::pair<char, Vec2>> steps;  // 'p'ress, 'm'ove, 'r'elease, 'c'lick in one frame
    int clicks;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Gesture's namespace; a
// failure then prints the row's name.
void PrintTo(const Gesture& g, std::ostream* os) {
    *os << g.name;
}

class ButtonGestures : public Widgets, public ::testing::WithParamInterface<Gesture> {};

TEST_P(ButtonGestures, ClickOnlyWhenPressedAndReleasedOverTheButton) {
    button("ok", {100, 100}, {200, 50});
    for (auto [what, p] : GetParam().steps) {
        if (what == 'p') press(p);
        if (what == 'm') moveTo(p);
        if (what == 'r') release(p);
        // Both button edges arrive before the one frame runs. Routing that compared just the held
        // state from frame to frame would see no change and lose the click.
        if (what == 'c') {
            input.movePointer(p);
            input.pressMouse(0);
            input.releaseMouse(0);
            frame();
        }
    }
    EXPECT_EQ(clicks.size(), static_cast<size_t>(GetParam().clicks));
}

// The button covers x 100 to 300 and y 100 to 150. kOn is inside, kOff is clear of it, and kEdge
// is exactly its far corner (100+200, 100+50), which the table expects to count as inside.
const Vec2 kOn{150, 120}, kOff{600, 400}, kEdge{300, 150};

// A click needs both ends of the gesture on the button: leaving while held does not cancel it if
// the pointer is back before the release. The last argument turns a row's name into the test's
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonGestures,
    ::testing::Values(Gesture{"pressAndReleaseOver", {{'p', kOn}, {'r', kOn}}, 1},
                      Gesture{"onTheEdge", {{'p', kEdge}, {'r', kEdge}}, 1},
                      Gesture{"inOneFrame", {{'c', kOn}}, 1},
                      Gesture{"releasedElsewhere", {{'p', kOn}, {'m', kOff}, {'r', kOff}}, 0},
                      Gesture{"pressedElsewhere", {{'p', kOff}, {'m', kOn}, {'r', kOn}}, 0},
                      Gesture{"awayAndBack", {{'p', kOn}, {'m', kOff}, {'m', kOn}, {'r', kOn}}, 1},
                      Gesture{"heldWithoutRelease", {{'p', kOn}, {'m', kOn}, {'m', kOn}}, 0},
                      Gesture{"twoClicks", {{'p', kOn}, {'r', kOn}, {'p', kOn}, {'r', kOn}}, 2}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Widgets, TopmostWidgetTakesTheClick) {
    button("below", {100, 100}, {100, 100});
    // The two overlap from 150 to 200 on both axes, where the one created later is on top.
    button("above", {150, 150}, {100, 100});
    Button* parent = button("parent", {500, 100}, {300, 300});
    button("child", {10, 10}, {50, 50}, &parent->gameObject());
    make<Label>("caption", {500, 100}, {300, 300});  // a label lets the pointer through

    // (160,160) lies in the overlap and (120,120) in "below" alone. The child starts at 500+10,
    // 100+10, so (515,115) hits it, while (700,300) hits its parent outside the child.
    click({160, 160});
    click({120, 120});
    click({515, 115});
    click({700, 300});
    EXPECT_THAT(clicks, ElementsAre("above", "below", "child", "parent"));
}

TEST_F(Widgets, NonInteractableButtonDoesNothingAndStillCoversWhatIsBelow) {
    button("below", {100, 100}, {100, 100});
    Button* top = button("top", {100, 100}, {100, 100});
    // A disabled button still takes the pointer, so the click ends there and neither listener
    // runs, although both buttons share the same rectangle.
    top->interactable = false;
    click({150, 150});
    EXPECT_THAT(clicks, IsEmpty());
    top->interactable = true;
    click({150, 150});
    EXPECT_THAT(clicks, ElementsAre("top"));
}

TEST_F(Widgets, ListenersCanBeAddedAndRemovedAll) {
    Button* b = button("ok", {0, 0}, {100, 100});
    int extra = 0;
    // This is a second listener beside the one button() subscribed. clear() drops both, so the
    // second click leaves extra at 1 and adds no name.
    b->onClick.subscribe([&] { ++extra; });
    click({50, 50});
    b->onClick.clear();
    click({50, 50});
    EXPECT_EQ(extra, 1);
    EXPECT_THAT(clicks, ElementsAre("ok"));
}

TEST_F(Widgets, ToggleFlipsOnClickAndCanBeSetQuietly) {
    Toggle* t = make<Toggle>("sound", {0, 0}, {100, 40});
    std::vector<bool> changes;
    t->onValueChanged.subscribe([&](bool on) { changes.push_back(on); });
    click({50, 20});
    EXPECT_TRUE(t->isOn);
    click({50, 20});
    EXPECT_FALSE(t->isOn);
    // The quiet set changes isOn but adds nothing to changes, which at the end holds just the two
    // clicks.
    t->setIsOnWithoutNotify(true);
    EXPECT_TRUE(t->isOn);
    // The toggle is on at this point, so a click that got through would show as off.
    t->interactable = false;
    click({50, 20});
    EXPECT_TRUE(t->isOn);
    EXPECT_THAT(changes, ElementsAre(true, false));
}

TEST_F(Widgets, SliderFollowsTheDragAndCanBeSetWithoutNotifying) {
    Slider* s = make<Slider>("volume", {100, 100}, {400, 20});
    std::vector<float> changes;
    s->onValueChanged.subscribe([&](float v) { changes.push_back(v); });
    // The slider starts at x 100 and is 400 wide, so x 200 gives (200-100)/400 = 0.25 and x 400
    // gives 0.75. At x 900 the ratio is 2, which is held to 1. The release at the same spot leaves
    // the value alone and so reports nothing more.
    press({200, 110});
    moveTo({400, 110});
    moveTo({900, 300});  // dragging past the end, off the slider, pins it at the end
    release({900, 300});
    moveTo({100, 110});  // no longer held: nothing changes
    EXPECT_FLOAT_EQ(s->value(), 1);
    EXPECT_THAT(changes, ElementsAre(0.25f, 0.75f, 1.0f));

    changes.clear();
    s->setValueWithoutNotify(0.3f);
    EXPECT_FLOAT_EQ(s->value(), 0.3f);
    // The quiet setter clamps as well: 7 becomes 1.
    s->setValueWithoutNotify(7);
    EXPECT_FLOAT_EQ(s->value(), 1);
    s->setValue(0.5f);
    // Setting the value it already has does not notify, so changes holds a single 0.5.
    s->setValue(0.5f);
    EXPECT_THAT(changes, ElementsAre(0.5f));

    s->interactable = false;
    // x 100 is the slider's left end and would give 0, so a value still at 0.5 shows the press was
    // ignored.
    press({100, 110});
    release({100, 110});
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
}

TEST_F(Widgets, InputFieldTakesTypingOnlyWhileFocused) {
    InputField* name = make<InputField>("name", {100, 100}, {300, 40});
    InputField* other = make<InputField>("other", {100, 200}, {300, 40});
    std::vector<std::string> changes, ends;
    name->onValueChanged.subscribe([&](const std::string& t) { changes.push_back(t); });
    name->onEndEdit.subscribe([&](const std::string& t) { ends.push_back(t); });

    // Text typed with no field focused is dropped, not kept for the next focus: "lost" does not
    // turn up in the later values.
    input.typeText("lost");
    frame();
    EXPECT_EQ(name->text, "");

    click({150, 120});
    EXPECT_TRUE(name->focused);
    input.typeText("ab中文");
    frame();
    EXPECT_EQ(name->text, "ab中文");
    // One backspace removes a whole character, though this one takes three bytes in UTF-8.
    input.pressBackspace();
    frame();
    EXPECT_EQ(name->text, "ab中");
    // Three edits fall in one frame and apply in order: "ab中", "ab", "a", "ac". changes gets one
    // entry for the frame, with the final text.
    input.pressBackspace();
    input.pressBackspace();
    input.typeText("c");
    frame();
    EXPECT_EQ(name->text, "ac");

    click({150, 220});  // focus moves to the other field
    EXPECT_FALSE(name->focused);
    EXPECT_TRUE(other->focused);
    input.typeText("x");
    frame();
    EXPECT_EQ(name->text, "ac");
    EXPECT_EQ(other->text, "x");

    click({150, 120});
    input.pressEnter();
    frame();
    EXPECT_FALSE(name->focused);
    EXPECT_THAT(changes, ElementsAre("ab中文", "ab中", "ac"));
    // The field lost focus twice, once to a click on the other field and once to Enter, yet just
    // one end of editing is reported.
    EXPECT_THAT(ends, ElementsAre("ac"));

    click({150, 220});
    click({700, 600});  // pressing on nothing takes the focus away
    EXPECT_FALSE(other->focused);
}

TEST_F(Widgets, InputFieldLimitCountsCharactersNotBytes) {
    InputField* f = make<InputField>("nick", {0, 0}, {300, 40});
    f->characterLimit = 3;
    click({10, 10});
    // Four characters of three bytes each in UTF-8. The limit keeps the first three, 9 bytes; a
    // limit in bytes would have kept one.
    input.typeText("红马黑车");
    frame();
    EXPECT_EQ(f->text, "红马黑");
    input.pressBackspace();
    frame();
    EXPECT_EQ(f->text, "红马");
}

// What a password field shows (and what a dump or a search by text reads) is never the password.
TEST_F(Widgets, PasswordFieldShowsMasksNotThePassword) {
    InputField* f = make<InputField>("password", {0, 0}, {300, 40});
    f->password = true;
    f->placeholder = "密码";
    // The placeholder shows unmasked while the text is empty.
    EXPECT_EQ(f->shownText(), "密码");
    f->setText("秘密12");
    EXPECT_EQ(f->text, "秘密12");
    // One mask stands for one character: the text has four characters but eight bytes in UTF-8.
    EXPECT_EQ(f->shownText(), "****");
}

TEST_F(Widgets, PointerOverUiAndOverOnePanel) {
    Panel* login = make<Panel>("login", {0, 0}, {640, 720});
    button("enter", {100, 100}, {200, 50}, &login->gameObject());
    Panel* rank = make<Panel>("rank", {640, 0}, {640, 720});
    make<Label>("title", {0, 0}, {640, 100}, &rank->gameObject());
    Toggle* sort = make<Toggle>("sort", {100, 300}, {100, 40}, &rank->gameObject());

    // No frame runs between moving the pointer and asking, so these queries must work from the
    // current position. The point is inside "enter", and a hit on a child counts for the panel
    // that holds it.
    input.movePointer({150, 120});
    EXPECT_TRUE(ui.isPointerOverUI());
    EXPECT_TRUE(ui.isPointerOver(&login->gameObject()));
    EXPECT_FALSE(ui.isPointerOver(&rank->gameObject()));
    EXPECT_FALSE(ui.isPointerOver(nullptr));

    // Neither the label nor the panel with its default background takes the pointer, so nothing is
    // hit.
    input.movePointer({660, 20});  // over a label only
    EXPECT_FALSE(ui.isPointerOverUI());
    EXPECT_FALSE(ui.isPointerOver(&rank->gameObject()));

    // The toggle sits at x 640+100, so it covers x 740 to 840 and y 300 to 340.
    input.movePointer({760, 310});
    EXPECT_TRUE(ui.isPointerOver(&rank->gameObject()));
    EXPECT_EQ(ui.widgetAt({760, 310}), sort);

    // Hiding takes the panel's children out of routing too, and at once: the checks follow without
    // a frame between.
    rank->hide();
    EXPECT_FALSE(rank->isShown());
    EXPECT_FALSE(ui.isPointerOverUI());
    EXPECT_FALSE(ui.isPointerOver(&rank->gameObject()));
    click({760, 310});
    EXPECT_FALSE(sort->isOn);
    rank->show();
    click({760, 310});
    EXPECT_TRUE(sort->isOn);
}

// A panel whose background shows covers what lies behind it everywhere in its rectangle, its
// empty strips and margins included; a clear panel only groups its widgets.
TEST_F(Widgets, APanelWithAVisibleBackgroundBlocksItsWholeRectangle) {
    button("board", {0, 0}, {1280, 720});  // what lies behind, as the game's board would
    // The panel covers x 240 to 1040 and y 60 to 660, so (1035,655) is 5 pixels inside its corner
    // and (1100,360) is past its right edge.
    Panel* rank = make<Panel>("rank", {240, 60}, {800, 600});
    rank->color = {0, 0, 0, 0.85f};
    make<Label>("title", {250, 10}, {300, 40}, &rank->gameObject());
    // On screen this covers x 880 to 1020 and y 590 to 640, which holds the (950,620) case.
    button("close", {640, 530}, {140, 50}, &rank->gameObject());
    // Made after the board and so above it, but its colour is left at the default: the click at
    // (100,100) must reach the board.
    Panel* group = make<Panel>("group", {0, 0}, {200, 200});

    struct Case {
        Vec2 at;
        bool overRank;
        const char* clicked;  // nothing when the panel swallows the click
    };
    const Case cases[] = {
        {{640, 90}, true, nullptr},    // on the title
        {{245, 65}, true, nullptr},    // the top-left corner
        {{1035, 655}, true, nullptr},  // the bottom-right margin
        {{950, 620}, true, "close"},   // its own button still takes the click
        {{100, 100}, false, "board"},  // a clear panel lets the pointer through
        {{1100, 360}, false, "board"},
    };
    for (const Case& c : cases) {
        clicks.clear();
        input.movePointer(c.at);
        EXPECT_EQ(ui.isPointerOver(&rank->gameObject()), c.overRank) << c.at.x << "," << c.at.y;
        // True even for the case inside the group's rectangle, since the group is clear and holds
        // no widget.
        EXPECT_FALSE(ui.isPointerOver(&group->gameObject())) << c.at.x << "," << c.at.y;
        click(c.at);
        std::vector<std::string> expected;
        if (c.clicked) expected.push_back(c.clicked);
        EXPECT_EQ(clicks, expected) << c.at.x << "," << c.at.y;
    }
    rank->hide();
    clicks.clear();
    click({640, 90});
    EXPECT_THAT(clicks, ElementsAre("board"));  // hidden, it blocks nothing
}

TEST_F(Widgets, HidingThePressedButtonBeforeReleaseCancelsTheClick) {
    Panel* p = make<Panel>("panel", {0, 0}, {400, 400});
    button("ok", {0, 0}, {100, 100}, &p->gameObject());
    press({50, 50});
    p->hide();
    release({50, 50});
    // Showing the panel again and running another frame checks that the abandoned press does not
    // turn into a late click.
    p->show();
    frame();
    EXPECT_THAT(clicks, IsEmpty());
}

TEST_F(Widgets, DestroyingThePressedButtonBeforeReleaseIsHarmless) {
    Button* b = button("ok", {0, 0}, {100, 100});
    press({50, 50});
    w.destroy(&b->gameObject());
    // The world runs a frame with the button destroyed and the mouse still down, so routing must
    // cope with its pressed widget vanishing before the release.
    frame();
    release({50, 50});
    EXPECT_THAT(clicks, IsEmpty());
}

TEST_F(Widgets, PointerTriggerReportsPressAndItsRelease) {
    PointerTrigger* up = make<PointerTrigger>("scrollUp", {0, 0}, {50, 50});
    std::vector<std::string> seen;
    up->onPointerDown.subscribe([&] { seen.push_back("down"); });
    up->onPointerUp.subscribe([&] { seen.push_back("up"); });
    press({10, 10});
    // Leaving the rectangle does not end the hold; the release does, wherever it happens.
    moveTo({500, 500});
    EXPECT_THAT(seen, ElementsAre("down"));
    release({500, 500});  // a release anywhere ends the hold
    EXPECT_THAT(seen, ElementsAre("down", "up"));
}

TEST_F(Widgets, FirstTouchActsAsThePointer) {
    button("ok", {100, 100}, {200, 50});
    // One touch over two frames, Began then Ended at the same point, must give the same single
    // click as the mouse.
    input.setTouches({Touch{0, kOn, {0, 0}, TouchPhase::Began}});
    frame();
    input.setTouches({Touch{0, kOn, {0, 0}, TouchPhase::Ended}});
    frame();
    EXPECT_THAT(clicks, ElementsAre("ok"));
}

// A scroll view of 200x100 pixels over content 300 high; its rows lie against the content.
class Scrolling : public Widgets {
protected:
    Scrolling() {
        button("below", {100, 200}, {200, 100});  // just under the view, drawn beneath it
        view = make<ScrollView>("list", {100, 100}, {200, 100});
        view->contentHeight = 300;
        // Six rows of 50 fill the content height of 300, and two of them fit in the view at a
        // time.
        for (int row = 0; row < 6; ++row)
            button("row" + std::to_string(row), {0, row * 50.0f}, {200, 50}, &view->gameObject());
    }
    ScrollView* view = nullptr;
};

TEST_F(Scrolling, NormalisedPositionOffsetsTheContent) {
    // The rows are the view's only children and were added in order, so the child index is the row
    // number.
    auto rowTop = [&](int row) {
        return view->gameObject()
            .transform()
            .child(row)
            ->gameObject()
            .getComponent<Button>()
            ->screenRect()
            .y;
    };
    // The content shifts up by (1 - position) * (300 - 100). At 0 that is 200, putting row 0 at
    // 100-200 = -100 and row 5 at 100+250-200 = 150. At 0.5 it is 100, putting row 2 at
    // 100+100-100 = 100.
    EXPECT_FLOAT_EQ(rowTop(0), 100);  // 1: the top of the content shows
    view->verticalNormalizedPosition = 0;
    EXPECT_FLOAT_EQ(rowTop(0), -100);  // 0: the bottom shows, 200 hidden above
    EXPECT_FLOAT_EQ(rowTop(5), 150);
    view->verticalNormalizedPosition = 0.5f;
    EXPECT_FLOAT_EQ(rowTop(2), 100);
}

TEST_F(Scrolling, RowsScrolledOutOfTheViewCannotBeClicked) {
    click({150, 125});
    click({150, 225});  // row 2's place, outside the view: the button below gets it
    EXPECT_THAT(clicks, ElementsAre("row0", "below"));

    // With the content shifted up by 200, row 4 starts at y 100 and row 5 at 150, while row 3
    // covers 50 to 100, above the view.
    view->verticalNormalizedPosition = 0;
    clicks.clear();
    click({150, 125});
    click({150, 175});
    click({150, 75});  // row 3 would be here, scrolled out above the view
    EXPECT_THAT(clicks, ElementsAre("row4", "row5"));
    // A clipped row does not count for hovering either, so neither query sees the view here.
    input.movePointer({150, 75});
    EXPECT_FALSE(ui.isPointerOverUI());
    EXPECT_FALSE(ui.isPointerOver(&view->gameObject()));
}

}  // namespace
}  // namespace engine
