// Makes the self-signed certificate and key a server uses when none were provided.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine::net {

// Writes a new P-256 key (mode 0600) and a matching self-signed certificate valid for
// localhost, 127.0.0.1 and hostNames. Refuses to overwrite either file. Logs and returns false
// on failure.
bool createSelfSignedCertificate(const std::filesystem::path& certificateFile,
                                 const std::filesystem::path& keyFile,
                                 const std::vector<std::string>& hostNames);

}  // namespace engine::net
