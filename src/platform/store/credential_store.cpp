#include "platform/store/credential_store.h"

#include "platform/core/log.h"
#include "platform/store/secret_service_store.h"

namespace engine::store {

bool MemoryCredentialStore::save(std::string_view key, std::string_view secret) {
    secrets_.insert_or_assign(std::string(key), std::string(secret));
    return true;
}

std::optional<std::string> MemoryCredentialStore::load(std::string_view key) {
    // The map's transparent comparator lets a string_view search without building a string.
    auto it = secrets_.find(key);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

bool MemoryCredentialStore::remove(std::string_view key) {
    auto it = secrets_.find(key);
    if (it != secrets_.end()) secrets_.erase(it);
    // True for an absent key too: nothing is kept under it afterwards.
    return true;
}

NullCredentialStore::NullCredentialStore() {
    Log::info("store", "no Secret Service answers: saved passwords are not kept on this device");
}

bool NullCredentialStore::save(std::string_view, std::string_view) {
    return false;
}
std::optional<std::string> NullCredentialStore::load(std::string_view) {
    return std::nullopt;
}
bool NullCredentialStore::remove(std::string_view) {
    return true;
}

std::unique_ptr<CredentialStore> openCredentialStore() {
    if (SecretServiceStore::answers()) return std::make_unique<SecretServiceStore>();
    return std::make_unique<NullCredentialStore>();
}

}  // namespace engine::store
