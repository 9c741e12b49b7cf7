/*
 * Reads and replaces the account held by the current World's LocalUser service.
 */
#include "online/local_user.h"

#include "platform/core/world.h"

namespace online {

LocalUser& LocalUser::state() {
    return engine::World::current().service<LocalUser>();
}

const User* LocalUser::localUser() {
    const std::optional<User>& user = state().user_;
    // Points into the stored value, so a later setLocalUser can change or end it.
    return user ? &*user : nullptr;
}

void LocalUser::setLocalUser(std::optional<User> user) {
    state().user_ = std::move(user);
}

}  // namespace online
