// The server's settings file: what it switches on, what a bad file falls back to, and that its
// secrets never reach the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "online/account_database.h"
#include "online/server_settings_file.h"
#include "online/user_game_score.h"
#include "service_fixture.h"

namespace onlinetest {
namespace {

// Checks the settings on two levels. The first tests write a text into a folder of their own with
// load() and look at the parsed result, while the later ones start a server with a settings text
// and look at its files, accounts and logins. The folder name holds the process id and the test
// name, so tests running at the same time don't share a file. The log outlives a single test, so
// SetUp empties it before anything is searched for in it.
class ServerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        engine::Log::clear();
        folder_ = std::filesystem::temp_directory_path() /
                  ("oddboards_settings_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The stream is a temporary, so the text is flushed and the file closed before it is read
    // back. A second call in the same test replaces the first text.
    online::ServerSettingsFile load(const std::string& text) {
        std::ofstream(folder_ / online::ServerSettingsFile::kFileName) << text;
        return online::ServerSettingsFile::load(folder_);
    }

    std::filesystem::path folder_;
};

TEST_F(ServerSettingsTest, AMissingFileMeansEverythingOff) {
    online::ServerSettingsFile s = online::ServerSettingsFile::load(folder_);
    EXPECT_EQ(s.accounts.adminCode, "");
    EXPECT_EQ(s.accounts.testUserPassword, "");
    EXPECT_FALSE(s.accounts.testUsers);
    EXPECT_TRUE(s.certificateFile.empty());
    EXPECT_TRUE(s.keyFile.empty());
    // A missing file is a normal state, so unlike a malformed one it leaves no line in the log.
    EXPECT_TRUE(engine::Log::lines().empty());
}

TEST_F(ServerSettingsTest, TheFieldsAreReadAndRelativePathsAreInTheDataFolder) {
    // The two raw strings join into one JSON object. Its "unknown" key must not disturb the fields
    // around it.
    online::ServerSettingsFile s =
        load(R"({"adminCode":"a-code","testUserPassword":"t-pass","testUsers":true,)"
             R"("certificateFile":"tls/own.crt","keyFile":"/etc/own.key","unknown":1})");
    EXPECT_EQ(s.accounts.adminCode, "a-code");
    EXPECT_EQ(s.accounts.testUserPassword, "t-pass");
    EXPECT_TRUE(s.accounts.testUsers);
    EXPECT_EQ(s.certificateFile, folder_ / "tls/own.crt");
    // An absolute path is kept as written instead of being put under the data folder.
    EXPECT_EQ(s.keyFile, "/etc/own.key");
}

TEST_F(ServerSettingsTest, ABadFileOrFieldKeepsTheDefaultsWithALineThatShowsNoValue) {
    // The closing brace is missing, so the whole text is rejected, even the admin code that
    // precedes the error.
    EXPECT_EQ(load(R"({"adminCode":"a-code")").accounts.adminCode, "");
    EXPECT_TRUE(engine::Log::contains("is not a JSON object"));
    // Here the object parses and the fallback is per field: a number and a string in the wrong
    // places give "" and false, while the valid password is still taken.
    online::ServerSettingsFile s =
        load(R"({"adminCode":12345,"testUsers":"yes","testUserPassword":"t-pass"})");
    EXPECT_EQ(s.accounts.adminCode, "");
    EXPECT_FALSE(s.accounts.testUsers);
    EXPECT_EQ(s.accounts.testUserPassword, "t-pass");
    EXPECT_TRUE(engine::Log::contains("\"adminCode\" has the wrong kind of value"));
    EXPECT_FALSE(engine::Log::contains("12345"));
    // The log isn't emptied between the two loads, so this also covers the line written for the
    // first text.
    EXPECT_FALSE(engine::Log::contains("a-code"));
}

TEST_F(ServerSettingsTest, TheServerUsesTheCertificateAndKeyTheSettingsName) {
    OnlineCluster::Options options;
    options.dataFolder = folder_;
    options.serverSettings = R"({"certificateFile":"own.crt","keyFile":"own.key"})";
    OnlineCluster cluster(0, options);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "own.crt"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "own.key"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "server.crt"));
}

class TestUsersTest : public ServiceTest {
protected:
    TestUsersTest() : ServiceTest(R"({"testUsers":true,"testUserPassword":"t-pass"})") {}
};

TEST_F(TestUsersTest, TheTestAccountsAreMadeThreeSecondsAfterTheStartWithThePasswordOfTheSettings) {
    cluster().advance(2.5);
    EXPECT_FALSE(db().GetUserInfo("score125"));
    cluster().advance(0.6);
    // The frames run until score1725 exists, so the checks below rely on score475 being there by
    // then.
    ASSERT_TRUE(cluster().stepUntil([&] { return db().GetUserInfo("score1725").has_value(); }));
    EXPECT_EQ(score(online::ChessGameType::Loop_Go, "score475"), 475);
    EXPECT_TRUE(login(0, "score475", "t-pass").success);
    EXPECT_FALSE(engine::Log::contains("t-pass"));
}

class NoTestUsersTest : public ServiceTest {
protected:
    // The password is still given, so the switch alone must hold the accounts back.
    NoTestUsersTest() : ServiceTest(R"({"testUsers":false,"testUserPassword":"t-pass"})") {}
};

TEST_F(NoTestUsersTest, WithTheSwitchOffNoTestAccountIsMade) {
    // Five seconds is well past the three after which the accounts would appear, so their absence
    // means something.
    cluster().advance(5);
    EXPECT_FALSE(db().GetUserInfo("score125"));
}

}  // namespace
}  // namespace onlinetest
