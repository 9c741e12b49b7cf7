// An account: login name, hashed password, nickname and the computer-account flag.
#pragma once

#include <string>

#include "platform/sql/table.h"

namespace online {

struct User {
    std::string UserName;
    std::string Password;
    std::string Name;
    bool AI = false;

    User() = default;
    User(std::string userName, std::string password, std::string name)
        : UserName(std::move(userName)), Password(std::move(password)), Name(std::move(name)) {}

    // Accounts are the same account when their login names are equal.
    friend bool operator==(const User& a, const User& b) { return a.UserName == b.UserName; }

    // The table "User".
    static const engine::sql::Table<User>& table();
};

}  // namespace online
