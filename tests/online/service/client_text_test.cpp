// Names and texts a client chooses, sent as an attacker would: over-long names are refused, a
// huge name stored before that rule cannot stop a rank list, and no text forges a log line.
#include <gtest/gtest.h>

#include <algorithm>

#include "service_fixture.h"

namespace onlinetest {
namespace {

using online::ChessGameType;

constexpr const char* kTooLong = "用户名或昵称过长";

class ClientTextTest : public ServiceTest {};

// Each case uses a fresh user name and nickname, so a refusal comes from length and not from a
// name already taken. Both fields are held to 12 units, where an ASCII letter counts one and a
// Chinese character two: "a六个汉字昵称" is 1 + 6 * 2 = 13 and is refused.
TEST_F(ClientTextTest, RegistrationRefusesNamesLongerThanTheLoginScreenAllows) {
    struct Case {
        std::string userName;
        std::string name;
        bool accepted;
    } cases[] = {
        {"abcdefghijkl", "twelve", true},      // 12 letters
        {"abcdefghijklm", "thirteen", false},  // 13
        {"six", "六个汉字昵称", true},         // 6 Chinese characters: 12 units
        {"seven", "七个汉字的昵称", false},    // 7: 14 units
        {"七个汉字的名字", "seven2", false},
        {"a六个汉字昵称", "mixed", false},  // 1 + 12
        {std::string(524000, 'u'), std::string(524000, 'n'), false},
    };
    for (const Case& c : cases) {
        ResultAnswer expected =
            c.accepted ? ResultAnswer{true, "注册成功"} : ResultAnswer{false, kTooLong};
        // The names are cut to 20 bytes in the message because one case is 524000 letters long.
        EXPECT_EQ(registerAccount(0, c.userName, "pw", c.name), expected)
            << c.userName.substr(0, 20) << " / " << c.name.substr(0, 20);
        // The answer alone does not prove the refusal, so the database is asked too: a refused
        // name must leave no row behind.
        EXPECT_EQ(db().GetUserInfo(c.userName).has_value(), c.accepted);
    }
}

// An account from before the rule, seeded straight into the database, tops the Go_12 list.
TEST_F(ClientTextTest, ARankListIsAnsweredWithOversizedRowsCutToFit) {
    std::string huge(524000, 'x');
    online::UserGameScore row;
    row.SetScore(2000);
    // Writing through the database skips the registration call and with it the length rule, the
    // only way such a row can still be made here. The score of 2000 puts it above "plain", so it
    // is the first row the reply has to carry.
    ASSERT_TRUE(db().request("seed", [&] { db().addAccount(online::User(huge, "", huge), row); }));
    ASSERT_TRUE(registerAccount(0, "plain", "pw", "Plain").success);
    ASSERT_TRUE(login(0, "plain", "pw").success);

    std::optional<RankAnswer> answer = rank(0, ChessGameType::Go_12);
    ASSERT_TRUE(answer) << "no rank reply";
    ASSERT_EQ(answer->rows.size(), 2u);
    // 524000 letters come back as the first 125, in the user name and the nickname alike, while
    // the score stays whole.
    EXPECT_EQ(answer->rows[0].userName, std::string(125, 'x'));
    EXPECT_EQ(answer->rows[0].name, std::string(125, 'x'));
    EXPECT_EQ(answer->rows[0].score, 2000);
    EXPECT_EQ(answer->rows[1].userName, "plain");
    EXPECT_EQ(answer->mine.name, "Plain");
    EXPECT_EQ(db().GetUserInfo(huge)->Name.size(), huge.size()) << "the stored row is untouched";
}

TEST_F(ClientTextTest, TheOwnerOfAnOversizedRowGetsTheRankListToo) {
    std::string huge(524000, 'y');
    ASSERT_TRUE(db().request("seed", [&] { db().addAccount(online::User(huge, "", huge), {}); }));
    // The session is entered in the server's login table by hand, so the caller's own row, not
    // just a listed one, is the oversized one.
    cluster().serverAccounts().Logins().add(id(0), huge);  // logged in before the rule
    std::optional<RankAnswer> answer = rank(0, ChessGameType::Go_12);
    ASSERT_TRUE(answer) << "no rank reply";
    EXPECT_EQ(answer->mine.userName, std::string(125, 'y'));
}

TEST_F(ClientTextTest, AForgedLogLineIsEscaped) {
    const std::string forged =
        "x\n[2030-01-01 00:00:00.000] [info] [accounts] account admin deleted";
    ASSERT_TRUE(registerAccount(0, "ab\r\ncd", "pw", "ef\x1b[2J").success);
    ASSERT_TRUE(login(0, "ab\r\ncd", "pw").success);
    engine::Log::clear();
    int type = static_cast<int>(ChessGameType::Go_3D);
    cluster().in(cluster().client(0), [&] {
        // The line break in the name would start a second log line that looks like a real account
        // deletion.
        cluster().accounts(0).ScoreChangeServerRpc(forged, type, 2, 1, 0, 0);
        cluster().accounts(0).ScoreChangeServerRpc("ab\r\ncd", type, 9, 1, 0, 0);
        cluster().accounts(0).TryRegisterServerRpc(id(0), forged, "pw", forged);
    });
    settle(0);
    EXPECT_EQ(deleteAccount(0, "ab\r\ncd", "pw"), (ResultAnswer{true, "删除成功"}));

    // Taken after the deletion, so that its log line is among those checked.
    std::vector<std::string> lines = engine::Log::lines();
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos) << line;
    auto logged = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    // "\\n" here is a backslash and the letter n, the visible form that a line break must take in
    // the log.
    EXPECT_TRUE(logged("score change for x\\n[2030-01-01 00:00:00.000] [info] [accounts]"));
    // The first number is the mode, 2 for Go_3D, followed by the four values of the report.
    EXPECT_TRUE(logged("score change (2, 9, 1, 0, 0) for ab\\r\\ncd"));
    EXPECT_TRUE(logged("registration of x\\n[2030"));
    EXPECT_TRUE(logged("[accounts] account ab\\r\\ncd deleted"));
}

}  // namespace
}  // namespace onlinetest
