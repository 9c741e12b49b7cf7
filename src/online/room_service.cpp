/*
 * Keeps the server's rooms in one vector and moves each through waiting, started and finished as
 * requests, fill-in passes and disconnects arrive. A join request is tested, then matched to a
 * waiting room with an equal key or given a new room; the game starts when the last seat fills or
 * computers take the empty ones. Leaving and disconnects either free a seat or close the whole
 * room, and closeRoom alone removes a room, together with its report counts and computer accounts.
 * Pointers and references to rooms point into the vector, so none may be used after a room is
 * added or removed.
 */
#include "online/room_service.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "online/account_database.h"
#include "online/computer_account_pool.h"
#include "online/login_table.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/network.h"

namespace online {
namespace {

constexpr const char* kModule = "rooms";

constexpr const char* kUserNotFound = "User not found";
constexpr const char* kRoomNoEmpty = "Room no empty";
constexpr const char* kBadSeatCount = "Seat count not allowed";
constexpr const char* kBadGameType = "Game type not allowed";
constexpr const char* kAlreadySeated = "Already in a room";

bool isHuman(ClientId id) {
    return id != engine::net::kNoClientId && id != RoomInfo::aiID;
}

bool seatCountAllowed(int maxPlayer) {
    return maxPlayer == 1 || maxPlayer == 2 || maxPlayer == 4;
}

bool isMode(ChessGameType type) {
    int v = static_cast<int>(type);
    return v >= 1 && v <= kChessGameTypeCount;
}

// Given kNoClientId it finds the first empty seat, which joinWaitingRoom relies on: with players
// {7, 0, 0, 0} it returns 1, and for client 7 it returns 0.
int firstSeatOf(const RoomInfo& room, ClientId id) {
    auto it = std::find(room.players.begin(), room.players.end(), id);
    return it == room.players.end() ? -1 : static_cast<int>(it - room.players.begin());
}

}  // namespace

RoomService::RoomService(engine::net::Network& network, const engine::Time& time,
                         AccountDatabase& db, LoginTable& logins, ComputerAccountPool& pool)
    : network_(network), time_(time), db_(db), logins_(logins), pool_(pool) {}

// Every room time comes from this one clock, so the difference of two is an age in seconds.
float RoomService::now() const {
    return static_cast<float>(time_.time);
}

bool RoomService::callerChecked(ClientId sender, ClientId user, std::string_view what) const {
    if (sender == user) return true;
    engine::Log::errorf(kModule, "{} from client {} names client {}: ignored", what, sender, user);
    return false;
}

// ---- look-ups

RoomInfo* RoomService::roomHolding(ClientId id) {
    return const_cast<RoomInfo*>(std::as_const(*this).roomHolding(id));
}

const RoomInfo* RoomService::roomHolding(ClientId id) const {
    auto it = std::find_if(rooms_.begin(), rooms_.end(),
                           [id](const RoomInfo& r) { return firstSeatOf(r, id) >= 0; });
    return it == rooms_.end() ? nullptr : &*it;
}

// Measures the distance from the start of rooms_, so room must be an element of that vector, not a
// copy.
std::size_t RoomService::indexOf(const RoomInfo& room) const {
    return static_cast<std::size_t>(&room - rooms_.data());
}

std::vector<ClientId> RoomService::humans(const RoomInfo& room, ClientId except) {
    std::vector<ClientId> out;
    for (ClientId id : room.players)
        if (isHuman(id) && id != except) out.push_back(id);
    return out;
}

std::optional<std::vector<ClientId>> RoomService::GetRoomOtherPlayerId(ClientId sender) const {
    const RoomInfo* room = roomHolding(sender);
    if (room == nullptr) return std::nullopt;
    return humans(*room, sender);
}

int RoomService::resultSeat(const RoomInfo& room, ClientId caller,
                            const std::string& userName) const {
    // The caller's own login is tried before the computers' names. In a computer room with
    // computers in seats 1 to 3, the name shown on seat 2 gives 2, and a name found nowhere gives
    // -1.
    int own = firstSeatOf(room, caller);
    const std::string* login = logins_.nameOf(caller);
    if (login && *login == userName) return own;
    if (!room.isAI || own != 0) return -1;
    for (int s = 1; s < room.maxPlayer; ++s)
        if (room.players[static_cast<std::size_t>(s)] == RoomInfo::aiID &&
            room.GetName(s) == userName)
            return s;
    return -1;
}

bool RoomService::TakeResultReport(ClientId caller, const std::string& userName,
                                   ChessGameType type) {
    const RoomInfo* room = roomHolding(caller);
    if (room == nullptr || room->roomUnique.type != type) return false;
    if (room->roomState != RoomState::Start && room->roomState != RoomState::Finish) return false;
    int seat = resultSeat(*room, caller, userName);
    // takeResult stays last because it notes the seat: a report refused by an earlier test uses
    // nothing up. startGameTime tells one game of the room from another.
    return seat >= 0 && reports_.takeResult(room->roomID, room->startGameTime, seat);
}

bool RoomService::TakePlayTimeReport(ClientId caller, ChessGameType type, int minutes) {
    const RoomInfo* room = roomHolding(caller);
    if (room == nullptr || room->roomUnique.type != type) return false;
    return reports_.takeMinutes(room->roomID, caller, minutes, now() - room->createTime);
}

void RoomService::sendRoom(std::string_view call, const std::vector<ClientId>& targets,
                           const RoomInfo& room) {
    network_.callClientRpc(call, targets, room);
}

// ---- matching

std::optional<std::string> RoomService::joinRefusal(ClientId sender, const RoomUnique& key,
                                                    const std::string& userName, int maxPlayer) {
    std::vector<ClientId> connected = network_.connectedClientIds();
    bool isConnected = std::find(connected.begin(), connected.end(), sender) != connected.end();
    const std::string* login = logins_.nameOf(sender);
    // Stays false unless the look-up finds a row, so a gone connection, a login other than
    // userName and a missing account all get the same answer.
    bool account = false;
    if (isConnected && login && *login == userName)
        db_.request("join request", [&] { account = db_.GetUserInfo(*login).has_value(); });
    if (!account) return kUserNotFound;
    if (!seatCountAllowed(maxPlayer)) return kBadSeatCount;
    if (!isMode(key.type)) return kBadGameType;
    // Keeps a client in one room at a time, which roomHolding counts on when it returns the first
    // match.
    if (roomHolding(sender)) return kAlreadySeated;
    return std::nullopt;
}

void RoomService::JoinOrCreateRoom(ClientId sender, const RoomUnique& key, ClientId joinUser,
                                   const std::string& userName, int maxPlayer) {
    if (!callerChecked(sender, joinUser, "join request")) return;
    if (std::optional<std::string> refusal = joinRefusal(sender, key, userName, maxPlayer)) {
        engine::Log::errorf(kModule, "join request of client {} refused: {}", sender, *refusal);
        network_.callClientRpc("JoinFailedClientRpc", {sender}, *refusal);
        return;
    }
    // The account seated is the connection's login, which the refusal test found equal to userName.
    const std::string name = *logins_.nameOf(sender);
    // A one-seat request skips the search, as its room starts at once and takes nobody else.
    // Otherwise the oldest waiting room with an equal key is used, since rooms_ is in creation
    // order, and the joiner plays with that room's seat count.
    if (maxPlayer != 1) {
        auto waiting = std::find_if(rooms_.begin(), rooms_.end(), [&](const RoomInfo& r) {
            return r.roomState == RoomState::Wait && r.roomUnique == key;
        });
        if (waiting != rooms_.end()) {
            joinWaitingRoom(*waiting, sender, name);
            return;
        }
    }
    createRoom(sender, key, name, maxPlayer);
}

void RoomService::seat(RoomInfo& room, int seatIndex, ClientId id, const std::string& name) {
    // The id is written before the name and score are looked up. An empty name, used when a seat
    // is freed, clears both without a database request.
    room.players[static_cast<std::size_t>(seatIndex)] = id;
    if (name.empty())
        room.SetSeatInfo(seatIndex, name, nullptr);
    else
        db_.request("seating a player", [&] { room.SetNameAndScoreInfo(seatIndex, name, db_); });
}

void RoomService::joinWaitingRoom(RoomInfo& room, ClientId sender, const std::string& name) {
    int free = firstSeatOf(room, engine::net::kNoClientId);
    if (free < 0) {
        network_.callClientRpc("JoinFailedClientRpc", {sender}, std::string(kRoomNoEmpty));
        return;
    }
    seat(room, free, sender, name);
    // The joiner waits without a room until the last seat is taken.
    if (firstSeatOf(room, engine::net::kNoClientId) >= 0) return;
    // Leaving Wait takes the room out of matching. The last joiner is told of its room first, then
    // every human gets the start, with startGameTime already set.
    room.roomState = RoomState::Start;
    sendRoom("JoinSucceedClientRpc", {sender}, room);
    room.startGameTime = now();
    sendRoom("GameStartClientRpc", humans(room), room);
}

void RoomService::createRoom(ClientId sender, const RoomUnique& key, const std::string& name,
                             int maxPlayer) {
    // Room numbers count up and skip 0, which names no room.
    lastRoomId_ = lastRoomId_ == std::numeric_limits<int>::max() ? 1 : lastRoomId_ + 1;
    // The constructor puts sender in seat 0, and seat then adds the name and score. Adding a room
    // may move all the others in memory, so no earlier room reference holds after this.
    RoomInfo& room = rooms_.emplace_back(lastRoomId_, key, maxPlayer, sender, false, now());
    seat(room, 0, sender, name);
    sendRoom("CreateRoomSucceedClientRpc", {sender}, room);
    if (maxPlayer == 1) {
        room.roomState = RoomState::Start;
        room.startGameTime = now();
        sendRoom("GameStartClientRpc", {sender}, room);
    }
    engine::Log::infof(kModule, "New Room Created,total Rooms:{}", rooms_.size());
}

// ---- steps and leaving

void RoomService::StepAdd(ClientId sender, ClientId user) {
    if (!callerChecked(sender, user, "step count")) return;
    if (RoomInfo* room = roomHolding(user)) ++room->totalSteps;
}

void RoomService::UserLeaveRoom(ClientId sender, ClientId user, UserLeaveRoomReason reason) {
    if (!callerChecked(sender, user, "leaving")) return;
    // A quit that finds the room still waiting just frees the seat; one that arrives after the
    // start closes the room for everyone in it.
    bool quit = reason == UserLeaveRoomReason::QuitMatch;
    if (RoomInfo* room = roomHolding(user)) {
        if (quit && room->roomState != RoomState::Wait)
            quitStartedRoom(*room, user);
        else
            leaveRoom(*room, user, reason);
    }
    // The client ignores room starts from pressing cancel until this answer, which follows
    // every start the server sent it before the cancel.
    if (quit) network_.callClientRpc("QuitMatchSucceedClientRpc", {sender});
}

void RoomService::leaveRoom(RoomInfo& room, ClientId user, UserLeaveRoomReason reason) {
    // Finish keeps new joiners out, because matching looks only at rooms in Wait.
    room.roomState =
        reason == UserLeaveRoomReason::FinishGame ? RoomState::Finish : RoomState::Wait;
    for (int s = 0; s < room.maxPlayer; ++s)
        if (room.players[static_cast<std::size_t>(s)] == user)
            seat(room, s, engine::net::kNoClientId, {});
    // Comes last, since closeRoom erases the element that room refers to.
    if (room.PlayerCurrent() == 0) closeRoom(indexOf(room));
}

// A cancel that crossed the room's start leaves a game nobody can play on: the room closes as a
// disconnect closes it, but a game in which no step was played costs nobody a point.
void RoomService::quitStartedRoom(RoomInfo& room, ClientId user) {
    engine::Log::infof(kModule, "client {} quit room {} after it started: the room closes", user,
                       room.roomID);
    bool played = room.totalSteps > 0;
    if (room.roomState == RoomState::Start && room.maxPlayer >= 2 && played)
        penaliseLeaver(room, user);
    // The score change has to come first: it reads the seats, steps and start time of the room
    // erased here.
    closeLeftRoom(room, user);
}

void RoomService::closeLeftRoom(RoomInfo& room, ClientId leaver) {
    // Collected before closeRoom destroys the room, so that the others can still be told
    // afterwards.
    std::vector<ClientId> others = humans(room, leaver);
    closeRoom(indexOf(room));
    network_.callClientRpc("ForceLeaveRoomClientRpc", others);
}

void RoomService::closeRoom(std::size_t index) {
    const RoomInfo& room = rooms_[index];
    // Starts at 1 because the fill-in gives seat 0 to the human. The names and the room number are
    // read before the erase, which ends the reference.
    for (int s = 1; s < room.maxPlayer; ++s)
        if (room.players[static_cast<std::size_t>(s)] == RoomInfo::aiID)
            pool_.ReturnAI(room.GetName(s));
    reports_.forget(room.roomID);
    rooms_.erase(rooms_.begin() + static_cast<std::ptrdiff_t>(index));
}

// ---- computer fill-in and login sweep

void RoomService::CheckAIMode() {
    for (RoomInfo& room : rooms_) {
        // createTime is not renewed when somebody leaves. A four-seat room with two humans is not
        // due even after 60 s, but becomes due on the next pass once one of them quits. Filling
        // neither adds nor removes rooms, so the loop over rooms_ stays valid.
        bool due = room.roomState == RoomState::Wait && room.PlayerCurrent() == 1 &&
                   room.roomUnique.timeLimitType == TimeLimitType::t_10min_60s &&
                   now() - room.createTime >= kFillInAfterSeconds;
        if (due) fillWithComputers(room);
    }
}

void RoomService::fillWithComputers(RoomInfo& room) {
    // The framework plays a computer room from seat 0, so a human left in a later seat by a
    // player who quit moves there first.
    int human = static_cast<int>(std::find_if(room.players.begin(), room.players.end(), isHuman) -
                                 room.players.begin());
    if (human != 0 && room.players[0] == engine::net::kNoClientId) room.MoveSeat(human, 0);
    std::vector<std::string> seated;
    for (int s = 0; s < room.maxPlayer; ++s) {
        if (room.players[static_cast<std::size_t>(s)] != engine::net::kNoClientId) continue;
        // The pool is given the names already drawn for this room. The drawn name becomes the
        // seat's name, by which closeRoom later returns the account.
        seated.push_back(pool_.GetRandomAI(seated));
        seat(room, s, RoomInfo::aiID, seated.back());
    }
    room.isAI = true;
    room.startGameTime = now();
    room.roomState = RoomState::Start;
    sendRoom("StartGameWithAIClientRpc", humans(room), room);
}

void RoomService::ServerCheckUserOnline() {
    logins_.keepOnly(network_.connectedClientIds());
}

// ---- disconnects

void RoomService::ClientDisConnected(ClientId user) {
    engine::Log::infof(kModule, "ClientDisconnected ID:{}.Current User Count:{}", user,
                       network_.connectedClientIds().size());
    if (RoomInfo* room = roomHolding(user)) {
        // Unlike a quit, a lost connection costs the point even when no step was played; a
        // finished room closes without a score change.
        if (room->roomState == RoomState::Start && room->maxPlayer >= 2)
            penaliseLeaver(*room, user);
        if (room->roomState == RoomState::Start || room->roomState == RoomState::Finish) {
            closeLeftRoom(*room, user);
        } else {
            seat(*room, firstSeatOf(*room, user), engine::net::kNoClientId, {});
            if (room->PlayerCurrent() == 0) closeRoom(indexOf(*room));
        }
    }
    // Must follow penaliseLeaver, which finds the leaver's account through this login.
    logins_.remove(user);
}

void RoomService::penaliseLeaver(const RoomInfo& room, ClientId leaver) {
    int type = static_cast<int>(room.roomUnique.type);
    // Both limits are exclusive: 20 steps in 300 s change only the leaver's score, while 21 steps,
    // or 301 s without a step, also reward the others.
    bool rewardOthers =
        room.totalSteps > kRewardedSteps || now() - room.startGameTime > kRewardedSeconds;
    db_.request("disconnect score", [&] {
        if (const std::string* name = logins_.nameOf(leaver))
            db_.ScoreChange(*name, type, -1, 0, 0, 0);
        if (!rewardOthers) return;
        // Computers get nothing, as humans leaves them out, and a player without a login is
        // skipped.
        for (ClientId other : humans(room, leaver))
            if (const std::string* name = logins_.nameOf(other))
                db_.ScoreChange(*name, type, 1, 0, 0, 0);
    });
}

}  // namespace online
