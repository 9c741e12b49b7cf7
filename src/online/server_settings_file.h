// The server's own settings, kept in "server-settings.json" in its data folder: the account
// service's secrets and switches, and where its certificate and key are. A missing file means
// the defaults: no administrator code, no test users, server.crt and server.key in the folder.
#pragma once

#include <filesystem>

#include "online/account_settings.h"

namespace online {

struct ServerSettingsFile {
    static constexpr const char* kFileName = "server-settings.json";

    AccountSettings accounts;
    // Empty: the network's default in the data folder. Relative paths are read from the folder.
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;

    // Reads the file of dataFolder; a field that is missing or of the wrong kind keeps its
    // default (the latter with a log line naming the field, never its value).
    static ServerSettingsFile load(const std::filesystem::path& dataFolder);
};

}  // namespace online
