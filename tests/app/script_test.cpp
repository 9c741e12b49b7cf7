// The headless script: its commands against a small scene, and its exit statuses.
#include "platform/testing/script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/testing/game_probe.h"
#include "platform/ui/widgets.h"

namespace {

using engine::testing::Script;

// A scene with a button that counts clicks into a label, a toggle, an input field and a camera
// looking at a board whose points the probe places on the ground plane.
struct ScriptWorld {
    engine::World world{std::make_unique<engine::ManualClock>()};
    int clicks = 0;

    ScriptWorld() {
        // Scene 0 stays empty and serves only as a scene that is not the active one, for
        // expectations that must fail.
        world.registerScene(0, "Start", [](engine::World&) {});
        world.registerScene(1, "Table", [this](engine::World& w) { build(w); });
        world.loadScene(1);
        // One frame runs after the load, so a script's first command meets a world already in
        // Table.
        world.runFrame();
    }

    void build(engine::World& w) {
        auto* label = w.createObject("label_count")->addComponent<engine::Label>();
        label->text = "0";
        // The widgets sit 100 apart and are at most 40 high, so none overlaps another and a click
        // on one cannot land on its neighbour.
        label->place({0, 0}, {0, 0}, {100, 30});
        auto* button = w.createObject("btn_add")->addComponent<engine::Button>();
        button->text = "加一";
        button->place({0, 0}, {0, 100}, {100, 40});
        // The label shows the count after the click: it starts at 0 and reads 2 after two clicks.
        button->onClick.subscribe([this, label] { label->text = std::to_string(++clicks); });
        auto* toggle = w.createObject("toggle_mode")->addComponent<engine::Toggle>();
        toggle->place({0, 0}, {0, 200}, {100, 40});
        auto* field = w.createObject("input_name")->addComponent<engine::InputField>();
        field->place({0, 0}, {0, 300}, {200, 40});
        auto* cam = w.createObject("Main Camera")->addComponent<engine::Camera>();
        cam->gameObject().setTag("MainCamera");
        cam->transform().setPosition({0, 10, 0});
        // The camera looks straight down from ten units up. Its up direction is given as +Z
        // because +Y would be parallel to the view and leave the rotation undefined.
        cam->transform().setRotation(engine::math::lookRotation({0, -1, 0}, {0, 0, 1}));
        auto& probe = w.service<engine::testing::GameProbe>();
        // Reads two coordinates, so it must be given at least that many. It maps them to x and z
        // at height 0 and records them, which lets a test see what a tap asked for.
        probe.pointPosition = [this](const std::vector<int>& at) -> std::optional<engine::Vec3> {
            lastTap = at;
            return engine::Vec3(at[0], 0, at[1]);
        };
        probe.board = [] {
            return nlohmann::ordered_json::array({{{"at", {1, 2}}, {"state", 2}}});
        };
        probe.turn = [] { return std::string("黑方"); };
    }

    std::vector<int> lastTap;

    // Each call has fresh streams but the same world, so a second script carries on from the state
    // the first one left.
    std::pair<Script::Status, std::string> run(const std::string& text) {
        std::istringstream in(text);
        std::ostringstream out;
        Script::Status s = Script::run(world, in, out);
        return {s, out.str()};
    }
};

TEST(Script, ClicksByNameAndByShownText) {
    ScriptWorld w;
    // The first click finds the button by object name and the second by its text. Both reach the
    // same handler, hence 2.
    auto [status, out] = w.run("click btn_add\nclick 加一\nexpect-text label_count 2\n");
    EXPECT_EQ(status, Script::Ok) << out;
}

TEST(Script, ExitStatuses) {
    struct Case {
        const char* script;
        Script::Status status;
        const char* says;
    } cases[] = {
        {"frames 10\nexpect-scene 1\nexpect-scene Table\n", Script::Ok, ""},
        {"# only a comment\n\n", Script::Ok, ""},
        {"expect-scene 0\n", Script::ExpectFailed, "found scene Table (1)"},
        {"expect-text label_count 5\n", Script::ExpectFailed, "'0'"},
        {"expect-log no such line anywhere\n", Script::ExpectFailed, "expected a log line"},
        {"click btn_missing\n", Script::ExpectFailed, "btn_missing"},
        {"jump 3\n", Script::BadScript, "unknown command 'jump'"},
        {"frames many\n", Script::BadScript, "frames needs a count"},
        {"wait -1\n", Script::BadScript, "wait needs SECONDS"},
        {"toggle toggle_mode maybe\n", Script::BadScript, "on|off"},
        {"tap 1\n", Script::BadScript, "tap needs A B [C]"},
        {"tap 1 x\n", Script::BadScript, "integers"},
        {"frames 1\nbogus\nexpect-scene 0\n", Script::BadScript, "line 2"},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps clicks and scene state from leaking into the next one.
        ScriptWorld w;
        auto [status, out] = w.run(c.script);
        EXPECT_EQ(status, c.status) << c.script << out;
        // An empty text is found in any output, so the Ok cases check the status alone.
        EXPECT_NE(out.find(c.says), std::string::npos) << c.script << "said: " << out;
    }
}

TEST(Script, WaitRunsFramesForThatLongOnTheManualClock) {
    ScriptWorld w;
    double before = w.world.time().time;
    w.run("wait 2\n");
    // Time moves in whole frames, so the wait may miss two seconds by up to one frame of a
    // sixtieth.
    EXPECT_NEAR(w.world.time().time - before, 2.0, 1.0 / 60);
}

TEST(Script, ToggleTypeAndExpectLog) {
    ScriptWorld w;
    // Logged before the script starts: expect-log also finds lines that are already in the log.
    engine::Log::info("test", "a line to find");
    // The typed text and the expected text both run to the end of their line, spaces included.
    auto [status, out] = w.run(
        "toggle toggle_mode on\ntype input_name 张三 and more\nexpect-text input_name 张三 and "
        "more\n"
        "expect-log a line to find\n");
    EXPECT_EQ(status, Script::Ok) << out;
    EXPECT_TRUE(w.world.find("toggle_mode")->getComponent<engine::Toggle>()->isOn);
}

TEST(Script, TapClicksTheBoardPointThroughTheCamera) {
    ScriptWorld w;
    auto [status, out] = w.run("tap 2 3\n");
    EXPECT_EQ(status, Script::Ok) << out;
    EXPECT_EQ(w.lastTap, (std::vector<int>{2, 3}));
}

TEST(Script, DumpIsOneLineOfJsonWithObjectsBoardAndTurn) {
    ScriptWorld w;
    auto [status, out] = w.run("dump\n");
    ASSERT_EQ(status, Script::Ok);
    // Asserted before parsing, because the parser takes the whole output as one document and
    // throws on anything else.
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j["scene"], "Table");
    // The label is the first object that build creates, so index 0 checks the order as well.
    EXPECT_EQ(j["objects"][0]["name"], "label_count");
    EXPECT_EQ(j["objects"][0]["text"], "0");
    EXPECT_EQ(j["board"][0]["state"], 2);
    EXPECT_EQ(j["turn"], "黑方");
}

}  // namespace
