/*
 * Runs the server as a forked child and measures it through /proc. The constructor makes an empty
 * folder that the caller can fill; start() then launches the child and polls its log until it
 * reports that it serves. stop() ends the child and deletes the folder, and the destructor calls
 * it too. The measuring methods find the child by pid_, so they belong between start() and stop().
 */
#include "server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

namespace bench {
namespace {

constexpr auto kStartPatience = std::chrono::seconds(30);
constexpr auto kStopPatience = std::chrono::seconds(10);

// A port nobody listens on now: bound to 0, read back, released.
std::uint16_t freeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // Stays 0 when no port could be bound or read back.
    std::uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// A file that cannot be opened gives empty text. start() relies on this while the child has not
// yet created its log.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::filesystem::path defaultServerBinary() {
    std::error_code ec;
    // This link names the running program, so the server is found whatever the working directory
    // is.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path() / "oddboards";
}

ServerProcess::ServerProcess(std::filesystem::path binary)
    : binary_(std::move(binary)),
      folder_(std::filesystem::temp_directory_path() /
              ("oddboards_load_" + std::to_string(::getpid()))) {
    // The folder name holds the process id, which keeps benchmarks running side by side apart;
    // hold only one object per process. Anything left by an earlier process with the same id is
    // cleared.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
}

ServerProcess::~ServerProcess() {
    stop();
}

bool ServerProcess::start() {
    port_ = freeLoopbackPort();
    std::string log = (folder_ / "server.log").string();
    std::vector<std::string> args{binary_.string(), "server",    "--port", std::to_string(port_),
                                  "--bind",         "127.0.0.1", "--data", folder_.string()};
    pid_ = ::fork();
    // The child sends its output to the log that the parent reads. If execv() fails, _exit() ends
    // the child without running the exit handlers copied from the parent.
    if (pid_ == 0) {
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + kStartPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        // A child that has already exited will not start serving, so the wait ends early and the
        // log is printed.
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) break;
        if (fileText(log).find("Server Start!") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::cerr << "bench: the server " << binary_ << " did not start; its log:\n"
              << fileText(log) << "\n";
    return false;
}

void ServerProcess::stop() {
    // Skipped when there is no child, so the destructor can call stop() again after an explicit
    // call.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + kStopPatience;
        // waitpid() gives 0 while the child still runs. After SIGKILL, which cannot be ignored, a
        // blocking wait collects it.
        while (::waitpid(pid_, nullptr, WNOHANG) != pid_) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Forgetting the id keeps a later call from signalling an unrelated process that was given
        // the same number.
        pid_ = -1;
    }
    std::error_code ec;
    // The form with an error code does not throw on a failed removal, which matters because the
    // destructor comes through here.
    std::filesystem::remove_all(folder_, ec);
}

double ServerProcess::cpuSeconds() const {
    // Fields 14 and 15 of /proc/PID/stat, counted after the command name's closing bracket.
    std::string stat = fileText("/proc/" + std::to_string(pid_) + "/stat");
    // The command name may itself hold spaces or brackets, hence the search from the end. In "42
    // (odd) S 1" the text then starts at "S", which is field 3.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    // The counts are in clock ticks: at 100 ticks a second, 250 user and 50 system ticks make 3.0
    // seconds.
    return double(user + system) / double(::sysconf(_SC_CLK_TCK));
}

long ServerProcess::statusField(const char* name) const {
    std::istringstream status(fileText("/proc/" + std::to_string(pid_) + "/status"));
    std::string line;
    while (std::getline(status, line)) {
        // atol() skips the blanks and stops at the unit, so "VmRSS:   5120 kB" gives 5120. A field
        // that is not found gives 0.
        if (line.starts_with(name)) return std::atol(line.c_str() + std::string_view(name).size());
    }
    return 0;
}

long ServerProcess::rssKb() const {
    return statusField("VmRSS:");
}

long ServerProcess::peakRssKb() const {
    return statusField("VmHWM:");
}

}  // namespace bench
