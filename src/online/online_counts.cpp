/*
 * Works out how many users each game shows and which client is told what. CountGameUsers turns the
 * rooms into a list of counts by room key, with the total in front. CountDeliveries then splits
 * that list: players in started rooms get only their own game's entry, and the other connected
 * clients get all of it. Both need the same rooms, because every started room must have its entry
 * in the list.
 */
#include "online/online_counts.h"

#include <algorithm>
#include <unordered_set>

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
    // The returned reference holds only until the next append, so callers add to it at once and do
    // not keep it.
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
    // Modes are numbered from 1. Twelve modes give 11 x 4 keys plus 4 x 4 for the mode with hole
    // maps, 60 in all. The order matters, since a key's position goes into the seed of
    // madeUpCount.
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
    // The seed makes the number repeatable within a minute. Only the sum counts: position 4 at
    // minute 9 and position 3 at minute 10 both use seed 13 and get the same number.
    engine::Random random(static_cast<std::uint64_t>(position + minute));
    return kMadeUpBase + random.range(-kMadeUpSpread, kMadeUpSpread + 1);
}

std::vector<UserCountInGame> CountGameUsers(const std::vector<RoomInfo>& rooms, int minute) {
    std::vector<UserCountInGame> list;
    // A started room counts with all its seats, while a waiting room further down counts only the
    // players it has now.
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
    // Inserted after the summing, so the total does not count itself. It includes the made-up
    // numbers and carries a default key.
    list.insert(list.begin(), UserCountInGame(RoomUnique{}, total));
    return list;
}

std::vector<CountDelivery> CountDeliveries(const std::vector<RoomInfo>& rooms,
                                           const std::vector<UserCountInGame>& list,
                                           const std::vector<engine::net::ClientId>& connected) {
    std::vector<CountDelivery> out;
    std::vector<const UserCountInGame*> keyOfDelivery;
    std::unordered_set<engine::net::ClientId> seated;
    for (const RoomInfo& room : rooms) {
        if (room.roomState != RoomState::Start) continue;
        const UserCountInGame* entry = &*std::find_if(
            list.begin(), list.end(),
            [&](const UserCountInGame& e) { return e.roomUnique == room.roomUnique; });
        // Entries are compared by address, so started rooms with the same key share one delivery.
        // keyOfDelivery and out grow together, and the index in one is the index in the other.
        auto known = std::find(keyOfDelivery.begin(), keyOfDelivery.end(), entry);
        if (known == keyOfDelivery.end()) {
            keyOfDelivery.push_back(entry);
            out.push_back({{}, QueryParas({*entry})});
            // The append may have moved the elements, so the iterator is taken anew.
            known = keyOfDelivery.end() - 1;
        }
        CountDelivery& delivery = out[static_cast<std::size_t>(known - keyOfDelivery.begin())];
        for (engine::net::ClientId id : room.players)
            if (isHuman(id)) {
                seated.insert(id);
                delivery.clients.push_back(id);
            }
    }
    CountDelivery whole{{}, {}};
    // Players in waiting rooms are not in seated, so they get the whole list if connected.
    for (engine::net::ClientId id : connected)
        if (!seated.contains(id)) whole.clients.push_back(id);
    if (!whole.clients.empty()) {
        whole.paras = QueryParas(list);
        out.push_back(std::move(whole));
    }
    return out;
}

std::string QueryParas(const std::vector<UserCountInGame>& entries) {
    return NetworkParas::of(entries).text();
}

}  // namespace online
