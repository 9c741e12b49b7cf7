// The protected credential store: secrets (a saved password) kept by the desktop's keyring, never
// in a plain file. Where no keyring answers nothing is kept, and the player types the password
// again.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::store {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // False when the secret could not be kept.
    virtual bool save(std::string_view key, std::string_view secret) = 0;
    virtual std::optional<std::string> load(std::string_view key) = 0;
    // False when a kept secret could not be removed.
    virtual bool remove(std::string_view key) = 0;
};

// Keeps secrets for the life of the object only; for tests and for worlds that need no keyring.
class MemoryCredentialStore : public CredentialStore {
public:
    bool save(std::string_view key, std::string_view secret) override;
    std::optional<std::string> load(std::string_view key) override;
    bool remove(std::string_view key) override;

private:
    std::map<std::string, std::string, std::less<>> secrets_;
};

// Stands in when no keyring answers: keeps nothing, and says so once in the log when made.
class NullCredentialStore : public CredentialStore {
public:
    NullCredentialStore();
    bool save(std::string_view key, std::string_view secret) override;
    std::optional<std::string> load(std::string_view key) override;
    bool remove(std::string_view key) override;
};

// The desktop Secret Service when one answers on the session bus, otherwise a NullCredentialStore.
// Decides at once when there is no session bus, so a headless machine never waits on D-Bus.
std::unique_ptr<CredentialStore> openCredentialStore();

}  // namespace engine::store
