// The remote notice against a small HTTP server on loopback: the body shown as received, an empty
// file emptying the label, a missing file logged while the label keeps its scene text.
#include <gtest/gtest.h>

#include <chrono>

#include "online/remote_txt.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/http/http_service.h"
#include "platform/http/loopback_http_server.h"
#include "platform/ui/widgets.h"

namespace online {
namespace {

using engine::http::testing::LoopbackHttpServer;
using engine::http::testing::Reply;
using namespace std::chrono_literals;

// Runs a label with a RemoteTXT component in a world on a manual clock and serves its address from
// a loopback server. The first frame starts the component and sends the request, a worker finishes
// it, and a later frame delivers the reply to the label. The tests therefore alternate runFrame
// and waitForFinished, and read the number of pending requests to see which stage has been
// reached. The address is set while the object is being built, before that first frame.
const std::string kNotice = "公告：今晚 22:00 维护。\n  第二行 ✓  ";
const std::string kSceneText = "欢迎";

// One reply to fetch: the path asked for, the text the label must end with, and whether a failure
// must be logged.
struct Case {
    const char* what;
    const char* path;
    std::string shown;
    bool logged;
};

class RemoteNotice : public ::testing::TestWithParam<Case> {
protected:
    // A path that is not listed here, such as /missing.txt, is the failing case.
    LoopbackHttpServer server{{
        {"/message.txt", Reply{200, "OK", kNotice}},
        {"/empty.txt", Reply{200, "OK", ""}},
    }};
};

TEST_P(RemoteNotice, FetchesOnceWhenTheLabelStarts) {
    const Case& c = GetParam();
    engine::World world(std::make_unique<engine::ManualClock>());
    engine::World::Scope scope(world);
    engine::Log::clear();
    engine::Label* label = nullptr;
    {
        engine::World::Construction construction(world);
        engine::GameObject* object = world.createObject("txt_notice");
        label = object->addComponent<engine::Label>();
        label->text = kSceneText;
        object->addComponent<RemoteTXT>()->url = server.url(c.path);
    }
    engine::http::HttpClient& http = world.service<engine::http::HttpService>().client();
    world.runFrame();
    EXPECT_EQ(http.pending(), 1u) << "one request per start";
    // The wait lasts until the worker is done, for at most five seconds; running frames instead
    // could deliver the reply too early for the next check.
    ASSERT_TRUE(http.waitForFinished(5s));
    EXPECT_EQ(label->text, kSceneText) << "the reply is delivered by a frame, not by the worker";
    world.runFrame();
    EXPECT_EQ(http.pending(), 0u);
    // A further frame would show a component that asks again once its first reply has been
    // handled.
    world.runFrame();
    EXPECT_EQ(http.pending(), 0u) << "no second fetch";
    // kNotice holds a line break, trailing spaces and characters outside ASCII, so equality shows
    // that the body was neither trimmed nor converted.
    EXPECT_EQ(label->text, c.shown);
    EXPECT_EQ(engine::Log::contains("请求失败: "), c.logged);
}

INSTANTIATE_TEST_SUITE_P(Replies, RemoteNotice,
                         ::testing::Values(Case{"ok", "/message.txt", kNotice, false},
                                           Case{"empty", "/empty.txt", "", false},
                                           Case{"missing", "/missing.txt", kSceneText, true}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.what);
                         });

TEST(RemoteNoticeAddress, AnEmptyAddressFetchesNothing) {
    engine::World world(std::make_unique<engine::ManualClock>());
    engine::World::Scope scope(world);
    engine::Label* label = nullptr;
    {
        engine::World::Construction construction(world);
        engine::GameObject* object = world.createObject("txt_notice");
        label = object->addComponent<engine::Label>();
        label->text = kSceneText;
        object->addComponent<RemoteTXT>()->url.clear();
    }
    world.runFrame();
    EXPECT_EQ(world.service<engine::http::HttpService>().client().pending(), 0u);
    EXPECT_EQ(label->text, kSceneText);
}

TEST(RemoteNoticeLifetime, AReplyAfterTheLabelIsGoneTouchesNothing) {
    // Declared before the world, so it is destroyed after it and outlives the client that talks to
    // it.
    LoopbackHttpServer server{{{"/message.txt", Reply{200, "OK", kNotice}}}};
    engine::World world(std::make_unique<engine::ManualClock>());
    engine::World::Scope scope(world);
    engine::GameObject* object = nullptr;
    {
        engine::World::Construction construction(world);
        object = world.createObject("txt_notice");
        object->addComponent<engine::Label>();
        object->addComponent<RemoteTXT>()->url = server.url("/message.txt");
    }
    world.runFrame();
    // The request is already under way at this point, so its reply finds neither the label nor the
    // component.
    world.destroyImmediate(object);
    engine::http::HttpClient& http = world.service<engine::http::HttpService>().client();
    ASSERT_TRUE(http.waitForFinished(5s));
    // This frame takes the finished reply; the count of 0 shows that it was consumed although its
    // receiver is gone.
    world.runFrame();
    EXPECT_EQ(http.pending(), 0u);
}

}  // namespace
}  // namespace online
