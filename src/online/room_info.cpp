/*
 * Keeps a room's seats: the player ids in a list, and the names and scores in separate numbered
 * fields. nameField and scoreField map a seat index to those fields, so the getters, setters and
 * MoveSeat work by index. One serialize function both writes a room and reads it back, and rejects
 * a read room whose seats or state do not fit.
 */
#include "online/room_info.h"

#include <algorithm>
#include <cassert>
#include <type_traits>
#include <utility>

#include "online/account_database.h"
#include "platform/core/log.h"
#include "platform/net/stream.h"

namespace online {

RoomInfo::RoomInfo(int id, RoomUnique unique, int seats, std::uint64_t p1, bool ai, float now)
    : roomID(id), roomUnique(unique), maxPlayer(seats), isAI(ai) {
    // Makes at least one seat, so the first player always has a place; 0 marks an empty seat.
    players.assign(static_cast<std::size_t>(std::max(seats, 1)), 0);
    players[0] = p1;
    createTime = now;
}

int RoomInfo::PlayerCurrent() const {
    // Counts people only: seats holding 7, aiID, 0 and 0 give 1.
    return static_cast<int>(std::count_if(players.begin(), players.end(),
                                          [](std::uint64_t p) { return p != 0 && p != aiID; }));
}

// Self is deduced as const or not, so one body serves both the getters and the setters. An index
// outside the named seats gives null.
template <typename Self>
auto* RoomInfo::nameField(Self& self, int id) {
    using Text = std::conditional_t<std::is_const_v<Self>, const std::string, std::string>;
    Text* fields[] = {&self.player1Name, &self.player2Name, &self.player3Name, &self.player4Name};
    return id >= 0 && id < kNamedSeats ? fields[id] : nullptr;
}

template <typename Self>
auto* RoomInfo::scoreField(Self& self, int id) {
    using Score =
        std::conditional_t<std::is_const_v<Self>, const UserGameScoreStruct, UserGameScoreStruct>;
    Score* fields[] = {&self.player1Score, &self.player2Score, &self.player3Score,
                       &self.player4Score};
    return id >= 0 && id < kNamedSeats ? fields[id] : nullptr;
}

std::string RoomInfo::GetName(int id) const {
    const std::string* name = nameField(*this, id);
    return name ? *name : std::string();
}

std::optional<UserGameScore> RoomInfo::GetScore(int id) const {
    const UserGameScoreStruct* score = scoreField(*this, id);
    if (score == nullptr) return std::nullopt;
    return score->ConvertToClass();
}

void RoomInfo::SetSeatInfo(int id, const std::string& name, const UserGameScore* score) {
    std::string* seatName = nameField(*this, id);
    if (seatName == nullptr) return;
    *seatName = UserGameScoreStruct::Fit(name);
    // The index was checked through the name, so this pointer is not null. The record is cleared
    // first so that nothing of an earlier occupant remains.
    UserGameScoreStruct* record = scoreField(*this, id);
    *record = UserGameScoreStruct{};
    record->Set(score);
}

// An empty name clears the seat without asking the database. A name with no account is logged and
// still seated as given, without a score; a found one is seated under the account's own spelling.
void RoomInfo::SetNameAndScoreInfo(int id, const std::string& n, AccountDatabase& db) {
    if (n.empty()) {
        SetSeatInfo(id, n, nullptr);
        return;
    }
    std::optional<User> user = db.GetUserInfo(n);
    if (!user)
        engine::Log::errorf("rooms", "seat {} of room {}: no account {}", id, roomID,
                            engine::Log::clientText(n));
    std::optional<UserGameScore> score =
        user ? db.GetUserGameScore(roomUnique.type, n) : std::nullopt;
    SetSeatInfo(id, user ? user->Name : n, score ? &*score : nullptr);
}

void RoomInfo::MoveSeat(int from, int to) {
    // Both seats must be named and within the room's size. The assert vanishes in builds with
    // NDEBUG, so callers have to ensure this themselves.
    assert(from >= 0 && from < kNamedSeats && to >= 0 && to < kNamedSeats && from < maxPlayer &&
           to < maxPlayer);
    auto index = [](int seat) { return static_cast<std::size_t>(seat); };
    // Whoever sat at `to` is overwritten, and `from` is left empty. With equal indices the seat
    // keeps its contents, since the old value is written back after the clearing.
    players[index(to)] = std::exchange(players[index(from)], 0);
    *nameField(*this, to) = std::exchange(*nameField(*this, from), std::string());
    *scoreField(*this, to) = std::exchange(*scoreField(*this, from), UserGameScoreStruct{});
}

// The order of the calls is the wire format, so writer and reader must change together.
void serialize(engine::net::Stream& s, RoomInfo& room) {
    using engine::net::serialize;
    serialize(s, room.roomID);
    serialize(s, room.roomUnique);
    serialize(s, room.roomState);
    serialize(s, room.maxPlayer);
    serialize(s, room.totalSteps);
    serialize(s, room.startGameTime);
    serialize(s, room.createTime);
    serialize(s, room.player1Score);
    serialize(s, room.player2Score);
    serialize(s, room.player3Score);
    serialize(s, room.player4Score);
    serialize(s, room.players, RoomInfo::kNamedSeats);
    serializeFixedText(s, room.player1Name);
    serializeFixedText(s, room.player2Name);
    serializeFixedText(s, room.player3Name);
    serializeFixedText(s, room.player4Name);
    serialize(s, room.isAI);
    // Every reader indexes the seats by the seat count.
    bool seatsFit =
        room.maxPlayer >= 1 && room.players.size() == static_cast<std::size_t>(room.maxPlayer);
    // A number read from the stream need not be a RoomState, so it is range-checked as an int. A
    // room read with maxPlayer 4 but two players fails as well.
    int state = static_cast<int>(room.roomState);
    if (s.isReading() && (!seatsFit || state < 0 || state > static_cast<int>(RoomState::Finish)))
        s.fail();
}

}  // namespace online
