// Making computer accounts, which the game never makes itself: the account tool's job.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace online {

// Adds a computer account (nickname equal to the user name, a zero row in every mode) for every
// name not yet taken as a user name or nickname, in the database of `dataFolder`. Returns how
// many were made, or -1 when the database cannot be opened.
int AddComputerAccounts(const std::filesystem::path& dataFolder,
                        const std::vector<std::string>& names);

}  // namespace online
