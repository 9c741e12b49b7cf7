/*
 * Runs the account service against a real database: login, registration, deletion, scores, rank
 * lists and the test accounts. Hashing requests go through the fixture's helpers, which start a
 * request, poll the service until its hash work is done and hand back the reply, while score and
 * rank requests answer straight from the call. The tests then compare the reply with the state the
 * service shares with them: database rows, the login table and the log. Suites that need other
 * settings pass them through the fixture's constructor, because the service takes them when SetUp
 * builds it.
 */
#include "online/account_service.h"

#include <gtest/gtest.h>

#include <functional>

#include "accounts_fixture.h"
#include "platform/json/json_text.h"

namespace online::testing {
namespace {

using Login = AccountsTest;

// An unknown name and a wrong password get different texts, and neither may leave an entry in the
// login table. The success reply carries the user name and nickname but an empty password field.
TEST_F(Login, RepliesForUnknownNameWrongPasswordAndSuccess) {
    ASSERT_TRUE(registerUser(1, "amy", "secret-pw", "Amy")->success);

    auto unknown = login(1, "nobody", "secret-pw");
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->success);
    EXPECT_EQ(unknown->info, "用户名不存在");

    auto wrong = login(1, "amy", "guess");
    ASSERT_TRUE(wrong);
    EXPECT_FALSE(wrong->success);
    EXPECT_EQ(wrong->info, "密码错误");
    EXPECT_EQ(logins_.size(), 0u);

    auto ok = login(1, "amy", "secret-pw");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->success);
    EXPECT_EQ(ok->info, "");
    EXPECT_EQ(ok->username, "amy");
    EXPECT_EQ(ok->name, "Amy");
    EXPECT_EQ(ok->password, "");
    ASSERT_TRUE(logins_.nameOf(1));
    EXPECT_EQ(*logins_.nameOf(1), "amy");

    // The password went through one registration and two login attempts by now, so this covers the
    // log lines of each. The stored value must already be the hash, since registration writes it.
    EXPECT_FALSE(engine::Log::contains("secret-pw"));
    EXPECT_TRUE(db_->GetUserInfo("amy")->Password.starts_with("$argon2id$"));
}

// A user can be online once and a connection can hold one login. Both rules refuse even a correct
// password, and each has its own reply text.
TEST_F(Login, SecondLoginIsRefused) {
    ASSERT_TRUE(registerUser(1, "amy", "pw", "Amy")->success);
    ASSERT_TRUE(registerUser(1, "bob", "pw2", "Bob")->success);
    ASSERT_TRUE(login(1, "amy", "pw")->success);

    EXPECT_EQ(login(2, "amy", "pw")->info, "用户在线中");  // from another connection
    EXPECT_EQ(login(1, "amy", "pw")->info, "用户在线中");  // from the same one

    auto other = login(1, "bob", "pw2");  // the connection already holds a login
    EXPECT_FALSE(other->success);
    EXPECT_EQ(other->info, "已有账号登录，请先退出登录");
    EXPECT_EQ(*logins_.nameOf(1), "amy");

    // Leaving frees the account, so the attempt that client 2 lost above now succeeds.
    service_->ExitLogin(1, 1);
    EXPECT_TRUE(login(2, "amy", "pw")->success);
}

// Both requests start before drain polls, so the first login is not yet complete when the second
// request comes in. The second must still be refused once its password has been checked; a test
// for "already online" made only on arrival would let both in.
TEST_F(Login, TwoLoginsInFlightLogInOnce) {
    ASSERT_TRUE(registerUser(1, "amy", "pw", "Amy")->success);
    std::vector<LoginReply> replies;
    auto keep = [&](const LoginReply& r) { replies.push_back(r); };
    service_->TryLogin(1, 1, "amy", "pw", keep);
    service_->TryLogin(2, 2, "amy", "pw", keep);
    drain(*service_);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_TRUE(replies[0].success);
    EXPECT_EQ(replies[1].info, "用户在线中");
    EXPECT_EQ(logins_.size(), 1u);
}

