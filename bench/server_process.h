// A real `oddboards server` child process for the load benchmarks: a fresh data folder (its
// database seeded by the caller before start()), a free loopback port, and what /proc says about
// its CPU time and memory.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

class ServerProcess {
public:
    // A fresh, empty data folder under the system's temporary folder; the binary is not started.
    explicit ServerProcess(std::filesystem::path binary);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const std::filesystem::path& dataFolder() const { return folder_; }
    // Starts the server on a free loopback port and waits until it serves; false (with a line on
    // stderr) when it does not within a bound.
    bool start();
    // Stops the server (SIGTERM, then SIGKILL after a bound) and removes the data folder.
    void stop();

    std::uint16_t port() const { return port_; }
    std::filesystem::path certificate() const { return folder_ / "server.crt"; }
    // The server's user and system CPU seconds so far.
    double cpuSeconds() const;
    // The server's resident memory now and at its peak, in kB.
    long rssKb() const;
    long peakRssKb() const;

private:
    long statusField(const char* name) const;

    std::filesystem::path binary_;
    std::filesystem::path folder_;
    std::uint16_t port_ = 0;
    pid_t pid_ = -1;
};

// The default server binary: the `oddboards` beside the running benchmark program.
std::filesystem::path defaultServerBinary();

}  // namespace bench
