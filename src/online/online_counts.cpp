#include "online/online_counts.h"

#include <algorithm>

#include "online/network_paras.h"
#include "platform/core/random.h"

namespace online {
namespace {

// The four (isMini, isCoorp) pairs of every mode, in their order.
constexpr std::pair<bool, bool> kFlagPairs[] = {
    {false, false}, {true, false}, {true, true}, {false, true}};
constexpr int kHoleMaps = 4;

// The entry of key, appended with count 0 when the list has none.
UserCountInGame& entryOf(std::vector<UserCountInGame>& list, const RoomUnique& key) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const UserCountInGame& e) { return e.roomUnique == key; });
    if (it != list.end()) return *it;
    return list.emplace_back(key);
}

bool isHuman(engine::net::ClientId id) {
    return id != engine::net::kNoClientId && id != RoomInfo::aiID;
}

}  // namespace

std::vector<RoomUnique> PrecomputeRoom60s() {
    std::vector<RoomUnique> keys;
    for (int mode = 1; mode <= kChessGameTypeCount; ++mode) {
        auto type = static_cast<ChessGameType>(mode);
        int maps = type == ChessGameType::Loop_Go_Hole ? kHoleMaps : 1;
        for (int map = 0; map < maps; ++map)
            for (auto [mini, coorp] : kFlagPairs)
                keys.push_back({type, mini, coorp, map, TimeLimitType::t_10min_60s});
    }
    return keys;
}

const std::vector<RoomUnique>& cachedRoom60s() {
    static const std::vector<RoomUnique> keys = PrecomputeRoom60s();
    return keys;
}

int madeUpCount(int position, int minute) {
    engine::Random random(static_cast<std::uint64_t>(position + minute));
    return kMadeUpBase + random.range(-kMadeUpSpread, kMadeUpSpread + 1);
}

std::vector<UserCountInGame> CountGameUsers(const std::vector<RoomInfo>& rooms, int minute) {
    std::vector<UserCountInGame> list;
    for (const RoomInfo& room : rooms)
        if (room.roomState == RoomState::Start)
            entryOf(list, room.roomUnique).count += room.maxPlayer;
    const std::vector<RoomUnique>& cached = cachedRoom60s();
    for (std::size_t n = 0; n < cached.size(); ++n)
        entryOf(list, cached[n]).count += madeUpCount(static_cast<int>(n), minute);
    for (const RoomInfo& room : rooms)
        if (room.roomState == RoomState::Wait)
            entryOf(list, room.roomUnique).count += room.PlayerCurrent();
    int total = 0;
    for (const UserCountInGame& e : list) total += e.count;
    list.insert(list.begin(), UserCountInGame(RoomUnique{}, total));
    return list;
}

std::vector<CountDelivery> CountDeliveries(const std::vector<RoomInfo>& rooms,
                                           const std::vector<UserCountInGame>& list,
                                           const std::vector<engine::net::ClientId>& connected) {
    std::vector<CountDelivery> out;
    std::vector<engine::net::ClientId> seated;
    for (const RoomInfo& room : rooms) {
        if (room.roomState != RoomState::Start) continue;
        auto entry = std::find_if(list.begin(), list.end(), [&](const UserCountInGame& e) {
            return e.roomUnique == room.roomUnique;
        });
        for (engine::net::ClientId id : room.players) {
            if (!isHuman(id)) continue;
            seated.push_back(id);
            out.push_back({id, QueryParas({*entry})});
        }
    }
    const std::string whole = QueryParas(list);
    for (engine::net::ClientId id : connected)
        if (std::find(seated.begin(), seated.end(), id) == seated.end()) out.push_back({id, whole});
    return out;
}

std::string QueryParas(const std::vector<UserCountInGame>& entries) {
    return NetworkParas::of(entries).text();
}

}  // namespace online
