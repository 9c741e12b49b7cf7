/*
 * Maps connection ids to user names; a search by name has to scan the entries.
 */
#include "online/login_table.h"

#include <algorithm>

namespace online {

const std::string* LoginTable::nameOf(ClientId id) const {
    auto it = entries_.find(id);
    // Points into the map, so it is valid only until that entry is removed.
    return it == entries_.end() ? nullptr : &it->second;
}

bool LoginTable::holdsName(std::string_view userName) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e.second == userName; });
}

void LoginTable::add(ClientId id, std::string userName) {
    // emplace does nothing for an id already present: after 7 -> a, adding 7 -> b leaves a.
    entries_.emplace(id, std::move(userName));
}

void LoginTable::remove(ClientId id) {
    entries_.erase(id);
}

void LoginTable::removeName(std::string_view userName) {
    std::erase_if(entries_, [&](const auto& e) { return e.second == userName; });
}

void LoginTable::keepOnly(const std::vector<ClientId>& connected) {
    // An empty connected list clears the whole table.
    std::erase_if(entries_, [&](const auto& e) {
        return std::find(connected.begin(), connected.end(), e.first) == connected.end();
    });
}

}  // namespace online
