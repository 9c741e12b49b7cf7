// The account tools run as an administrator runs them, on a temporary data folder whose
// database the test fills and reads back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "online/account_database.h"
#include "online/password_hasher.h"
#include "platform/core/log.h"
#include "program_run.h"

namespace {

using online::AccountDatabase;
using online::ChessGameType;

// Gives each test a data folder of its own. run, db and settings all work on that folder, so a
// test can write settings, start the tool and then look at what it stored.
class AccountTools : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        // The process id and test name keep tests running at the same time apart. The folder is
        // emptied first in case an earlier run with the same id left one behind.
        folder_ = std::filesystem::temp_directory_path() /
                  ("oddboards_tools_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    apptest::ProgramResult run(const std::string& tool) {
        return apptest::runProgram("accounts " + tool + " --data " + folder_.string());
    }
    // The database of the folder, opened afresh so it shows what the tool wrote.
    std::unique_ptr<AccountDatabase> db() {
        return AccountDatabase::MakeSureServerUserTableExist(folder_);
    }
    void settings(const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a tool starts. A second call replaces the first text.
        std::ofstream(folder_ / "server-settings.json") << text;
    }

    std::filesystem::path folder_;
};

// Either name can condemn an account: the third has only its user name too long, the fourth only
// its display name. Six Chinese characters pass and seven do not, which fits two units each, 12
// against 14.
TEST_F(AccountTools, ClearLongNamesDeletesEveryAccountWithANameOverTwelveUnits) {
    struct Account {
        std::string userName, name;
        bool kept;
    } accounts[] = {
        {"abcdefghijkl", "twelve", true},
        {"six", "六个汉字昵称", true},
        {"abcdefghijklm", "thirteen", false},
        {"seven", "七个汉字的昵称", false},
        {std::string(524000, 'u'), std::string(524000, 'n'), false},
    };
    {
        // The inner scope closes this handle before the tool opens the same database.
        auto d = db();
        ASSERT_TRUE(d);
        for (const Account& a : accounts)
            ASSERT_TRUE(d->request("seed", [&] { d->addAccount({a.userName, "", a.name}, {}); }));
    }
    apptest::ProgramResult r = run("clear-long-names");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("deleted 3 account(s)"), std::string::npos) << r.output;

    auto d = db();
    for (const Account& a : accounts) {
        EXPECT_EQ(d->GetUserInfo(a.userName).has_value(), a.kept) << a.name.substr(0, 20);
        // The score row must share the account's fate: gone with a deleted one, still there for a
        // kept one.
        EXPECT_EQ(d->findScore(ChessGameType::Go_12, a.userName).has_value(), a.kept);
    }
    // A second run finds nothing left to delete, so the tool can be repeated without touching the
    // accounts it kept.
    EXPECT_NE(run("clear-long-names").output.find("deleted 0 account(s)"), std::string::npos);
}

// The account list is read once after both refused runs, so neither may leave even a single
// account behind.
TEST_F(AccountTools, RandomTestUsersNeedTheTestPassword) {
    apptest::ProgramResult none = run("add-random-test-users");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.output.find("no test password"), std::string::npos) << none.output;
    settings(R"({"testUserPassword":""})");
    EXPECT_EQ(run("add-random-test-users").status, 1);
    EXPECT_TRUE(db()->allAccounts().empty());
}

TEST_F(AccountTools, RandomTestUsersAreAHundredWithTheTestPasswordAndAScoreInEveryMode) {
    settings(R"({"testUserPassword":"tester-pw"})");
    apptest::ProgramResult r = run("add-random-test-users");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("made 100 random test account(s)"), std::string::npos) << r.output;

    auto d = db();
    std::vector<online::User> made = d->allAccounts();
    // Names are drawn at random, so this also shows that a repeated draw does not leave fewer than
    // a hundred. It stops the test on failure, as front() below needs an account.
    ASSERT_EQ(made.size(), 100u);
    for (const online::User& user : made) {
        // Must stop the test on a mismatch, since stoi below throws on a name without a number.
        ASSERT_TRUE(std::regex_match(user.UserName, std::regex("test-?[0-9]{1,4}")))
            << user.UserName;
        // Dropping the four letters of "test" leaves the signed number: "test-42" gives -42.
        int n = std::stoi(user.UserName.substr(4));
        EXPECT_TRUE(n >= -9999 && n <= 9998) << n;
        EXPECT_EQ(user.Name, user.UserName);
        EXPECT_FALSE(user.AI);
        // Modes are numbered from 1, so the count itself is the last valid one.
        for (int mode = 1; mode <= online::kChessGameTypeCount; ++mode) {
            auto row = d->findScore(ChessGameType(mode), user.UserName);
            ASSERT_TRUE(row) << user.UserName << " has no row in mode " << mode;
            EXPECT_TRUE(row->score >= 0 && row->score <= 1999) << row->score;
        }
    }
    // The stored value must be a hash that the plain password still matches; the last check makes
    // sure the tool does not print that password.
    const std::string& stored = made.front().Password;
    EXPECT_TRUE(online::PasswordHasher::isHashed(stored));
    EXPECT_TRUE(online::PasswordHasher::verifyNow(stored, "tester-pw", {}).match);
    EXPECT_EQ(r.output.find("tester-pw"), std::string::npos) << "the password was shown";
}

}  // namespace
