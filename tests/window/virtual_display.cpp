#include "virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace engine::window::testing {

namespace {

pid_t xvfb = -1;

// Runs Xvfb with -displayfd, which writes the chosen display number once it accepts clients.
std::string startXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // goes with the test program, even when that crashes
        int null = open("/dev/null", O_WRONLY);  // its chatter is not the test's output
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        if (pid > 0) waitpid(pid, nullptr, 0);
        return {};
    }
    xvfb = pid;
    return ":" + number;
}

}  // namespace

bool VirtualDisplay::ensure(std::string& why) {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
    std::string display = startXvfb();
    if (display.empty()) {
        why = "no DISPLAY and Xvfb could not be started (install xvfb to run the window tests)";
        return false;
    }
    setenv("DISPLAY", display.c_str(), 1);
    return true;
}

void VirtualDisplay::stop() {
    if (xvfb <= 0) return;
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    xvfb = -1;
    unsetenv("DISPLAY");
}

}  // namespace engine::window::testing
