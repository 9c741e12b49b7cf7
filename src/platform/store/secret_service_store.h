// Credentials kept by the desktop Secret Service (GNOME Keyring, KWallet, KeePassXC ...) through
// libsecret, under the schema "org.oddboards.Credential" with one attribute "key". Every call is
// bounded in time, because a locked or stuck keyring must not freeze the game's frame for long.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/credential_store.h"

namespace engine::store {

class SecretServiceStore : public CredentialStore {
public:
    static constexpr std::chrono::milliseconds kDefaultLimit{3000};

    // Whether a Secret Service runs on the session bus or can be started there. Without a session
    // bus it answers false at once instead of letting D-Bus try to launch one.
    static bool answers(std::chrono::milliseconds limit = kDefaultLimit);

    explicit SecretServiceStore(std::chrono::milliseconds limit = kDefaultLimit);

    bool save(std::string_view key, std::string_view secret) override;
    std::optional<std::string> load(std::string_view key) override;
    bool remove(std::string_view key) override;

private:
    std::chrono::milliseconds limit_;
    // Our reference to the shared session-bus connection (a GDBusConnection) that libsecret uses.
    std::shared_ptr<void> bus_;
};

}  // namespace engine::store
