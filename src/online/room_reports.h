// What the server has accepted from each room's players: which seats' results of the room's
// current game were reported, and how many minutes of play each player reported, so no one can
// report a result twice or play time faster than time passes.
#pragma once

#include <map>
#include <set>

#include "platform/net/client_id.h"

namespace online {

class RoomReports {
public:
    // Extra minutes a player may report beyond the room's age, for reports sent on the minute.
    static constexpr double kSlackMinutes = 1;

    // Notes seat's result of the game that started at gameStart in room; false when it was
    // noted already. A game that started later replaces the room's earlier one.
    bool takeResult(int room, float gameStart, int seat);
    // Counts minutes of player's play in room; false (nothing counted) when that would pass the
    // room's age in minutes plus the slack.
    bool takeMinutes(int room, engine::net::ClientId player, int minutes, double roomAgeSeconds);
    // Forgets a room that closed.
    void forget(int room) { rooms_.erase(room); }

private:
    struct Room {
        float gameStart = -1;
        std::set<int> reportedSeats;
        std::map<engine::net::ClientId, int> minutes;
    };
    std::map<int, Room> rooms_;
};

}  // namespace online
