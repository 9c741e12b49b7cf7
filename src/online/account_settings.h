// The account service's server settings. The secrets here are never logged, shown or sent.
#pragma once

#include <string>

#include "online/password_hasher.h"

namespace online {

struct AccountSettings {
    // Lets an administrator delete any account by user name or nickname; empty turns that off.
    std::string adminCode;
    // Password of the accounts the test-user routine makes; without one it makes none.
    std::string testUserPassword;
    // Whether the test-user routine runs at all.
    bool testUsers = false;
    PasswordHasher::Cost hashCost = PasswordHasher::Cost::interactive();
};

}  // namespace online