TEST_F(Login, ClearTextPasswordFromBeforeHashingIsHashedAtFirstLogin) {
    addRaw("old", "plain123", "Old");
    // A failed attempt must not touch the stored text: hashing the guess here would lock the owner
    // out or let the guesser in.
    EXPECT_EQ(login(1, "old", "plain124")->info, "密码错误");
    EXPECT_EQ(db_->GetUserInfo("old")->Password, "plain123");

    EXPECT_TRUE(login(1, "old", "plain123")->success);
    // Kept to compare after the next login. The upgrade rewrites the user row in place, so the
    // account still has its 13 rows: one user row and one score row for each of the 12 game types.
    std::string stored = db_->GetUserInfo("old")->Password;
    EXPECT_TRUE(stored.starts_with("$argon2id$"));
    EXPECT_EQ(accountRows("old"), 13);

    service_->ExitLogin(1, 1);
    EXPECT_TRUE(login(1, "old", "plain123")->success);
    // An unchanged string shows that a password already hashed is not hashed again; a new hash
    // would bring a new salt and so another string.
    EXPECT_EQ(db_->GetUserInfo("old")->Password, stored);
}

// Stored text without a hash is compared as clear text, as the test above shows, so an empty one
// would equal an empty password. The service has to refuse that pair explicitly.
TEST_F(Login, EmptyStoredPasswordNeverMatches) {
    addRaw("blank", "", "Blank");
    EXPECT_EQ(login(1, "blank", "")->info, "密码错误");
}

using Registration = AccountsTest;

// User names and nicknames are each unique, but among themselves only. A refused registration must
// leave no user row behind, which the lookup of "zed" checks.
TEST_F(Registration, NameAndNicknameTests) {
    EXPECT_EQ(registerUser(1, "amy", "pw", "Amy")->info, "注册成功");
    EXPECT_EQ(accountRows("amy"), 13);
    EXPECT_EQ(db_->findScore(ChessGameType::Go_12, "amy")->name, "Amy");
    EXPECT_EQ(logins_.size(), 0u);  // registering does not log in

    auto takenName = registerUser(1, "amy", "pw", "Other");
    EXPECT_FALSE(takenName->success);
    EXPECT_EQ(takenName->info, "用户名已存在");

    auto takenNick = registerUser(1, "zed", "pw", "Amy");
    EXPECT_FALSE(takenNick->success);
    EXPECT_EQ(takenNick->info, "昵称已存在");
    EXPECT_FALSE(db_->GetUserInfo("zed"));

    // A user name may equal another account's nickname.
    EXPECT_TRUE(registerUser(1, "Amy", "pw", "Second")->success);
}

// Generated names count up from V10000001, and the name doubles as the nickname. It must therefore
// be free in both roles: with V10000003 taken as a nickname, the third quick registration gets
// V10000004.
TEST_F(Registration, QuickRegistrationNamesAndPasswords) {
    auto first = quickRegister(1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->success);
    EXPECT_EQ(first->u, "V10000001");
    ASSERT_EQ(first->p.size(), 8u);
    // The reply is the one place where the user sees the generated password, so it comes back in
    // clear text, limited to lower-case letters and digits, while the database holds something
    // else.
    for (char c : first->p) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << c;
    EXPECT_EQ(db_->GetUserInfo("V10000001")->Name, "V10000001");
    EXPECT_EQ(accountRows("V10000001"), 13);
    EXPECT_NE(db_->GetUserInfo("V10000001")->Password, first->p);

    EXPECT_EQ(quickRegister(1)->u, "V10000002");
    ASSERT_TRUE(registerUser(1, "someone", "pw", "V10000003")->success);
    EXPECT_EQ(quickRegister(1)->u, "V10000004");  // a name taken as a nickname is skipped

    // Logging in with the replied password proves that the stored hash belongs to it.
    EXPECT_TRUE(login(1, "V10000001", first->p)->success);
}

// Here the very first candidate is taken, with no generated account in the table yet, so the
// skipping must also work at the start of the series.
TEST_F(Registration, QuickRegistrationSkipsAFirstNameTakenAsNickname) {
    ASSERT_TRUE(registerUser(1, "someone", "pw", "V10000001")->success);
    EXPECT_EQ(quickRegister(1)->u, "V10000002");
}

