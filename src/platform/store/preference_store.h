// The key-value preference store: a few strings and numbers kept between runs in a JSON file
// under the user's configuration folder. Every change is written at once, atomically, so a crash
// never leaves a half-written file. Secrets belong in a CredentialStore, never here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/json/json_text.h"

namespace engine::store {

class PreferenceStore {
public:
    // Reads folder/preferences.json: a missing file is an empty store; a corrupt one is logged
    // and treated as empty (it is replaced at the next change).
    explicit PreferenceStore(std::filesystem::path folder = defaultFolder());

    // $XDG_CONFIG_HOME/oddboards, else ~/.config/oddboards.
    static std::filesystem::path defaultFolder();

    bool hasKey(std::string_view key) const;
    // A value of another type than asked for reads as the fallback.
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;

    void setString(std::string_view key, std::string_view value);
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void deleteKey(std::string_view key);

    const std::filesystem::path& file() const { return file_; }

private:
    const json::Json* find(std::string_view key) const;
    void set(std::string_view key, json::Json value);
    void load();
    void save() const;

    std::filesystem::path file_;
    json::Json values_ = json::Json::object();
};

}  // namespace engine::store
