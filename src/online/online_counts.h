// The online user counts per room key that the server sends every client as "Query": users in
// started and waiting rooms, plus a made-up figure for each ten-minute key that changes each
// minute, and the total first. A player in a started room receives only its own key's entry.
#pragma once

#include <string>
#include <vector>

#include "online/room_info.h"
#include "online/user_count_in_game.h"
#include "platform/net/client_id.h"

namespace online {

// The made-up figure of a ten-minute key: kMadeUpBase plus a draw from -kMadeUpSpread to
// kMadeUpSpread.
inline constexpr int kMadeUpBase = 30;
inline constexpr int kMadeUpSpread = 7;

// The sixty ten-minute keys with a made-up figure, in the order whose position seeds it.
std::vector<RoomUnique> PrecomputeRoom60s();
const std::vector<RoomUnique>& cachedRoom60s();

// The made-up figure of the cached key at position in the given minute of the hour.
int madeUpCount(int position, int minute);

// The whole list: the total, then started rooms' keys, the cached keys, waiting rooms' keys.
std::vector<UserCountInGame> CountGameUsers(const std::vector<RoomInfo>& rooms, int minute);

// One "Query" parameter text and every client it is sent to, so it is encoded once.
struct CountDelivery {
    std::vector<engine::net::ClientId> clients;
    std::string paras;
};
// Each started room's humans get their key's entry (one delivery per key, the players in table
// and seat order); every other connected client the whole list (one delivery, last, made only
// when someone gets it).
std::vector<CountDelivery> CountDeliveries(const std::vector<RoomInfo>& rooms,
                                           const std::vector<UserCountInGame>& list,
                                           const std::vector<engine::net::ClientId>& connected);

// The "Query" parameter text: the entries as a JSON array under "0".
std::string QueryParas(const std::vector<UserCountInGame>& entries);

}  // namespace online
