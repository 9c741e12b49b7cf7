// The account service's calls over loopback TLS, from the client's call to its callback: each
// reply reaches only the caller, carries no password, and a forged caller id changes nothing.
#include <gtest/gtest.h>

#include <regex>

#include "online/local_user.h"
#include "platform/json/json_text.h"
#include "platform/net/network.h"
#include "service_fixture.h"

namespace onlinetest {
namespace {

using online::ChessGameType;

// Runs without settings text, which the test of the switched-off administrator path depends on.
class AccountCallsTest : public ServiceTest {};

// Walks one name through its states in order: unknown, registered, refused for a wrong password,
// logged in, and refused because it is already online. Each step needs the one before it.
TEST_F(AccountCallsTest, LoginRepliesForUnknownNameWrongPasswordSuccessAndASecondLogin) {
    EXPECT_EQ(login(0, "alice", "pw").info, "用户名不存在");
    ASSERT_TRUE(registerAccount(0, "alice", "secret", "Alice").success);

    LoginAnswer wrong = login(0, "alice", "nope");
    EXPECT_FALSE(wrong.success);
    EXPECT_EQ(wrong.info, "密码错误");
    // A refused login must leave the client without a local user. The look-up runs inside client
    // 0's world because localUser() is static and takes no client.
    EXPECT_EQ(cluster().in(cluster().client(0), [] { return online::LocalUser::localUser(); }),
              nullptr);

    LoginAnswer ok = login(0, "alice", "secret");
    EXPECT_TRUE(ok.success);
    EXPECT_EQ(ok.info, "");
    EXPECT_EQ(ok.user.UserName, "alice");
    EXPECT_EQ(ok.user.Name, "Alice");
    EXPECT_EQ(ok.user.Password, "") << "the login reply carries a password";
    const online::User* local =
        cluster().in(cluster().client(0), [] { return online::LocalUser::localUser(); });
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->UserName, "alice");
    // The server's login table maps a connection's id to the user name, and it has to agree with
    // what the client was told.
    ASSERT_NE(logins().nameOf(id(0)), nullptr);
    EXPECT_EQ(*logins().nameOf(id(0)), "alice");

