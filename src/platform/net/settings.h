// What a server or a client endpoint is told at start.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine::net {

struct ServerSettings {
    std::string bindAddress = "0.0.0.0";
    std::filesystem::path dataFolder = ".";
    // Empty: server.crt / server.key in dataFolder. When both files are missing the server makes
    // a self-signed pair there on first start.
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;
    // Names a made certificate carries besides localhost and 127.0.0.1 (DNS names or IPs).
    std::vector<std::string> hostNames;

    std::filesystem::path certificatePath() const;
    std::filesystem::path keyPath() const;
};

struct ClientSettings {
    // The CA or the server's own certificate to trust; a client without one does not connect.
    std::filesystem::path caFile;
};

}  // namespace engine::net
