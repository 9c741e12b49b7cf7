// The account logged in on this client, per World: none until a login succeeds.
#pragma once

#include <optional>

#include "online/user.h"

namespace online {

class LocalUser {
public:
    // The logged-in account, or null.
    static const User* localUser();
    static void setLocalUser(std::optional<User> user);

private:
    std::optional<User> user_;
    static LocalUser& state();
};

}  // namespace online
