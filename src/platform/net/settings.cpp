/*
 * Chooses the certificate and key paths: an explicit file wins, otherwise a fixed name inside
 * dataFolder.
 */
#include "platform/net/settings.h"

namespace engine::net {

std::filesystem::path ServerSettings::certificatePath() const {
    return certificateFile.empty() ? dataFolder / "server.crt" : certificateFile;
}

std::filesystem::path ServerSettings::keyPath() const {
    return keyFile.empty() ? dataFolder / "server.key" : keyFile;
}

}  // namespace engine::net
