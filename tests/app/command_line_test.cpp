// The oddboards program as a user runs it: help, a headless client script, bad arguments.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "program_run.h"

namespace {

using Result = apptest::ProgramResult;

Result run(const std::string& args) {
    return apptest::runProgram(args);
}

// The name is all that tells one script file from another, so each call needs its own or it
// overwrites an earlier script. The returned path goes into a shell command line without quotes.
std::string scriptFile(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("oddboards-" + name + ".txt");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // program opens the file.
    std::ofstream(path) << text;
    return path.string();
}

TEST(CommandLine, HelpListsTheRoles) {
    Result r = run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* role : {"server", "client", "accounts"})
        EXPECT_NE(r.output.find(role), std::string::npos);
}

TEST(CommandLine, HeadlessScriptStatuses) {
    // Without a server the client still leaves the start-up scene for the menu.
    EXPECT_EQ(run("client --headless --port 1 --script " +
                  scriptFile("ok", "frames 10\nexpect-scene 1\n"))
                  .status,
              0);
    // Ten frames leave the client in scene 1, so expecting 5 fails with status 1. Status 2 below
    // is for a script line that is no command.
    Result wrong = run("client --headless --port 1 --script " +
                       scriptFile("wrong", "frames 10\nexpect-scene 5\n"));
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.output.find("found scene Menu (1)"), std::string::npos) << wrong.output;
    EXPECT_EQ(run("client --headless --port 1 --script " + scriptFile("bad", "fly away\n")).status,
              2);
}

TEST(CommandLine, AClientWithoutANoticeAddressFetchesAndLogsNothingForIt) {
    Result r = run("client --headless --port 1 --script " +
                   scriptFile("notice", "wait 2\nexpect-scene 1\n"));
    // A program that never started would not print RemoteTXT either, so the status is checked
    // first.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.find("RemoteTXT"), std::string::npos) << r.output;
}

TEST(CommandLine, UnknownSceneIsRefused) {
    Result r = run("client --headless --scene NoSuchGame --frames 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("NoSuchGame"), std::string::npos);
}

}  // namespace
