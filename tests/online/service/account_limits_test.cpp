// What one connection may ask of the account service, sent the way an attacker sends it: a burst
// of calls in one frame. Guesses at the administrator code, quick registrations and database
// writes each stop at their limit, per connection and per address (every test client calls from
// 127.0.0.1), and come back as server time passes.
#include <gtest/gtest.h>

#include "online/account_service.h"
#include "service_fixture.h"

namespace onlinetest {
namespace {

using online::AccountService;
using online::ChessGameType;

constexpr const char* kTooManyAttempts = "尝试次数过多，请稍后再试";
constexpr const char* kTooFrequent = "操作过于频繁，请稍后再试";
constexpr const char* kCode = "open-sesame";

class AdministratorLimitTest : public ServiceTest {
protected:
    AdministratorLimitTest() : ServiceTest(R"({"adminCode":"open-sesame"})") {}

    // Deletion calls for the nickname "Gina" with each of `codes`, all in one frame from client.
    std::vector<ResultAnswer> guess(int client, const std::vector<std::string>& codes) {
        online::DBManager& accounts = cluster().accounts(client);
        return burst<ResultAnswer>(client, accounts.DeleteCallback, codes.size(), [&] {
            for (const std::string& code : codes)
                accounts.DeleteUserServerRpc(id(client), "Gina", code);
        });
    }
};

TEST_F(AdministratorLimitTest, GuessingStopsAtTheLimitAndTheRightCodeAfterItDeletesNothing) {
    ASSERT_TRUE(registerAccount(0, "gina", "pw", "Gina").success);
    engine::Log::clear();
    std::vector<std::string> codes;
    for (int i = 0; i < 40; ++i) codes.push_back("guess-" + std::to_string(i));
    codes.push_back(kCode);

    std::vector<ResultAnswer> answers = guess(1, codes);
    ASSERT_EQ(answers.size(), codes.size()) << "every call is answered";
    // Five get past the limit (to the password check, or refused by the hash queue, which
    // holds a few jobs per connection); every other call is refused at once.
    int refused = 0;
    for (const ResultAnswer& a : answers) {
        EXPECT_FALSE(a.success) << a.info;
        refused += a.info == kTooManyAttempts;
    }
    EXPECT_EQ(refused, static_cast<int>(codes.size() - AccountService::kAdminAttempts));
    EXPECT_TRUE(db().GetUserInfo("gina")) << "the right code after the limit deleted the account";
    EXPECT_EQ(guess(0, {kCode}), (std::vector<ResultAnswer>{{false, kTooManyAttempts}}))
        << "another connection from the same address is held to the same limit";

    EXPECT_TRUE(engine::Log::contains("deletion (failed administrator attempts) from client " +
                                      std::to_string(id(1))));
    for (const std::string& line : engine::Log::lines()) {
        EXPECT_EQ(line.find("guess-"), std::string::npos) << line;
        EXPECT_EQ(line.find(kCode), std::string::npos) << line;
    }

    runFor(AccountService::kAdminAttemptSeconds);
    EXPECT_EQ(guess(1, {kCode}), (std::vector<ResultAnswer>{{true, "删除成功"}}))
        << "the limit is a rate: a minute later the code works again";
    EXPECT_FALSE(db().GetUserInfo("gina"));
}

TEST_F(AdministratorLimitTest, RightCodesAndOwnersPasswordsCountNoFailure) {
    std::vector<std::string> codes;
    for (int i = 0; i < 8; ++i) {
        std::string name = "user" + std::to_string(i);
        ASSERT_TRUE(registerAccount(0, name, "pw", "Nick" + std::to_string(i)).success);
        EXPECT_EQ(deleteAccount(1, name, i % 2 ? "pw" : kCode), (ResultAnswer{true, "删除成功"}));
    }
}

class QuickRegistrationLimitTest : public ServiceTest {
protected:
    std::vector<AutoRegisterAnswer> quick(int client, int count) {
        online::DBManager& accounts = cluster().accounts(client);
        return burst<AutoRegisterAnswer>(client, accounts.AutoRegisterCallback, count, [&] {
            for (int i = 0; i < count; ++i) accounts.AutoRegisterServerRpc(id(client));
        });
    }
};

TEST_F(QuickRegistrationLimitTest, ThreeAMinutePerConnectionAndAddress) {
    std::vector<AutoRegisterAnswer> answers = quick(0, 40);
    ASSERT_EQ(answers.size(), 40u) << "refusals are answered too";
    int made = 0;
    for (const AutoRegisterAnswer& a : answers) made += a.success;
    EXPECT_EQ(made, AccountService::kQuickRegistrations);
    EXPECT_TRUE(db().GetUserInfo("V10000003"));
    EXPECT_FALSE(db().GetUserInfo("V10000004"));
    EXPECT_FALSE(quick(1, 1).at(0).success) << "the same address from another connection";

    runFor(AccountService::kQuickRegistrationSeconds / AccountService::kQuickRegistrations);
    EXPECT_EQ(quick(1, 1).at(0).userName, "V10000004");
}

class WriteRateTest : public ServiceTest {};

TEST_F(WriteRateTest, DatabaseWritesOfOneConnectionKeepToTheirRate) {
    ASSERT_TRUE(registerAccount(0, "walt", "pw", "Walt").success);
    ASSERT_TRUE(login(0, "walt", "pw").success);
    engine::Log::clear();
    cluster().in(cluster().client(0), [&] {
        for (int i = 0; i < 500; ++i)
            cluster().accounts(0).ClearNegScoreServerRpc(id(0), ChessGameType::Go_12);
    });
    EXPECT_EQ(registerAccount(0, "wendy", "pw", "Wendy"), (ResultAnswer{false, kTooFrequent}))
        << "a write past the burst";
    int overRate = 0;
    for (const std::string& line : engine::Log::lines())
        overRate += line.find("over its rate of database writes") != std::string::npos;
    EXPECT_EQ(overRate, 1) << "one line for the whole burst";
    EXPECT_TRUE(engine::Log::contains("from client " + std::to_string(id(0)) + ": over its rate"));

    EXPECT_EQ(registerAccount(1, "xena", "pw", "Xena"), (ResultAnswer{true, "注册成功"}))
        << "another connection keeps its own rate";
    runFor(AccountService::kWriteSeconds);
    EXPECT_EQ(registerAccount(0, "wendy", "pw", "Wendy"), (ResultAnswer{true, "注册成功"}));
}

}  // namespace
}  // namespace onlinetest
