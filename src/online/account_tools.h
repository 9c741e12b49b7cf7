// The account service's maintenance routines as tools of a server's data folder, run from the
// command line while no game needs them: each opens the folder's database and settings itself.
#pragma once

#include <filesystem>

namespace online {

// Deletes through the administrator path every account whose user name or nickname is longer
// than a name may be; returns how many, or -1 when the database cannot be opened or fails.
int ClearLongNameUsers(const std::filesystem::path& dataFolder);
// Makes the hundred random test accounts with the test password of the folder's server
// settings; returns how many, or -1 when that password is empty or the database fails.
int AddRandomTestUsers(const std::filesystem::path& dataFolder);

}  // namespace online
