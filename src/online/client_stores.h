// What the client remembers between runs: the preference store (the last user name) and the
// protected credential store (the last password). One pair per World, opened on first use;
// tests put in stores of their own before the menu starts.
#pragma once

#include <memory>

#include "platform/store/credential_store.h"
#include "platform/store/preference_store.h"

namespace online {

class ClientStores {
public:
    // The stores of the current world.
    static ClientStores& current();

    engine::store::PreferenceStore& preferences();
    engine::store::CredentialStore& credentials();
    void setPreferences(std::unique_ptr<engine::store::PreferenceStore> store) {
        preferences_ = std::move(store);
    }
    void setCredentials(std::unique_ptr<engine::store::CredentialStore> store) {
        credentials_ = std::move(store);
    }

private:
    std::unique_ptr<engine::store::PreferenceStore> preferences_;
    std::unique_ptr<engine::store::CredentialStore> credentials_;
};

}  // namespace online