// Covers the typed password as well as the generated one, which no caller supplied and which could
// slip into a log line of its own.
TEST_F(Registration, PasswordsNeverReachTheLog) {
    auto quick = quickRegister(1);
    ASSERT_TRUE(registerUser(1, "amy", "hunter2-secret", "Amy")->success);
    ASSERT_TRUE(login(1, "amy", "hunter2-secret")->success);
    EXPECT_FALSE(engine::Log::contains("hunter2-secret"));
    EXPECT_FALSE(engine::Log::contains(quick->p));
}

// The fixture with the administrator path switched on, so a deletion may be approved by the
// owner's password or by the code.
class Deletion : public AccountsTest {
protected:
    // Static because its result is an argument for the base class constructor, which runs before
    // the object's own members exist.
    static AccountSettings withAdminCode() {
        AccountSettings s = fastSettings();
        s.adminCode = "open-sesame";
        return s;
    }
    Deletion() : AccountsTest(withAdminCode()) {}
};

// Deletion needs no login: client 6 never logs in and still succeeds with the owner's password.
// The login held by client 5 must go with the rows, or the table would name an account that no
// longer exists.
TEST_F(Deletion, OwnerPasswordDeletesEveryRowAndLogin) {
    ASSERT_TRUE(registerUser(1, "amy", "pw", "Amy")->success);
    ASSERT_TRUE(login(5, "amy", "pw")->success);

    EXPECT_EQ(deleteUser(6, "amy", "wrong")->info, "密码错误");
    EXPECT_EQ(accountRows("amy"), 13);
    EXPECT_EQ(deleteUser(6, "nobody", "pw")->info, "用户不存在");

    auto done = deleteUser(6, "amy", "pw");
    EXPECT_TRUE(done->success);
    EXPECT_EQ(done->info, "删除成功");
    EXPECT_EQ(accountRows("amy"), 0);
    EXPECT_EQ(logins_.nameOf(5), nullptr);
}

// "Amy" is the nickname and "amy" the user name, so success shows that the code finds accounts by
// nickname. The repeated request finds nothing left to delete.
TEST_F(Deletion, AdministratorCodeDeletesByNickname) {
    ASSERT_TRUE(registerUser(1, "amy", "pw", "Amy")->success);
    auto done = deleteUser(2, "Amy", "open-sesame");
    EXPECT_TRUE(done->success);
    EXPECT_EQ(done->info, "删除成功");
    EXPECT_EQ(accountRows("amy"), 0);
    EXPECT_EQ(deleteUser(2, "Amy", "open-sesame")->info, "用户不存在");
    EXPECT_FALSE(engine::Log::contains("open-sesame"));
}

// A deletion does the same hashing whether the account exists or not, so its answer time tells
// a guesser nothing: the code's hash and an owner's (or a stand-in) with the administrator path
// on, the owner's (or a stand-in) with it off.
TEST_F(Deletion, CostsTheSameHashingWhetherTheAccountExistsOrNot) {
    ASSERT_TRUE(registerUser(1, "amy", "pw", "Amy")->success);
    EXPECT_EQ(hashJobsOfFailedDeletion("amy"), 2u);
    EXPECT_EQ(hashJobsOfFailedDeletion("nobody"), 2u);
}

// Uses the plain fixture, where no administrator code is set. The code's hash drops out and one
// job remains, for a missing account too, so the count still does not give away whether the name
// exists.
TEST_F(AccountsTest, WithoutTheCodeADeletionCostsOneHashEitherWay) {
    ASSERT_TRUE(registerUser(1, "amy", "pw", "Amy")->success);
    EXPECT_EQ(hashJobsOfFailedDeletion("amy"), 1u);
    EXPECT_EQ(hashJobsOfFailedDeletion("nobody"), 1u);
}

// With the administrator path off, the nickname "Amy" is not looked up and counts as an unknown
// user, while the user name "amy" gets as far as the password check and fails there.
TEST_F(AccountsTest, EmptyAdministratorCodeLeavesOnlyTheOwnerPath) {
    ASSERT_TRUE(registerUser(1, "amy", "pw", "Amy")->success);
    EXPECT_EQ(deleteUser(2, "Amy", "")->info, "用户不存在");
    EXPECT_EQ(deleteUser(2, "amy", "")->info, "密码错误");
    EXPECT_EQ(accountRows("amy"), 13);
}

