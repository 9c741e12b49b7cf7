// A process killed between the statements of a request leaves the rows as they were before it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "accounts_fixture.h"

namespace online::testing {
namespace {

constexpr int kKilled = 42;

// Runs `request` on a fresh service in a child process that dies right after its `killAt`-th
// write; returns the child's exit code.
int runAndKill(const std::filesystem::path& folder, int killAt,
               const std::function<void(AccountService&)>& request) {
    pid_t child = fork();
    if (child == 0) {
        engine::Log::setQuiet(true);
        auto db = AccountDatabase::MakeSureServerUserTableExist(folder);
        if (!db) _exit(1);
        int writes = 0;
        db->sql().setWriteHook([&] {
            if (++writes == killAt) _exit(kKilled);
        });
        LoginTable logins;
        AccountService service(*db, logins, fastSettings());
        request(service);
        drain(service);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int rowsOf(const std::filesystem::path& folder, const std::string& name) {
    auto db = AccountDatabase::MakeSureServerUserTableExist(folder);
    int rows = db->GetUserInfo(name) ? 1 : 0;
    for (int m = 1; m <= kChessGameTypeCount; ++m)
        rows += db->findScore(ChessGameType(m), name) ? 1 : 0;
    return rows;
}

TEST(CrashSafety, RegistrationKilledMidwayLeavesNoAccountOrAWholeOne) {
    engine::Log::setQuiet(true);
    // Registration writes 13 rows; dying after any of them but the commit leaves none.
    for (int killAt = 1; killAt <= 14; ++killAt) {
        TempFolder folder;
        AccountDatabase::MakeSureServerUserTableExist(folder.path());
        int code = runAndKill(folder.path(), killAt, [](AccountService& s) {
            s.TryRegister(1, 1, "amy", "pw", "Amy", [](const ResultReply&) {});
        });
        EXPECT_EQ(code, killAt <= 13 ? kKilled : 0) << killAt;
        EXPECT_EQ(rowsOf(folder.path(), "amy"), killAt <= 13 ? 0 : 13) << killAt;
    }
}

TEST(CrashSafety, DeletionKilledMidwayKeepsTheWholeAccount) {
    engine::Log::setQuiet(true);
    for (int killAt = 1; killAt <= 14; ++killAt) {
        TempFolder folder;
        {
            auto db = AccountDatabase::MakeSureServerUserTableExist(folder.path());
            db->addAccount(
                User("amy", PasswordHasher::hashNow("pw", PasswordHasher::Cost::minimum()), "Amy"),
                {});
        }
        int code = runAndKill(folder.path(), killAt, [](AccountService& s) {
            s.DeleteUser(1, 1, "amy", "pw", [](const ResultReply&) {});
        });
        EXPECT_EQ(code, killAt <= 13 ? kKilled : 0) << killAt;
        EXPECT_EQ(rowsOf(folder.path(), "amy"), killAt <= 13 ? 13 : 0) << killAt;
    }
}

}  // namespace
}  // namespace online::testing
