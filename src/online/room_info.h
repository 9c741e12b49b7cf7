// One room: its key, state, seats and step count, with the display name and score record of
// each of its first four seats. The server keeps the records; a client reads the copy of its
// own room.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/room_state.h"
#include "online/room_unique.h"
#include "online/user_game_score_struct.h"

namespace engine::net {
class Stream;
}

namespace online {

class AccountDatabase;

class RoomInfo {
public:
    // The seat value of a computer player: all 64 bits set.
    static constexpr std::uint64_t aiID = ~std::uint64_t{0};
    // Only seats 0 to 3 carry a name and a score record.
    static constexpr int kNamedSeats = 4;

    int roomID = 0;
    RoomUnique roomUnique;
    RoomState roomState = RoomState::Wait;
    int maxPlayer = 0;
    std::vector<std::uint64_t> players;  // one client id per seat; 0 empty, aiID a computer
    float startGameTime = 0;
    float createTime = 0;
    int totalSteps = 0;
    bool isAI = false;

    // An empty record, as the network reader fills it.
    RoomInfo() = default;
    // A new waiting room on the server: seat 0 holds p1, every other seat is empty.
    RoomInfo(int id, RoomUnique unique, int seats, std::uint64_t p1, bool ai, float now);

    // Seats that hold a human player (neither empty nor a computer).
    int PlayerCurrent() const;
    // The display name of seat id; the empty text for a seat without a name field.
    std::string GetName(int id) const;
    // The score record of seat id; none for a seat without one.
    std::optional<UserGameScore> GetScore(int id) const;
    // Writes seat id's name (cut to fit) and score record (all zero when score is absent);
    // a seat outside 0 to 3 changes nothing.
    void SetSeatInfo(int id, const std::string& name, const UserGameScore* score);
    // Server: seat id's name and score record from account n in the room's mode (the row is
    // made when missing); the empty text clears them. Throws as the database's look-ups do.
    void SetNameAndScoreInfo(int id, const std::string& n, AccountDatabase& db);

    // Moves the player of seat from, with its name and score record, into seat to; from is left
    // empty. Both seats must be named seats of the room.
    void MoveSeat(int from, int to);

    friend void serialize(engine::net::Stream& s, RoomInfo& room);

private:
    // The name and score fields of seat id, or null; for const and mutable records alike.
    template <typename Self>
    static auto* nameField(Self& self, int id);
    template <typename Self>
    static auto* scoreField(Self& self, int id);

    std::string player1Name, player2Name, player3Name, player4Name;
    UserGameScoreStruct player1Score, player2Score, player3Score, player4Score;
};

}  // namespace online
