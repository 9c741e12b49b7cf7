// The server's rooms: join requests matched into rooms by key, step counts, leaving, the
// computer fill-in of waiting ten-minute rooms, the login sweep and the handling of a
// disconnect. Each request names the connection it came from; replies go out as client calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/room_info.h"
#include "online/room_reports.h"
#include "online/user_leave_room_reason.h"
#include "platform/net/client_id.h"

namespace engine {
struct Time;
}
namespace engine::net {
class Network;
}

namespace online {

class AccountDatabase;
class ComputerAccountPool;
class LoginTable;

using engine::net::ClientId;

class RoomService {
public:
    // A waiting ten-minute room this old (s) with one human gets computer players.
    static constexpr float kFillInAfterSeconds = 5;
    // A room that counted more steps, or played longer (s), rewards those a leaver left behind.
    static constexpr int kRewardedSteps = 20;
    static constexpr float kRewardedSeconds = 300;

    RoomService(engine::net::Network& network, const engine::Time& time, AccountDatabase& db,
                LoginTable& logins, ComputerAccountPool& pool);

    // In each request `sender` is the calling connection's id; a request naming another id is
    // ignored.
    void JoinOrCreateRoom(ClientId sender, const RoomUnique& key, ClientId joinUser,
                          const std::string& userName, int maxPlayer);
    void StepAdd(ClientId sender, ClientId user);
    void UserLeaveRoom(ClientId sender, ClientId user, UserLeaveRoomReason reason);

    // One pass of the computer fill-in over every room.
    void CheckAIMode();
    // Forgets the logins of connections that are gone.
    void ServerCheckUserOnline();
    void ClientDisConnected(ClientId user);

    // The other human players of the room holding sender, in seat order; none when it is in no
    // room.
    std::optional<std::vector<ClientId>> GetRoomOtherPlayerId(ClientId sender) const;
    // Whether caller may report a finished game's result for userName in mode type now: for
    // its own seat, or a computer seat of the computer room it plays from seat 0, of a started
    // or just finished room of that mode, once per seat and game. A yes notes the seat.
    bool TakeResultReport(ClientId caller, const std::string& userName, ChessGameType type);
    // Whether caller may report minutes of its own play in mode type now: seated in a room of
    // that mode (waiting counts: the matching panel reports), and in all no more minutes than
    // the room has lasted. A yes counts them.
    bool TakePlayTimeReport(ClientId caller, ChessGameType type, int minutes);

    // The room table in creation order.
    const std::vector<RoomInfo>& rooms() const { return rooms_; }

private:
    float now() const;
    bool callerChecked(ClientId sender, ClientId user, std::string_view what) const;
    // Why a join request is refused, or none.
    std::optional<std::string> joinRefusal(ClientId sender, const RoomUnique& key,
                                           const std::string& userName, int maxPlayer);
    void seat(RoomInfo& room, int seatIndex, ClientId id, const std::string& name);
    void joinWaitingRoom(RoomInfo& room, ClientId sender, const std::string& name);
    void createRoom(ClientId sender, const RoomUnique& key, const std::string& name, int maxPlayer);
    void fillWithComputers(RoomInfo& room);
    void leaveRoom(RoomInfo& room, ClientId user, UserLeaveRoomReason reason);
    void quitStartedRoom(RoomInfo& room, ClientId user);
    void penaliseLeaver(const RoomInfo& room, ClientId leaver);
    // Removes a started or finished room that leaver left and sends its other humans to the
    // menu.
    void closeLeftRoom(RoomInfo& room, ClientId leaver);
    // Removes the room at index and frees its computer accounts.
    void closeRoom(std::size_t index);
    // The seat of room whose result caller may report for userName, or -1.
    int resultSeat(const RoomInfo& room, ClientId caller, const std::string& userName) const;

    RoomInfo* roomHolding(ClientId id);
    const RoomInfo* roomHolding(ClientId id) const;
    std::size_t indexOf(const RoomInfo& room) const;
    static std::vector<ClientId> humans(const RoomInfo& room,
                                        ClientId except = engine::net::kNoClientId);

    void sendRoom(std::string_view call, const std::vector<ClientId>& targets,
                  const RoomInfo& room);

    engine::net::Network& network_;
    const engine::Time& time_;
    AccountDatabase& db_;
    LoginTable& logins_;
    ComputerAccountPool& pool_;
    std::vector<RoomInfo> rooms_;
    RoomReports reports_;
    int lastRoomId_ = 0;
};

}  // namespace online
