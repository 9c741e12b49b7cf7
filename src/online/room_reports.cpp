/*
 * Decides, per room, whether a reported result or a span of play time still counts, and notes it
 * when it does.
 */
#include "online/room_reports.h"

namespace online {

bool RoomReports::takeResult(int room, float gameStart, int seat) {
    Room& r = rooms_[room];
    if (r.gameStart != gameStart) {
        r.gameStart = gameStart;
        r.reportedSeats.clear();
    }
    return r.reportedSeats.insert(seat).second;
}

bool RoomReports::takeMinutes(int room, engine::net::ClientId player, int minutes,
                              double roomAgeSeconds) {
    int& counted = rooms_[room].minutes[player];
    // At age 120 s the total may reach 3 minutes.
    if (counted + minutes > roomAgeSeconds / 60 + kSlackMinutes) return false;
    counted += minutes;
    return true;
}

}  // namespace online
