// The real `oddboards` program: `server --data DIR` makes DIR/UserDB with its tables and takes
// TLS connections from a headless client, and `accounts add-computer` fills the pool the server
// seats from.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "app/scene_table.h"
#include "online/computer_account_pool.h"
#include "online/db_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/network_service.h"
#include "support/online_cluster.h"
#include "user_db_tables.h"

namespace onlinetest {
namespace {

// How long the real program may take to print a line or to connect; only a bound on a hang.
constexpr std::chrono::seconds kPatience{30};

// The program run as a child with its output on a pipe.
class Program {
public:
    explicit Program(std::vector<std::string> args) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            ::close(fds[0]);
            std::vector<char*> argv{const_cast<char*>(ODDBOARDS_BINARY)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(ODDBOARDS_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Program() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    // The first output matching pattern (its first group), reading until it comes or the
    // program ends.
    std::optional<std::string> waitFor(const std::regex& pattern) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        std::smatch m;
        while (!std::regex_search(text_, m, pattern)) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char buffer[4096];
            ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) return std::nullopt;
            text_.append(buffer, static_cast<size_t>(n));
        }
        return m.size() > 1 ? m[1].str() : m[0].str();
    }

    // Asks the program to stop and returns its exit status (-1 when it did not exit normally).
    int stop(int signal = SIGTERM) {
        if (signal) ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return text_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    std::string text_;
};

class ServerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        folder_ = std::filesystem::temp_directory_path() /
                  ("oddboards_server_process_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(ServerProcessTest, TheServerMakesItsDatabaseAndAHeadlessClientConnectsToIt) {
    std::filesystem::path data = folder_ / "fresh" / "data";
    Program server({"server", "--data", data.string(), "--port", "0", "--bind", "127.0.0.1"});
    auto port = server.waitFor(std::regex("listening on 127\\.0\\.0\\.1:(\\d+)"));
    ASSERT_TRUE(port) << server.output();
    ASSERT_TRUE(server.waitFor(std::regex("Server Start!"))) << server.output();
    EXPECT_EQ(userDbTables(data / "UserDB"), expectedUserDbTables());

    // A client process of the app's own scenes, stepped here until it connects.
    engine::World client(std::make_unique<engine::ManualClock>());
    app::StartupSettings s;
    s.port = static_cast<std::uint16_t>(std::stoi(*port));
    s.caFile = (data / "server.crt").string();
    app::registerScenes(client, s);
    client.loadScene(app::kStartupScene);
    engine::net::Network& network = client.service<engine::net::NetworkService>().network();
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!(network.isConnected() && client.activeScene().buildIndex == app::kMenuScene) &&
           std::chrono::steady_clock::now() < deadline) {
        client.runFrame();
        std::this_thread::yield();
    }
    EXPECT_TRUE(network.isConnected());
    EXPECT_EQ(network.localClientId(), 1u);
    EXPECT_EQ(client.activeScene().buildIndex, app::kMenuScene);
    EXPECT_EQ(server.stop(), 0) << server.output();
}

TEST_F(ServerProcessTest, ComputerAccountsMadeByTheToolAreTheServersPool) {
    Program tool({"accounts", "add-computer", "--data", folder_.string(), "Bot_A", "Bot_B"});
    EXPECT_EQ(tool.waitFor(std::regex("made (\\d+) computer account")), "2") << tool.output();
    EXPECT_EQ(tool.stop(0), 0) << tool.output();

    OnlineCluster::Options options;
    options.dataFolder = folder_;
    OnlineCluster cluster(0, options);
    online::ComputerAccountPool* pool = cluster.serverAccounts().Pool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->AllAI(), (std::vector<std::string>{"Bot_A", "Bot_B"}));
}

TEST_F(ServerProcessTest, AServerThatCannotListenStopsWithAnError) {
    OnlineCluster taken(0);
    Program server({"server", "--data", folder_.string(), "--port", std::to_string(taken.port()),
                    "--bind", "127.0.0.1"});
    EXPECT_TRUE(server.waitFor(std::regex("cannot listen"))) << server.output();
    EXPECT_EQ(server.stop(0), 1) << server.output();
}

}  // namespace
}  // namespace onlinetest