    // The name is refused to another connection and also to the one that already holds it, and
    // neither attempt adds an entry to the table.
    EXPECT_EQ(login(1, "alice", "secret").info, "用户在线中");
    EXPECT_EQ(login(0, "alice", "secret").info, "用户在线中");
    EXPECT_EQ(logins().size(), 1u);
}

// The log-out is shown through its effect: the same name can log in from client 1, and the table
// then lists it under that id and no longer under client 0's.
TEST_F(AccountCallsTest, LogOutFreesTheNameForTheNextLogin) {
    ASSERT_TRUE(registerAccount(0, "bob", "pw", "Bob").success);
    ASSERT_TRUE(login(0, "bob", "pw").success);
    cluster().in(cluster().client(0), [&] { cluster().accounts(0).ExitLoginServerRpc(id(0)); });
    EXPECT_TRUE(login(1, "bob", "pw").success);
    ASSERT_NE(logins().nameOf(id(1)), nullptr);
    EXPECT_EQ(logins().nameOf(id(0)), nullptr);
}

// The number is counted by the server, not per client, so client 1 gets the next one. The password
// differs from run to run, so only its form is checked, and then that it really logs in. The
// nickname starts out equal to the user name.
TEST_F(AccountCallsTest, QuickRegistrationCountsUpAndItsPasswordLogsIn) {
    AutoRegisterAnswer first = autoRegister(0);
    EXPECT_TRUE(first.success);
    EXPECT_EQ(first.userName, "V10000001");
    EXPECT_TRUE(std::regex_match(first.password, std::regex("[a-z0-9]{8}"))) << first.password;
    EXPECT_EQ(autoRegister(1).userName, "V10000002");
    EXPECT_EQ(logins().size(), 0u) << "quick registration logs nobody in";

    LoginAnswer in = login(0, first.userName, first.password);
    EXPECT_TRUE(in.success);
    EXPECT_EQ(in.user.Name, "V10000001");
}

// When both names are taken the reply speaks of the user name, which shows that it is tested
// first. User names are case-sensitive: "Carol" is free although "carol" exists.
TEST_F(AccountCallsTest, RegistrationTestsUserNameThenNickname) {
    ASSERT_EQ(registerAccount(0, "carol", "pw", "Carol"), (ResultAnswer{true, "注册成功"}));
    struct Case {
        const char* userName;
        const char* name;
        ResultAnswer expected;
    } cases[] = {
        {"carol", "Other", {false, "用户名已存在"}},
        {"carol", "Carol", {false, "用户名已存在"}},
        {"dave", "Carol", {false, "昵称已存在"}},
        {"Carol", "Dave", {true, "注册成功"}},  // a user name may be another's nickname
    };
    // The cases share one database and run in order. The refused ones must leave nothing behind,
    // and the last one creates the account that is looked up below.
    for (const Case& c : cases)
        EXPECT_EQ(registerAccount(1, c.userName, "pw", c.name), c.expected)
            << c.userName << " / " << c.name;
    EXPECT_TRUE(db().GetUserInfo("Carol"));
    EXPECT_TRUE(db().findScore(ChessGameType::Loop_Go, "Carol"))
        << "a new account has a row in every mode";
}

// Client 1 never logs in, so it is the password that proves ownership, not the connection. The
// refusals come first because the account must still exist for them.
TEST_F(AccountCallsTest, TheOwnerDeletesWithThePassword) {
    ASSERT_TRUE(registerAccount(0, "erin", "pw", "Erin").success);
    EXPECT_EQ(deleteAccount(1, "erin", "wrong"), (ResultAnswer{false, "密码错误"}));
    EXPECT_EQ(deleteAccount(1, "nobody", "pw"), (ResultAnswer{false, "用户不存在"}));
    EXPECT_EQ(deleteAccount(1, "erin", "pw"), (ResultAnswer{true, "删除成功"}));
    EXPECT_FALSE(db().GetUserInfo("erin"));
    // The score rows go together with the account; a row left behind would belong to nobody.
    EXPECT_FALSE(db().findScore(ChessGameType::Go_12, "erin"));
    EXPECT_EQ(login(0, "erin", "pw").info, "用户名不存在");
}

// With no code configured, an empty password must not count as a match for it. The nickname
// "Frank" is then simply an unknown user name, and the real user name "frank" gets the ordinary
// wrong-password answer.
TEST_F(AccountCallsTest, WithoutASettingsFileTheAdministratorPathIsOff) {
    ASSERT_TRUE(registerAccount(0, "frank", "pw", "Frank").success);
    EXPECT_EQ(deleteAccount(1, "Frank", ""), (ResultAnswer{false, "用户不存在"}));
    EXPECT_EQ(deleteAccount(1, "frank", ""), (ResultAnswer{false, "密码错误"}));
    EXPECT_TRUE(db().GetUserInfo("frank"));
}

// Hands the fixture a settings text with an administrator code, which is the only difference from
// the tests above.
class AdministratorTest : public ServiceTest {
protected:
    AdministratorTest() : ServiceTest(R"({"adminCode":"open-sesame","testUsers":false})") {}
};

// With the code, the account is named by its nickname, "Gina", not by its user name. Repeating the
// call finds no such user, which shows that the first one removed the account.
TEST_F(AdministratorTest, TheCodeFromTheSettingsFileDeletesByNickname) {
    ASSERT_TRUE(registerAccount(0, "gina", "pw", "Gina").success);
    EXPECT_EQ(deleteAccount(1, "Gina", "open-sesame"), (ResultAnswer{true, "删除成功"}));
    EXPECT_FALSE(db().GetUserInfo("gina"));
    EXPECT_EQ(deleteAccount(1, "Gina", "open-sesame"), (ResultAnswer{false, "用户不存在"}));
    // Checked last, so that the log covers both the successful and the failed attempt.
    EXPECT_FALSE(engine::Log::contains("open-sesame")) << "the administrator code was logged";
}

// Five accounts with scores 90, 40, 40, 40 and 5: the three equal ones make the later sort keys
// decide.
class RankListTest : public ServiceTest {
protected:
    void SetUp() override {
        // The base set-up comes first because registering accounts needs its running server and
        // clients.
        ServiceTest::SetUp();
        // Equal scores are ordered by win rate, then by total games.
        for (const char* name : {"low", "tie_few", "tie_many", "top", "tie_better"})
            ASSERT_TRUE(registerAccount(0, name, "pw", std::string("N_") + name).success);
        setScore(ChessGameType::Loop_Go, "low", 5);
        setScore(ChessGameType::Loop_Go, "top", 90);
        setScore(ChessGameType::Loop_Go, "tie_few", 40, 1);
        setScore(ChessGameType::Loop_Go, "tie_many", 40, 2);
        setScore(ChessGameType::Loop_Go, "tie_better", 40, 2);
        auto better = *db().findScore(ChessGameType::Loop_Go, "tie_better");
        better.lose = 0;
        // The loss count is changed on a copy, so the row has to be written back. Two wins and two
        // losses give a win rate of 0.5, and CalculateLevel() runs before the write so that the
        // stored figures match the new count.
        auto many = *db().findScore(ChessGameType::Loop_Go, "tie_many");
        many.lose = 2;
        many.CalculateLevel();
        ASSERT_TRUE(db().request("set-up", [&] { db().rewrite(ChessGameType::Loop_Go, many); }));
        // The caller is the lowest-ranked player, so its own row can't be mistaken for the first
        // of the list. Client 1 stays logged out, which a later test needs.
        ASSERT_TRUE(login(0, "low", "pw").success);
    }
};

// At 40 points, tie_many has played four games, more than the other two, and still comes after
// them: the win rate is compared before the total.
TEST_F(RankListTest, RowsComeByScoreWinRateAndTotalWithTheCallersOwnRow) {
    auto answer = rank(0, ChessGameType::Loop_Go);
    ASSERT_TRUE(answer);
    std::vector<std::string> order;
    for (const auto& row : answer->rows) order.push_back(row.userName);
    // tie_better and tie_few: win rate 1 with 2 and 1 games; tie_many: win rate 0.5.
    EXPECT_EQ(order, (std::vector<std::string>{"top", "tie_better", "tie_few", "tie_many", "low"}));
    EXPECT_EQ(answer->mine.userName, "low");
    EXPECT_EQ(answer->mine.name, "N_low");
    EXPECT_EQ(answer->mine.score, 5);
}

// Fixes the text that is sent, including the order of the keys and the win rate written as 0.0, so
// renaming or reordering a field fails here even if both ends still agree.
TEST_F(RankListTest, TheRowsTravelAsJsonObjectsWithTheRecordsKeys) {
    std::optional<std::pair<std::string, std::string>> raw;
    // Takes the two strings as they arrive, before anything has parsed them, and is registered
    // before the request goes out.
    cluster().clientNetwork(0).onClientRpc<std::string, std::string>(
        "Rank100ClientRpc",
        [&](std::string scoresJ, std::string myScore) { raw.emplace(scoresJ, myScore); });
    cluster().in(cluster().client(0), [&] {
        cluster().accounts(0).Rank100RequestServerRpc(id(0), ChessGameType::Loop_Go);
    });
    ASSERT_TRUE(cluster().stepUntil([&] { return raw.has_value(); }));
    EXPECT_EQ(
        raw->second,
        R"({"userName":"low","name":"N_low","level":0,"score":5,"winRate":0.0,"win":0,"lose":0,"draw":0,)"
        R"("total":0,"singlePlayerModeMinutes":0})");
    auto rows = engine::json::parse(raw->first);
    ASSERT_TRUE(rows && rows->is_array());
    ASSERT_EQ(rows->size(), 5u);
    EXPECT_EQ((*rows)[0]["userName"], "top");
}

// The two refusals are kept apart: client 1 asks for a valid mode without a login, while client 0
// is logged in and asks for a mode that has no table.
TEST_F(RankListTest, NoReplyWithoutALoginOrForAModeWithoutATable) {
    EXPECT_FALSE(rank(1, ChessGameType::Loop_Go, 120)) << "client 1 is not logged in";
    EXPECT_FALSE(rank(0, ChessGameType::None, 120));
}

// The pair of modes shows both sides of the rule: -5 is raised to 0, while 10 stays, so clearing
// never costs a player points.
TEST_F(AccountCallsTest, ClearingANegativeScoreSetsItToZero) {
    ASSERT_TRUE(registerAccount(0, "hal", "pw", "Hal").success);
    setScore(ChessGameType::Go_3D, "hal", -5);
    setScore(ChessGameType::Go_12, "hal", 10);
    ASSERT_TRUE(login(0, "hal", "pw").success);
    cluster().in(cluster().client(0), [&] {
        cluster().accounts(0).ClearNegScoreServerRpc(id(0), ChessGameType::Go_3D);
        cluster().accounts(0).ClearNegScoreServerRpc(id(0), ChessGameType::Go_12);
    });
    // These calls bring no answer to wait for, so settle() makes a login on the same connection
    // and waits for that reply instead.
    settle(0);
    EXPECT_EQ(score(ChessGameType::Go_3D, "hal"), 0);
    EXPECT_EQ(score(ChessGameType::Go_12, "hal"), 10);
}

// Both players are logged in, so the report about jack is turned down because ivy's connection
// sent it, not because jack is offline.
TEST_F(AccountCallsTest, ScoreAndPlayTimeReportsReachTheCallersOwnRowOnly) {
    ASSERT_TRUE(registerAccount(0, "ivy", "pw", "Ivy").success);
    ASSERT_TRUE(registerAccount(0, "jack", "pw", "Jack").success);
    ASSERT_TRUE(login(0, "ivy", "pw").success);
    ASSERT_TRUE(login(1, "jack", "pw").success);
    // A running single-player game and 300 s of server time come before the reports, so the five
    // minutes claimed match time that was actually played.
    playAlone(0, ChessGameType::Loop_Go);
    runFor(300);  // the game's first play-time report comes after five minutes
    int type = static_cast<int>(ChessGameType::Loop_Go);
    cluster().in(cluster().client(0), [&] {
        // After the mode come the score change and the wins, losses and draws: ivy goes from 0 to
        // 2 with one win, and the second call would take two points from jack.
        cluster().accounts(0).ScoreChangeServerRpc("ivy", type, 2, 1, 0, 0);
        cluster().accounts(0).ScoreChangeServerRpc("jack", type, -2, 0, 1, 0);
        cluster().accounts(0).SingleModeTimerServerRpc(id(0), type, 5);
    });
    settle(0);
    EXPECT_EQ(score(ChessGameType::Loop_Go, "ivy"), 2);
    EXPECT_EQ(score(ChessGameType::Loop_Go, "jack"), 0) << "a report for another player's name";
    EXPECT_EQ(db().findScore(ChessGameType::Loop_Go, "ivy")->singlePlayerModeMinutes, 5);
}

// Client 1 names client 0's id in every call that names one: nothing changes, nothing answers.
TEST_F(AccountCallsTest, ACallWithAForgedCallerIdChangesNothing) {
    // The account is prepared so that a call that got through would leave a trace: the score is
    // negative and could be cleared, and the login could be ended.
    ASSERT_TRUE(registerAccount(0, "kim", "pw", "Kim").success);
    setScore(ChessGameType::Loop_Go, "kim", -5);
    ASSERT_TRUE(login(0, "kim", "pw").success);
    // One counter serves all five callbacks, since it makes no difference which kind of reply
    // arrives.
    int replies = 0;
    online::DBManager& forger = cluster().accounts(1);
    forger.LoginCallback.subscribe(
        [&](bool, const std::string&, const online::User&) { ++replies; });
    forger.RegisterCallback.subscribe([&](bool, const std::string&) { ++replies; });
    forger.DeleteCallback.subscribe([&](bool, const std::string&) { ++replies; });
    forger.AutoRegisterCallback.subscribe(
        [&](bool, const std::string&, const std::string&) { ++replies; });
    forger.Rank100Callback.subscribe([&](const auto&, const auto&) { ++replies; });
    std::uint64_t victim = id(0);
    int type = static_cast<int>(ChessGameType::Loop_Go);
    // The password is the right one, so nothing but the id speaks against these calls. The log-out
    // goes last, so that the calls before it meet a player who is still logged in.
    cluster().in(cluster().client(1), [&] {
        forger.TryLoginServerRpc(victim, "kim", "pw");
        forger.TryRegisterServerRpc(victim, "mallory", "pw", "Mallory");
        forger.AutoRegisterServerRpc(victim);
        forger.DeleteUserServerRpc(victim, "kim", "pw");
        forger.ClearNegScoreServerRpc(victim, ChessGameType::Loop_Go);
        forger.SingleModeTimerServerRpc(victim, type, 5);
        forger.Rank100RequestServerRpc(victim, ChessGameType::Loop_Go);
        forger.ExitLoginServerRpc(victim);
    });
    // The settling login is made by client 1 itself, under its own id, and adds the one expected
    // reply.
    settle(1);
    EXPECT_EQ(replies, 1) << "only the settling login was answered";
    EXPECT_TRUE(db().GetUserInfo("kim"));
    EXPECT_FALSE(db().GetUserInfo("mallory"));
    EXPECT_FALSE(db().GetUserInfo("V10000001"));
    EXPECT_EQ(score(ChessGameType::Loop_Go, "kim"), -5);
    EXPECT_EQ(db().findScore(ChessGameType::Loop_Go, "kim")->singlePlayerModeMinutes, 0);
    // The victim is still logged in under its own id, and the login attempt has not tied any name
    // to client 1.
    ASSERT_NE(logins().nameOf(victim), nullptr);
    EXPECT_EQ(logins().nameOf(id(1)), nullptr);
}

// The call is sent by name straight through the network, since what matters is how the server
// treats it when it comes from a client. Had it been carried out, the account would be found under
// this name.
TEST_F(AccountCallsTest, ATestAccountAskedForByAClientIsNotMade) {
    cluster().clientNetwork(0).callServerRpc("AddTestUserServerRpc", std::string("score475"), 475,
                                             475);
    settle(0);
    EXPECT_FALSE(db().GetUserInfo("score475"));
}

// The call takes an id, a user name, a password and a nickname. The first attempt stops after two
// arguments; the second has the right number but the wrong types, starting with a string where the
// id belongs.
TEST_F(AccountCallsTest, AMalformedCallChangesNothingAndTheConnectionStays) {
    cluster().clientNetwork(0).callServerRpc("TryRegisterServerRpc", id(0), std::string("zed"));
    cluster().clientNetwork(0).callServerRpc("TryRegisterServerRpc", std::string("zed"), 1, 2, 3);
    // The settling login travels over the same connection, so its answer also shows that the
    // server still serves this client after both calls.
    settle(0);
    EXPECT_FALSE(db().GetUserInfo("zed"));
    EXPECT_TRUE(cluster().connected(0));
}

}  // namespace
}  // namespace onlinetest
