/*
 * Hands out the two stores held by the current world's ClientStores service.
 */
#include "online/client_stores.h"

#include "platform/core/world.h"

namespace online {

ClientStores& ClientStores::current() {
    return engine::World::current().service<ClientStores>();
}

engine::store::PreferenceStore& ClientStores::preferences() {
    // A store put in earlier is kept; replacing it later invalidates references already handed
    // out.
    if (!preferences_) preferences_ = std::make_unique<engine::store::PreferenceStore>();
    return *preferences_;
}

engine::store::CredentialStore& ClientStores::credentials() {
    if (!credentials_) credentials_ = engine::store::openCredentialStore();
    return *credentials_;
}

}  // namespace online