// Scores, play time, rank lists and negative scores, for an account "amy" logged in on client 1.
class Scores : public AccountsTest {
protected:
    // The base SetUp has to come first, since it creates the database and the service used below.
    // Logins are entered straight into the table, which spares these tests the password hashing.
    void SetUp() override {
        AccountsTest::SetUp();
        addRaw("amy", "", "Amy");
        addRaw("bob", "", "Bob");
        addRaw("cpu", "", "cpu");
        logins_.add(1, "amy");
        logins_.add(2, "bob");
        // Client 1 plays amy's seat and the computer seat "cpu" of one room; the room service's
        // own rule is tested over the network.
        AccountService::Links links;
        links.takeResultReport = [](ClientId caller, const std::string& name, ChessGameType) {
            return caller == 1 && (name == "amy" || name == "cpu");
        };
        links.takePlayTimeReport = [](ClientId caller, ChessGameType, int) { return caller == 1; };
        service_->setLinks(std::move(links));
    }
    // Returns a copy, so a row read before a call can be compared with one read after it. The
    // account must exist, because the lookup is dereferenced unchecked.
    UserGameScore row(const std::string& name, ChessGameType type = ChessGameType::Loop_Go) {
        return *db_->findScore(type, name);
    }
};

// A result applies when exactly one of win, lose and draw is 1, the others are 0, the mode is a
// real game type and the link accepts the seat. Changes of 3 and -3 are refused, while those from
// -2 to 1 in the table pass.
TEST_F(Scores, OnlyGameResultsForOwnOrComputerSeatsApply) {
    constexpr int go = int(ChessGameType::Loop_Go);
    struct Case {
        const char* name;
        // The mode is a plain int so that the table can hold 0 and 13, the values on either side
        // of the valid range 1 to 12.
        int mode, change, win, lose, draw;
        bool applied;
    };
    const Case cases[] = {
        {"amy", go, 1, 1, 0, 0, true},  {"amy", go, -2, 0, 1, 0, true},
        {"amy", go, 0, 0, 0, 1, true},  {"cpu", go, -1, 0, 1, 0, true},
        {"bob", go, 1, 1, 0, 0, false},  // another human's account
        {"amy", go, 3, 1, 0, 0, false}, {"amy", go, -3, 0, 1, 0, false},
        {"amy", go, 1, 1, 1, 0, false}, {"amy", go, 1, 0, 0, 0, false},
        {"amy", go, 1, 2, 0, 0, false}, {"amy", go, 0, 0, 0, -1, false},
        {"amy", 0, 1, 1, 0, 0, false},  {"amy", 13, 1, 1, 0, 0, false},
    };
    for (const auto& c : cases) {
        // Applied cases add up on the same row, so each one is judged by its difference and not by
        // a fixed score. The row read is the Loop_Go one even for the two bad modes, which shows
        // that they do not spill into it.
        auto before = row(c.name);
        bool applied = service_->ScoreChange(1, c.name, c.mode, c.change, c.win, c.lose, c.draw);
        EXPECT_EQ(applied, c.applied) << c.name << " " << c.change << c.win << c.lose << c.draw;
        auto after = row(c.name);
        EXPECT_EQ(after.score - before.score, c.applied ? c.change : 0);
        EXPECT_EQ(after.total - before.total, c.applied ? 1 : 0);
    }
}

