/*
 * Reads the server's settings from one JSON file in the data folder, starting from the defaults
 * and replacing each field that is present and of the right kind. A file that cannot be opened
 * therefore yields the defaults, and one bad field does not disturb the others.
 */
#include "online/server_settings_file.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/json/record.h"

namespace online {
namespace {

constexpr const char* kModule = "settings";

// Copies the field `key` of object into value when it is there and of value's kind.
template <typename T>
void read(const engine::json::Json& object, const char* key, T& value) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (auto read = engine::json::fromJson<T>(*it)) {
        value = std::move(*read);
        return;
    }
    // Names the key but not its value, which may be a password.
    engine::Log::errorf(kModule, "{}: \"{}\" has the wrong kind of value; its default is used",
                        ServerSettingsFile::kFileName, key);
}

// An empty path stays empty instead of naming the folder; "key.pem" is taken inside the folder, an
// absolute path as it stands.
std::filesystem::path inFolder(const std::filesystem::path& folder, const std::string& path) {
    if (path.empty()) return {};
    std::filesystem::path p(path);
    return p.is_absolute() ? p : folder / p;
}

}  // namespace

ServerSettingsFile ServerSettingsFile::load(const std::filesystem::path& dataFolder) {
    ServerSettingsFile out;
    std::ifstream in(dataFolder / kFileName);
    if (!in) return out;
    std::stringstream text;
    text << in.rdbuf();
    auto json = engine::json::tryParse(text.str());
    // A bare array or number parses too, but has no fields to read.
    if (!json || !json->is_object()) {
        engine::Log::errorf(kModule, "{} in {} is not a JSON object; the defaults are used",
                            kFileName, dataFolder.string());
        return out;
    }
    read(*json, "adminCode", out.accounts.adminCode);
    read(*json, "testUserPassword", out.accounts.testUserPassword);
    read(*json, "testUsers", out.accounts.testUsers);
    std::string certificate, key;
    read(*json, "certificateFile", certificate);
    read(*json, "keyFile", key);
    out.certificateFile = inFolder(dataFolder, certificate);
    out.keyFile = inFolder(dataFolder, key);
    return out;
}

}  // namespace online
