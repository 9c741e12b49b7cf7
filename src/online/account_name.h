// The length rule of user names and nicknames: the login screen's limit, which the server holds
// registrations and the account tools to as well, so a name that one side allows the other does.
#pragma once

#include <string_view>

namespace online {

// The longest user name or nickname, in display units (Utility::Text_Length).
inline constexpr int kMaxNameLength = 12;
// The reply to a name over that length, on the login screen and from the server alike.
inline constexpr const char* kNameTooLong = "用户名或昵称过长";

bool nameTooLong(std::string_view text);

}  // namespace online