// Reported minutes are added to the stored ones. Once the sum is past the level's threshold, the
// score rises by one and the threshold is taken off: 60 + 5 = 65 is past 60, so 5 minutes stay and
// 250 becomes 251. Reaching the threshold exactly, as 55 + 5 does, earns nothing yet.
TEST_F(Scores, PlayTimeEarnsABonusPointPastTheLevelsThreshold) {
    struct Case {
        int score, stored, report, minutes, newScore;
    };
    const Case cases[] = {
        {250, 55, 5, 60, 250},                       // level 10: 60 is not past 60
        {250, 60, 5, 5, 251},                        // level 10: 65 is
        {276, 120, 1, 1, 277},                       // level 11: threshold 120
        {675, 239, 5, 4, 676},                       // level 19: threshold 240
        {925, 475, 5, 480, 925},                     // level 22: threshold 480
        {925, 478, 5, 3, 926},   {0, 0, 200, 0, 0},  // not a report the game makes: ignored
        {0, 0, 0, 0, 0},         {0, 10, -5, 10, 0},
    };
    for (const auto& c : cases) {
        // Writes the whole row anew, so no minutes or points carry over from the case before.
        setScore(ChessGameType::Loop_Go, "amy", c.score, 0, 0, 0, c.stored);
        service_->SingleModeTimer(1, 1, int(ChessGameType::Loop_Go), c.report);
        EXPECT_EQ(row("amy").singlePlayerModeMinutes, c.minutes) << c.score << "+" << c.report;
        EXPECT_EQ(row("amy").score, c.newScore) << c.score << "+" << c.report;
    }
    EXPECT_TRUE(engine::Log::contains("SingleModeScore+amy"));
    EXPECT_FALSE(service_->SingleModeTimer(3, 3, int(ChessGameType::Loop_Go), 5));  // no login
    EXPECT_FALSE(service_->SingleModeTimer(1, 1, 0, 5));
}

// Sorted by score, then win rate, then number of games. "dan" leads on 20 points without a game
// played; the other three tie on 10, "amy" falls behind at 0.5, and "cpu" beats "bob" at 0.75 with
// 8 games against 4.
TEST_F(Scores, RankListOrderAndKeys) {
    addRaw("dan", "", "Dan");
    setScore(ChessGameType::Loop_Go, "amy", 10, 2, 2);  // win rate 0.5, 4 games
    setScore(ChessGameType::Loop_Go, "bob", 10, 3, 1);  // win rate 0.75, 4 games
    setScore(ChessGameType::Loop_Go, "cpu", 10, 6, 2);  // win rate 0.75, 8 games
    setScore(ChessGameType::Loop_Go, "dan", 20);

    auto reply = service_->Rank100Request(1, 1, ChessGameType::Loop_Go);
    ASSERT_TRUE(reply);
    auto list = engine::json::parse(reply->scoresJ);
    ASSERT_TRUE(list && list->is_array());
    std::vector<std::string> order;
    for (const auto& r : *list) order.push_back(r["userName"]);
    EXPECT_EQ(order, (std::vector<std::string>{"dan", "cpu", "bob", "amy"}));

    // The expected order is not alphabetical, so the parser must keep the keys as they stand in
    // the text for this check to mean anything.
    std::vector<std::string> keys;
    for (const auto& [key, value] : (*list)[0].items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"userName", "name", "level", "score", "winRate", "win",
                                        "lose", "draw", "total", "singlePlayerModeMinutes"}));
    // Compared as exact text, so key order and number format count too. The total of 4 and the
    // rate of 0.5 were not set by the test; they follow from 2 wins and 2 losses.
    EXPECT_EQ(reply->myScore,
              R"({"userName":"amy","name":"Amy","level":0,"score":10,"winRate":0.5,"win":2,)"
              R"("lose":2,"draw":0,"total":4,"singlePlayerModeMinutes":0})");

    EXPECT_FALSE(service_->Rank100Request(3, 3, ChessGameType::Loop_Go));  // no login
    EXPECT_FALSE(service_->Rank100Request(1, 1, ChessGameType::None));
}

// Nobody has played Go_12, yet the three accounts from SetUp are listed, because an account gets a
// row for each game type when it is made.
TEST_F(Scores, RankListHoldsEveryRowOfASmallTable) {
    auto reply = service_->Rank100Request(1, 1, ChessGameType::Go_12);
    ASSERT_TRUE(reply);
    EXPECT_EQ(engine::json::parse(reply->scoresJ)->size(), 3u);
}

// Only the score and its level return to zero; the three losses stay on record. For a score that
// is not negative the request still reports success but changes nothing.
TEST_F(Scores, ClearingANegativeScore) {
    setScore(ChessGameType::Loop_Go, "amy", -5, 0, 3);
    EXPECT_TRUE(service_->ClearNegScore(1, 1, ChessGameType::Loop_Go));
    EXPECT_EQ(row("amy").score, 0);
    EXPECT_EQ(row("amy").level, 0);
    EXPECT_EQ(row("amy").lose, 3);

    setScore(ChessGameType::Loop_Go, "amy", 10);
    EXPECT_TRUE(service_->ClearNegScore(1, 1, ChessGameType::Loop_Go));
    EXPECT_EQ(row("amy").score, 10);
}

