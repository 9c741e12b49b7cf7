// The outbox's road to the server: a call goes out as the typed call its name was given, and a
// call without types or with arguments that do not fit them is logged and not sent.
#include "online/server_calls.h"

#include <gtest/gtest.h>

#include "online/outbox.h"
#include "platform/net/network.h"
#include "service_fixture.h"

namespace onlinetest {
namespace {

class ServerCallsTest : public ServiceTest {
protected:
    // Hands the call to the client's transport as the outbox would.
    bool sendRaw(const online::OutgoingCall& call) {
        // Calling send directly gives the test its result, which says whether the call was
        // accepted for sending.
        return cluster().client(0).service<online::ServerCalls>().send(cluster().clientNetwork(0),
                                                                       call);
    }
};

TEST_F(ServerCallsTest, ACallGoesOutWithItsTypesAndTheServerHandlesIt) {
    // Stays empty until the server's handler runs. The first id is the sender as the network
    // reports it, the second the one passed as an argument; both must be client 0.
    std::optional<
        std::tuple<engine::net::ClientId, engine::net::ClientId, std::string, std::uint32_t>>
        got;
    // The client needs the argument types under the call's name before the outbox can send it, and
    // the server's handler below must list the same types in the same order.
    cluster()
        .client(0)
        .service<online::ServerCalls>()
        .add<engine::net::ClientId, std::string, std::uint32_t>("ProbeServerRpc");
    cluster().serverNetwork().onServerRpc<engine::net::ClientId, std::string, std::uint32_t>(
        "ProbeServerRpc",
        [&](engine::net::ClientId sender, engine::net::ClientId user, std::string text,
            std::uint32_t n) { got.emplace(sender, user, text, n); });
    cluster().in(cluster().client(0), [&] {
        // 4000000000 is above 2147483647, the largest signed 32-bit value, so it arrives intact
        // only if it travels as unsigned.
        cluster().client(0).service<online::Outbox>().send("ProbeServerRpc", id(0), "文字",
                                                           4000000000u);
    });
    ASSERT_TRUE(cluster().stepUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, std::make_tuple(id(0), id(0), std::string("文字"), 4000000000u));
}

// The cases are, in order, an unknown name, a missing argument, text in place of the id, a
// negative id and an argument too many.
TEST_F(ServerCallsTest, ACallThatDoesNotFitItsTypesIsNotSent) {
    struct Case {
        online::OutgoingCall call;
        const char* log;
    } cases[] = {
        {{"NoSuchServerRpc", engine::json::ArgBag::of(1)}, "no argument types"},
        {{"TryLoginServerRpc", engine::json::ArgBag::of(1, std::string("a"))}, "do not fit"},
        {{"TryLoginServerRpc",
          engine::json::ArgBag::of(std::string("1"), std::string("a"), std::string("b"))},
         "do not fit"},
        {{"TryLoginServerRpc", engine::json::ArgBag::of(-1, std::string("a"), std::string("b"))},
         "do not fit"},
        {{"ExitLoginServerRpc", engine::json::ArgBag::of(1, 2)}, "do not fit"},
    };
    for (const Case& c : cases) {
        // Four cases expect the same text, so without clearing, an earlier case's line would
        // satisfy a later one.
        engine::Log::clear();
        EXPECT_FALSE(sendRaw(c.call)) << c.call.name << " " << c.call.args.text();
        EXPECT_TRUE(engine::Log::contains(c.log)) << c.call.name << " " << c.call.args.text();
    }
    settle(0);
    EXPECT_EQ(logins().size(), 0u);
}

TEST_F(ServerCallsTest, TheClustersLogInRegistersAndLogsIn) {
    EXPECT_TRUE(cluster().logIn(0, "lena"));
    // Client 0 still holds the login, so the second attempt fails and the name must stay with
    // client 0.
    EXPECT_FALSE(cluster().logIn(1, "lena")) << "the name is logged in already";
    ASSERT_NE(logins().nameOf(id(0)), nullptr);
    EXPECT_EQ(*logins().nameOf(id(0)), "lena");
}

}  // namespace
}  // namespace onlinetest
