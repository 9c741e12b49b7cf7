// The oddboards program run as a user runs it, its output and status read back.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace apptest {

struct ProgramResult {
    int status;
    std::string output;
};

// Runs the built program with args (a shell command line) and both output streams merged.
inline ProgramResult runProgram(const std::string& args) {
    std::string cmd = std::string(ODDBOARDS_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int raw = pclose(p);
    return {WEXITSTATUS(raw), out};
}

}  // namespace apptest