// Every request naming client 1 but arriving from client 2 changes nothing and gets no reply.
TEST_F(Scores, ForgedCallerIdChangesNothing) {
    // A starting row in which a forged call would show: -5 would be cleared to 0, and a 5 minute
    // report would move the 59.
    setScore(ChessGameType::Loop_Go, "amy", -5, 0, 0, 0, 59);
    int replies = 0;
    // Generic, because login, registration and deletion each pass their own reply type.
    auto count = [&](const auto&) { ++replies; };
    const std::function<void()> forged[] = {
        [&] { service_->TryLogin(2, 1, "bob", "", count); },
        [&] { service_->ExitLogin(2, 1); },
        [&] { service_->AutoRegister(2, 1, count); },
        [&] { service_->TryRegister(2, 1, "eve", "pw", "Eve", count); },
        [&] { service_->DeleteUser(2, 1, "amy", "", count); },
        [&] { service_->SingleModeTimer(2, 1, int(ChessGameType::Loop_Go), 5); },
        [&] { service_->ClearNegScore(2, 1, ChessGameType::Loop_Go); },
        [&] { EXPECT_FALSE(service_->Rank100Request(2, 1, ChessGameType::Loop_Go)); },
        [&] {
            EXPECT_FALSE(service_->ScoreChange(2, "amy", int(ChessGameType::Loop_Go), 1, 1, 0, 0));
        },
    };
    for (const auto& call : forged) call();
    // Some of these requests would act only after hashing, so their effects could not be seen
    // until the worker's results have been polled.
    drain(*service_);

    EXPECT_EQ(replies, 0);
    EXPECT_EQ(*logins_.nameOf(1), "amy");
    EXPECT_EQ(*logins_.nameOf(2), "bob");
    EXPECT_FALSE(db_->GetUserInfo("eve"));
    EXPECT_FALSE(db_->GetUserInfo("V10000001"));
    EXPECT_EQ(accountRows("amy"), 13);
    EXPECT_EQ(row("amy").score, -5);
    EXPECT_EQ(row("amy").singlePlayerModeMinutes, 59);
}

// With the default settings the call must create nothing, so a server does not get accounts with a
// known password unless it asks for them.
TEST_F(AccountsTest, TestAccountsNeedTheirSetting) {
    service_->AddTestUsers();
    drain(*service_);
    EXPECT_FALSE(db_->GetUserInfo("score125"));
}

class TestAccounts : public AccountsTest {
protected:
    static AccountSettings on() {
        AccountSettings s = fastSettings();
        s.testUsers = true;
        s.testUserPassword = "tester-pw";
        return s;
    }
    TestAccounts() : AccountsTest(on()) {}
};

// An account that already has a test name is replaced, not kept: "score475" starts with the
// nickname "Old" and 3 points and must end with its own name and 475.
TEST_F(TestAccounts, AreMadeWithTheirScoresAndReplaceOldOnes) {
    addRaw("score475", "", "Old");
    setScore(ChessGameType::Go_12, "score475", 3);
    service_->AddTestUsers();
    drain(*service_);
    for (int score : AccountService::kTestUserScores) {
        std::string name = "score" + std::to_string(score);
        ASSERT_EQ(accountRows(name), 13) << name;
        auto r = *db_->findScore(ChessGameType::Go_12, name);
        EXPECT_EQ(r.score, score);
        // A test account gets as many wins as points and no other games, so score, wins and total
        // agree and the win rate is 1.
        EXPECT_EQ(r.win, score);
        EXPECT_EQ(r.total, score);
        EXPECT_FLOAT_EQ(r.winRate, 1.0f);
    }
    EXPECT_EQ(db_->GetUserInfo("score475")->Name, "score475");
    EXPECT_EQ(db_->findScore(ChessGameType::Go_12, "score725")->level, 20);
    EXPECT_TRUE(login(1, "score125", "tester-pw")->success);
}

}  // namespace
}  // namespace online::testing
