// The server's table of logins: which account each connection is logged in as.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace online {

using ClientId = std::uint64_t;

class LoginTable {
public:
    // The user name logged in on `id`, or null.
    const std::string* nameOf(ClientId id) const;
    bool holdsName(std::string_view userName) const;
    // Adds `id` -> `userName`; an entry `id` already has is kept as it is.
    void add(ClientId id, std::string userName);
    void remove(ClientId id);
    // Removes every entry that names `userName`.
    void removeName(std::string_view userName);
    // Removes the entries of connections not in `connected` (sorted or not).
    void keepOnly(const std::vector<ClientId>& connected);
    size_t size() const { return entries_.size(); }

private:
    std::map<ClientId, std::string> entries_;
};

}  // namespace online
