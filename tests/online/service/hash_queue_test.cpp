// Password checks over loopback TLS when one client floods them: its extra requests are refused
// at once with the request's own refusal, and a flood from a connection that then closes does
// not make another user's login wait behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "online/account_service.h"
#include "online/password_hasher.h"
#include "service_fixture.h"

namespace onlinetest {
namespace {

constexpr int kAllowed = online::PasswordHasher::kMaxJobsPerOwner;
// A bound on the frames stepped while a check at the real cost runs: frames pass in
// microseconds, a real check takes tens of milliseconds.
constexpr int kRealCheckFrames = 1000000;

class HashQueueTest : public ServiceTest {
protected:
    const online::PasswordHasher& hasher() {
        return cluster().serverAccounts().Service()->hasher();
    }

    // Runs `send` in client's world and flushes it with client frames only, so the server reads
    // the whole burst in its next frame.
    template <typename Send>
    void burst(int client, Send send) {
        cluster().in(cluster().client(client), send);
        for (int i = 0; i < 3; ++i) cluster().client(client).runFrame();
    }

    int refusalLines() {
        int n = 0;
        for (const std::string& line : engine::Log::lines())
            n += line.find("password checks already waiting, refused") != std::string::npos;
        return n;
    }
};

TEST_F(HashQueueTest, ABurstPastTheAllowanceGetsEachRequestsOwnRefusal) {
    ASSERT_TRUE(registerAccount(1, "bea", "right", "Bea").success);
    struct Case {
        const char* call;
        std::vector<std::string> accepted;
        std::string refused;
    };
    const Case cases[] = {
        {"login", std::vector<std::string>(kAllowed, "密码错误"), "密码错误"},
        {"registration", std::vector<std::string>(kAllowed, "注册成功"), ""},
    };
    online::DBManager& accounts = cluster().accounts(0);
    for (const Case& c : cases) {
        engine::Log::clear();
        const bool login = std::string(c.call) == "login";
        std::vector<std::string> texts;
        auto collect = [&](bool, const std::string& info, auto&&...) { texts.push_back(info); };
        auto loginSub = accounts.LoginCallback.subscribe(collect);
        auto registerSub = accounts.RegisterCallback.subscribe(collect);
        const int sent = kAllowed + 2;
        burst(0, [&] {
            for (int i = 0; i < sent; ++i) {
                std::string n = std::to_string(i);
                if (login)
                    accounts.TryLoginServerRpc(id(0), "bea", "guess" + n);
                else
                    accounts.TryRegisterServerRpc(id(0), "new" + n, "pw", "New" + n);
            }
        });
        cluster().stepUntil([&] { return int(texts.size()) == sent; });
        accounts.LoginCallback.unsubscribe(loginSub);
        accounts.RegisterCallback.unsubscribe(registerSub);

        std::vector<std::string> expected = c.accepted;
        expected.insert(expected.begin(), sent - kAllowed, c.refused);  // refused at once
        std::sort(texts.begin(), texts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(texts, expected) << c.call;
        EXPECT_EQ(refusalLines(), sent - kAllowed) << c.call;
    }
    EXPECT_TRUE(login(0, "bea", "right").success) << "the answered checks freed the allowance";
    EXPECT_FALSE(db().GetUserInfo("new" + std::to_string(kAllowed)));
}

TEST_F(HashQueueTest, AFloodFromAClosedConnectionLeavesAnotherLoginAnsweredNext) {
    ASSERT_TRUE(registerAccount(1, "bea", "right", "Bea").success);
    engine::Log::clear();
    online::DBManager& attacker = cluster().accounts(0);
    const engine::net::ClientId attackerId = id(0);
    burst(0, [&] {
        for (int i = 0; i < 300; ++i)
            attacker.TryLoginServerRpc(attackerId, "bea", "guess" + std::to_string(i));
    });
    cluster().server().runFrame();
    ASSERT_GT(refusalLines(), 0) << "the flood did not reach the server's allowance";
    cluster().removeClient(0);
    ASSERT_TRUE(cluster().stepUntil([&] {
        auto ids = cluster().serverNetwork().connectedClientIds();
        return std::find(ids.begin(), ids.end(), attackerId) == ids.end();
    }));

    // Whatever of the flood was still queued when the connection closed never runs.
    std::uint64_t afterClose = hasher().jobsStarted();
    std::optional<LoginAnswer> answer;
    online::DBManager& accounts = cluster().accounts(1);
    auto sub = accounts.LoginCallback.subscribe(
        [&](bool success, const std::string& info, const online::User& user) {
            answer = {success, info, user};
        });
    std::uint64_t startedAtAnswer = 0;
    cluster().in(cluster().client(1), [&] { accounts.TryLoginServerRpc(id(1), "bea", "right"); });
    cluster().stepUntil([&] {
        startedAtAnswer = hasher().jobsStarted();
        return answer.has_value();
    });
    accounts.LoginCallback.unsubscribe(sub);

    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->success) << answer->info;
    EXPECT_EQ(startedAtAnswer - afterClose, 1u) << "this login waited behind the flood";
    cluster().stepUntil([&] { return !hasher().busy(); });
    EXPECT_EQ(hasher().jobsStarted() - afterClose, 1u)
        << "the closed connection's checks ran after all";
}

// At the real cost a check takes far longer than the frames between a call and a disconnect, so
// the connection is gone while its login is still being checked.
TEST(HashQueueAtTheRealCost, ALoginStillBeingCheckedWhenItsConnectionClosesLogsNobodyIn) {
    engine::Log::setQuiet(true);
    OnlineCluster::Options options;
    options.hashCost = online::PasswordHasher::Cost::interactive();
    OnlineCluster cluster(2, options);
    ASSERT_TRUE(cluster.ready(0) && cluster.ready(1));
    online::DBManager& server = cluster.serverAccounts();
    server.Database()->addAccount(
        online::User("amy", online::PasswordHasher::hashNow("pw", options.hashCost), "Amy"), {});

    cluster.in(cluster.client(0),
               [&] { cluster.accounts(0).TryLoginServerRpc(cluster.clientId(0), "amy", "pw"); });
    for (int i = 0; i < 3; ++i) cluster.client(0).runFrame();
    cluster.server().runFrame();
    ASSERT_TRUE(server.Service()->busy()) << "the server did not take the login up";
    cluster.removeClient(0);
    EXPECT_TRUE(cluster.stepUntil(
        [] { return engine::Log::contains("left: 1 password checks dropped"); }, 60));
    cluster.stepUntil([&] { return !server.Service()->busy(); }, kRealCheckFrames);
    EXPECT_EQ(server.Logins().size(), 0u) << "the gone connection holds the account";

    std::optional<bool> answer;
    online::DBManager& other = cluster.accounts(1);
    auto sub = other.LoginCallback.subscribe(
        [&](bool success, const std::string&, const online::User&) { answer = success; });
    cluster.in(cluster.client(1),
               [&] { other.TryLoginServerRpc(cluster.clientId(1), "amy", "pw"); });
    // A real check takes real time, however few frames that is.
    cluster.stepUntil([&] { return answer.has_value(); }, kRealCheckFrames);
    other.LoginCallback.unsubscribe(sub);
    EXPECT_EQ(answer, true) << "the owner cannot log in";
}

}  // namespace
}  // namespace onlinetest
