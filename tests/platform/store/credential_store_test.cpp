// Credential stores: secrets kept where asked, never in a plain file, and no waiting on a machine
// without a keyring. The Secret Service cases run against a private D-Bus daemon of their own.
#include "platform/store/credential_store.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/core/log.h"
#include "platform/store/secret_service_store.h"
#include "platform/store/test_folders.h"

// POSIX leaves this declaration to the program. It hands the test's environment on to the spawned
// daemon.
extern char** environ;

namespace engine::store {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;

// Saving under an existing key replaces the value, loading an absent key gives nothing, and
// removing an absent key counts as success.
TEST(MemoryCredentialStore, KeepsReplacesAndRemoves) {
    MemoryCredentialStore store;
    EXPECT_FALSE(store.load("LastPassword"));
    EXPECT_TRUE(store.save("LastPassword", "密码1"));
    EXPECT_TRUE(store.save("LastPassword", "second"));
    EXPECT_EQ(store.load("LastPassword"), "second");
    EXPECT_TRUE(store.remove("LastPassword"));
    EXPECT_FALSE(store.load("LastPassword"));
    EXPECT_TRUE(store.remove("never kept"));
}

// Points every per-user folder into one scratch folder, so a stray write would show up there.
struct IsolatedUser {
    // Must stay the first member: the settings below build their paths from it, and as members are
    // destroyed in reverse order the environment is restored before the folder goes.
    TempFolder root;
    ScopedEnv home{"HOME", (root.path() / "home").string()};
    ScopedEnv config{"XDG_CONFIG_HOME", (root.path() / "config").string()};
    ScopedEnv data{"XDG_DATA_HOME", (root.path() / "data").string()};
    // Unsetting the bus address is not enough, since GDBus can also look for a socket named "bus"
    // in the runtime folder. Pointing it into the scratch folder hides the real session bus.
    ScopedEnv runtime{"XDG_RUNTIME_DIR", (root.path() / "run").string()};
    ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
};

TEST(CredentialStore, WithoutASessionBusNothingIsKeptAndOneLineSaysSo) {
    Log::setQuiet(true);
    IsolatedUser user;
    // Cleared just before the store is opened, so the count of one below covers opening, saving
    // and loading together: the failed calls must not add lines of their own.
    Log::clear();
    auto store = openCredentialStore();
    EXPECT_FALSE(store->save("LastPassword", "hunter2"));
    EXPECT_FALSE(store->load("LastPassword"));
    auto lines = Log::lines();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(lines[0].rfind("[store]", 0), 0u);
    EXPECT_EQ(user.root.files(), std::vector<std::string>{});
    EXPECT_FALSE(Log::contains("hunter2"));
}

// A session bus of our own, with no services to activate, stopped at the end of the suite.
class PrivateBus : public ::testing::Test {
protected:
    // Starts one daemon for the whole suite and reads its address from a pipe. Any early return
    // leaves address_ empty, which makes SetUp skip the tests instead of failing them.
    static void SetUpTestSuite() {
        if (::access("/usr/bin/dbus-daemon", X_OK) != 0) return;
        folder_ = new TempFolder;
        auto config = folder_->path() / "bus.conf";
        // The temporary stream is closed at the end of this statement, so the configuration is
        // complete on disk before the daemon reads it.
        std::ofstream(config)
            << "<busconfig><type>session</type><listen>unix:path="
            << (folder_->path() / "bus").string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy>"
               "</busconfig>";
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, standard output becomes the pipe's write end, which is where
        // --print-address writes; the read end belongs to the parent alone.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // Kept in a named string because argv points into its buffer, which must stay alive until
        // the spawn returns.
        std::string configArg = "--config-file=" + config.string();
        char* argv[] = {const_cast<char*>("dbus-daemon"), configArg.data(),
                        const_cast<char*>("--nofork"), const_cast<char*>("--print-address"),
                        nullptr};
        // Returns 0 on success and an error number otherwise. With --nofork the daemon stays in
        // the spawned process, so daemon_ is the process to stop later.
        int spawned =
            posix_spawn(&daemon_, "/usr/bin/dbus-daemon", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The daemon prints its address once it listens, so this read is the wait for it.
        char buffer[512] = {};
        // The parent has closed its own write end by now. Otherwise a daemon that exits without
        // printing would leave this read waiting for ever instead of reaching end of file.
        FILE* printed = ::fdopen(out[0], "r");
        if (spawned == 0 && std::fgets(buffer, sizeof buffer, printed) != nullptr) {
            // fgets keeps the line break, which is not part of the address and has to be trimmed.
            address_ = buffer;
            while (!address_.empty() && address_.back() == '\n') address_.pop_back();
        }
        std::fclose(printed);
    }

    static void TearDownTestSuite() {
        // The check matters because kill with process id 0 would signal the test's whole process
        // group. Waiting afterwards reaps the daemon before its folder is removed.
        if (daemon_ > 0) {
            ::kill(daemon_, SIGTERM);
            ::waitpid(daemon_, nullptr, 0);
        }
        delete folder_;
    }

    void SetUp() override {
        if (address_.empty()) GTEST_SKIP() << "dbus-daemon is not installed";
        Log::setQuiet(true);
    }

    // Claims the Secret Service name on the bus; with `silent` it swallows every call unanswered,
    // otherwise GDBus answers each call with an error, as a broken keyring would.
    static GDBusConnection* fakeSecretService(bool silent) {
        // Opens a connection of its own rather than the shared session one, so each fake can be
        // closed and replaced. The caller owns the returned reference; null means that the
        // connection failed.
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (connection == nullptr) return nullptr;
        // Installed before the name is claimed, so there is no moment in which a call could still
        // get GDBus's own error reply.
        if (silent) g_dbus_connection_add_filter(connection, swallowCalls, nullptr, nullptr);
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.secrets", 4u),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (reply != nullptr) g_variant_unref(reply);
        return connection;
    }

    // A GDBus filter owns the message it is given: it returns it to let it pass, or releases it
    // and returns null to drop it. Outgoing messages and replies must pass, or the name request
    // itself would never complete.
    static GDBusMessage* swallowCalls(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                                      gpointer) {
        if (!incoming ||
            g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL)
            return message;
        g_object_unref(message);
        return nullptr;
    }

    static inline TempFolder* folder_ = nullptr;
    static inline pid_t daemon_ = 0;
    static inline std::string address_;
};

TEST_F(PrivateBus, ABusWithoutASecretServiceFallsBack) {
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", address_);
    // The bus is reachable here but nobody owns the service name, so a working connection alone
    // must not count as an answer.
    EXPECT_FALSE(SecretServiceStore::answers());
    Log::clear();
    auto store = openCredentialStore();
    EXPECT_FALSE(store->save("LastPassword", "hunter2"));
    EXPECT_TRUE(Log::contains("[store] no Secret Service"));
}

TEST_F(PrivateBus, ABrokenOrSilentSecretServiceFailsWithoutHanging) {
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", address_);
    for (bool silent : {false, true}) {
        GDBusConnection* service = fakeSecretService(silent);
        ASSERT_NE(service, nullptr);
        // True in both rounds: a service that is present may still fail every request, so callers
        // must handle failure after this check as well.
        EXPECT_TRUE(SecretServiceStore::answers()) << silent;

        // This limit ends the wait in the silent round, where no reply ever comes.
        SecretServiceStore store(std::chrono::milliseconds(300));
        Log::clear();
        EXPECT_FALSE(store.save("LastPassword", "hunter2")) << silent;
        EXPECT_FALSE(store.load("LastPassword")) << silent;
        EXPECT_TRUE(Log::contains("[store] the Secret Service could not save")) << silent;
        // Only the silent round may report a timeout; the other one gets an error reply and must
        // not be described as unanswered.
        EXPECT_EQ(Log::contains("no answer within 300 ms"), silent);
        EXPECT_FALSE(Log::contains("hunter2"));

        // Closing gives up the service name on the bus, so the next round's fake can claim it. The
        // unref drops the reference returned by fakeSecretService.
        g_dbus_connection_close_sync(service, nullptr, nullptr);
        g_object_unref(service);
    }
}

}  // namespace
}  // namespace engine::store
