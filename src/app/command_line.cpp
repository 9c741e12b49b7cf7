/*
 * Turns the program's arguments into one run of the server, the client or an account tool. Each
 * option is bound to a local settings variable that already holds its default; parsing overwrites
 * the ones given, and the subcommand that was parsed then decides which function receives them.
 * Defaults must therefore be assigned before the options are declared, and the variables must live
 * until the dispatch at the end. The result of the chosen role becomes the exit status.
 */
#include "app/command_line.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "app/run_loop.h"
#include "online/account_tools.h"
#include "online/computer_accounts.h"

namespace app {
namespace {

// The program's own data folder: "data" beside the executable.
std::string defaultDataFolder(const char* argv0) {
    // The error_code overload reports failure without throwing, so a system without /proc falls
    // back to argv0, taken relative to the working directory. An executable at /opt/game/play
    // gives /opt/game/data.
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0);
    return (exe.parent_path() / "data").string();
}

// An account tool's outcome: how many accounts it made or deleted, or -1 when it failed.
int toolStatus(int count, std::string_view done, std::string_view what,
               const std::string& failure) {
    // Only a negative count is a failure. Zero is a success: a clean-up that finds nothing prints
    // "deleted 0 ..." and returns 0.
    if (count < 0) {
        std::cerr << failure << "\n";
        return 1;
    }
    std::cout << done << " " << count << " " << what << "\n";
    return 0;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
    CLI::App cli{"Oddboards: twelve board games on unusual boards, online or on one device."};
    // Exactly one role per run; none or two is a parse error.
    cli.require_subcommand(1);

    StartupSettings server;
    server.address = "0.0.0.0";
    server.dataFolder = defaultDataFolder(argv[0]);
    auto* serverCmd =
        cli.add_subcommand("server", "Run the game server (rooms, matching, accounts).");
    // capture_default_str copies the variable's present value into the help text, so a default
    // assigned after this call would not be shown there.
    serverCmd->add_option("--port", server.port, "TCP port to listen on")->capture_default_str();
    serverCmd->add_option("--bind", server.address, "Address to listen on")->capture_default_str();
    serverCmd
        ->add_option("--data", server.dataFolder, "Folder of the database, certificate and key")
        ->capture_default_str();

    ClientOptions client;
    client.startup.address = "localhost";
    auto* clientCmd = cli.add_subcommand("client", "Run the game client.");
    clientCmd->add_option("--host", client.startup.address, "Server host")->capture_default_str();
    clientCmd->add_option("--port", client.startup.port, "Server port")->capture_default_str();
    clientCmd->add_option("--ca", client.startup.caFile,
                          "CA or certificate file to verify the server with");
    clientCmd
        ->add_option("--notice-url", client.startup.noticeUrl,
                     "Address of the notice shown in the menu")
        ->capture_default_str();
    clientCmd->add_flag("--headless", client.headless, "Run without a window");
    // The file check runs during parsing, so a wrong path ends the program before any client is
    // started.
    clientCmd->add_option("--script", client.script, "Run a command script (with --headless)")
        ->check(CLI::ExistingFile);
    clientCmd->add_option("--scene", client.scene, "Open a game scene directly, every seat local");
    clientCmd->add_option("--screenshot", client.screenshot,
                          "Write a PNG of the window after --frames frames");
    clientCmd->add_option("--frames", client.frames, "Frames to run before the screenshot or exit");

    // One variable serves the --data option of all three tools; exactly one of them can be chosen
    // per run, so they cannot overwrite each other's value.
    std::string accountsData = defaultDataFolder(argv[0]);
    std::vector<std::string> computerNames;
    auto* accountsCmd = cli.add_subcommand("accounts", "Account tools for a server's database.");
    accountsCmd->require_subcommand(1);
    auto* addComputer = accountsCmd->add_subcommand("add-computer", "Make computer accounts.");
    // A name without dashes makes this positional, and the vector collects one or more names:
    // "accounts add-computer A B" yields two.
    addComputer->add_option("names", computerNames, "User names of the new computer accounts")
        ->required();
    addComputer->add_option("--data", accountsData, "Folder of the server's database")
        ->capture_default_str();
    auto* clearLongNames = accountsCmd->add_subcommand(
        "clear-long-names", "Delete every account whose user name or nickname is too long.");
    clearLongNames->add_option("--data", accountsData, "Folder of the server's database")
        ->capture_default_str();
    auto* addRandomTestUsers = accountsCmd->add_subcommand(
        "add-random-test-users", "Make 100 random test accounts with the settings' test password.");
    addRandomTestUsers
        ->add_option("--data", accountsData, "Folder of the server's database and settings")
        ->capture_default_str();

    // This macro returns from the function by itself when parsing stops: with 0 after --help, with
    // a non-zero status after an error. Nothing below runs in those cases.
    CLI11_PARSE(cli, argc, argv);

    // A subcommand converts to true when it was parsed. The account tools are tested directly,
    // without asking accountsCmd, since a nested one can only be parsed through its parent.
    if (*serverCmd) return runServer(server);
    if (*clientCmd) return runClient(client);
    if (*addComputer)
        return toolStatus(online::AddComputerAccounts(accountsData, computerNames), "made",
                          "computer account(s)", "cannot open the database in " + accountsData);
    if (*clearLongNames)
        return toolStatus(online::ClearLongNameUsers(accountsData), "deleted",
                          "account(s) with a name over 12 display units",
                          "cannot open or change the database in " + accountsData);
    if (*addRandomTestUsers)
        return toolStatus(online::AddRandomTestUsers(accountsData), "made",
                          "random test account(s)",
                          "no test accounts made: the server settings in " + accountsData +
                              " have no test password, or the database failed");
    // The two require_subcommand calls leave no parsed command line that gets here; the status
    // only closes the function.
    return 2;
}

}  // namespace app
