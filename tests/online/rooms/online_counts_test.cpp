// The online counts as lists: the sixty cached keys, the made-up figures per minute, how rooms
// add to the entries, who receives which list, and the exact text of "Query".
#include "online/online_counts.h"

#include <gtest/gtest.h>

#include "online/count_sending.h"
#include "platform/json/arg_bag.h"

namespace online {
namespace {

using TL = TimeLimitType;
using engine::net::ClientId;

// Builds a room with one seat per list element, where 0 stands for a free seat. The list must not
// be empty, because its first element is passed to the constructor, and that read has to come
// before the list is moved away.
RoomInfo room(int id, RoomUnique key, std::vector<std::uint64_t> players, RoomState state) {
    RoomInfo r(id, key, static_cast<int>(players.size()), players[0], false, 0);
    r.players = std::move(players);
    r.roomState = state;
    return r;
}

TEST(OnlineCounts, TheSixtyKeysComeModeByModeWithTheHoleMapsInTheMiddle) {
    const std::vector<RoomUnique>& keys = cachedRoom60s();
    ASSERT_EQ(keys.size(), 60u);
    // Within a mode the isMini and isCoorp pair runs false/false, true/false, true/true,
    // false/true. The order matters because a key's position feeds its made-up figure.
    EXPECT_EQ(keys[0], (RoomUnique{ChessGameType::Go_12, false, false, 0, TL::t_10min_60s}));
    EXPECT_EQ(keys[1], (RoomUnique{ChessGameType::Go_12, true, false, 0, TL::t_10min_60s}));
    EXPECT_EQ(keys[2], (RoomUnique{ChessGameType::Go_12, true, true, 0, TL::t_10min_60s}));
    EXPECT_EQ(keys[3], (RoomUnique{ChessGameType::Go_12, false, true, 0, TL::t_10min_60s}));
    // Ten modes of four variants fill positions 0 to 39, so this is the fourth variant of the
    // tenth mode.
    EXPECT_EQ(keys[39], (RoomUnique{ChessGameType::Loop_ChineseChess_MaChe_Ex, false, true, 0,
                                    TL::t_10min_60s}));
    EXPECT_EQ(keys[40],
              (RoomUnique{ChessGameType::Loop_Go_Hole, false, false, 0, TL::t_10min_60s}));
    // The hole mode repeats the four variants for each map from position 40 on: 40 + 4 * 1 + 3 =
    // 47 is map 1, fourth variant, and 40 + 4 * 3 = 52 is map 3, first variant.
    EXPECT_EQ(keys[47], (RoomUnique{ChessGameType::Loop_Go_Hole, false, true, 1, TL::t_10min_60s}));
    EXPECT_EQ(keys[52],
              (RoomUnique{ChessGameType::Loop_Go_Hole, false, false, 3, TL::t_10min_60s}));
    EXPECT_EQ(keys[56], (RoomUnique{ChessGameType::Loop_InternationalChess, false, false, 0,
                                    TL::t_10min_60s}));
}

TEST(OnlineCounts, WithoutRoomsTheTotalLeadsSixtyMadeUpFiguresThatHoldForTheMinute) {
    std::vector<UserCountInGame> list = CountGameUsers({}, 17);
    ASSERT_EQ(list.size(), 61u);
    EXPECT_EQ(list[0].roomUnique, RoomUnique{});
    int sum = 0;
    // Index 0 holds the total under a default key, so entry n belongs to cached position n - 1.
    for (std::size_t n = 1; n < list.size(); ++n) {
        EXPECT_EQ(list[n].roomUnique, cachedRoom60s()[n - 1]);
        EXPECT_GE(list[n].count, 23);
        EXPECT_LE(list[n].count, 37);
        sum += list[n].count;
    }
    EXPECT_EQ(list[0].count, sum);

    // The same minute must repeat the figures exactly, while the next minute must alter at least
    // one of them.
    std::vector<UserCountInGame> again = CountGameUsers({}, 17);
    std::vector<UserCountInGame> next = CountGameUsers({}, 18);
    bool changed = false;
    for (std::size_t n = 1; n < list.size(); ++n) {
        EXPECT_EQ(again[n].count, list[n].count);
        changed = changed || next[n].count != list[n].count;
        // Entry n + 1 has position n and entry n has position n - 1, so n + 17 equals (n - 1) +
        // 18: each figure moves one place forward when the minute advances.
        if (n + 1 < list.size()) {
            EXPECT_EQ(list[n + 1].count, next[n].count) << "the seed is position + minute";
        }
    }
    EXPECT_TRUE(changed);
}

TEST(OnlineCounts, RoomsAddToTheirKeysAndSeatedPlayersGetOnlyTheirOwnEntry) {
    RoomUnique go{ChessGameType::Go_12, false, false, 0, TL::t_10min_60s};
    RoomUnique noLimit{ChessGameType::Loop_Go, false, false, 0, TL::NoLimit};
    RoomUnique waitKey{ChessGameType::Go_3D, false, false, 0, TL::t_3min_30s};
    RoomUnique emptyKey{ChessGameType::Go_3D, true, false, 0, TL::t_3min_30s};
    // Each room covers one case: a started room outside the cached keys, a started room with
    // computer seats, a waiting room with one free seat, a waiting room with nobody in it, and a
    // finished room that shares a key with a started one.
    std::vector<RoomInfo> rooms = {
        room(1, noLimit, {3, 4}, RoomState::Start),
        room(2, go, {5, RoomInfo::aiID, RoomInfo::aiID, RoomInfo::aiID}, RoomState::Start),
        room(3, waitKey, {6, 0}, RoomState::Wait),
        room(4, emptyKey, {0, 0}, RoomState::Wait),
        room(5, go, {7, 8}, RoomState::Finish),
    };
    std::vector<UserCountInGame> list = CountGameUsers(rooms, 0);
    // The order is the total, the two started keys, the 59 cached keys still left, then the two
    // waiting keys. The started ten-minute key is one of the sixty, so only three keys are added:
    // 1 + 1 + 60 + 2 = 64.
    ASSERT_EQ(list.size(), 1u + 1 + 60 + 2);
    EXPECT_EQ(list[1].roomUnique, noLimit);
    EXPECT_EQ(list[1].count, 2) << "no made-up figure without the ten-minute limit";
    EXPECT_EQ(list[2].roomUnique, go);
    // The 4 is player 5 and three computer seats. Players 7 and 8 sit under the same key, but
    // their room is finished and adds nothing.
    EXPECT_EQ(list[2].count, 4 + madeUpCount(0, 0)) << "computer seats count";
    EXPECT_EQ(list[62].roomUnique, waitKey);
    EXPECT_EQ(list[62].count, 1);
    EXPECT_EQ(list[63].roomUnique, emptyKey);
    // A waiting room without players still gets its entry, with a count of zero.
    EXPECT_EQ(list[63].count, 0);

    // The last argument limits who is served: player 8 is absent from it and gets nothing, while
    // client 9 sits in no room and still gets the whole list.
    std::vector<CountDelivery> sent = CountDeliveries(rooms, list, {3, 4, 5, 6, 7, 9});
    ASSERT_EQ(sent.size(), 3u) << "one text per key, each encoded once for all its players";
    EXPECT_EQ(sent[0].clients, (std::vector<ClientId>{3, 4}));
    EXPECT_EQ(sent[0].paras, QueryParas({list[1]}));
    EXPECT_EQ(sent[1].clients, (std::vector<ClientId>{5}));
    EXPECT_EQ(sent[1].paras, QueryParas({list[2]}));
    EXPECT_EQ(sent[2].clients, (std::vector<ClientId>{6, 7, 9}))
        << "waiting and finished rooms' players get the whole list";
    EXPECT_EQ(sent[2].paras, QueryParas(list));
}

TEST(OnlineCounts, StartedRoomsOfOneKeyShareOneTextAndNoOneElseMeansNoWholeList) {
    RoomUnique go{ChessGameType::Go_12, false, false, 0, TL::t_10min_60s};
    std::vector<RoomInfo> rooms = {
        room(1, go, {3, 4}, RoomState::Start),
        room(2, go, {5, RoomInfo::aiID}, RoomState::Start),
    };
    std::vector<UserCountInGame> list = CountGameUsers(rooms, 0);
    std::vector<CountDelivery> sent = CountDeliveries(rooms, list, {3, 4, 5});
    ASSERT_EQ(sent.size(), 1u);
    // Deliveries are grouped by key rather than by room. All three clients are seated in started
    // rooms, so no delivery with an empty client list may appear.
    EXPECT_EQ(sent[0].clients, (std::vector<ClientId>{3, 4, 5}));
    EXPECT_EQ(sent[0].paras, QueryParas({list[1]}));
    EXPECT_EQ(list[1].count, 4 + madeUpCount(0, 0));
}

TEST(OnlineCounts, ABroadcastGoesOutAShareOfTheClientsAFrameEachTextInOneCall) {
    auto ids = [](ClientId first, std::size_t n) {
        std::vector<ClientId> out;
        for (std::size_t i = 0; i < n; ++i) out.push_back(first + i);
        return out;
    };
    // With a share of 10, for example, A has 15 clients, B 10 and C 5. The frames then carry A 10,
    // A 5 with B 5, and B 5 with C 5: a text may be split between frames, and a frame may mix
    // texts.
    const std::size_t share = CountSending::kMinClientsPerFrame;
    const std::size_t half = share / 2;
    CountSending sending;
    sending.start({{ids(1, share + half), "A"}, {ids(500, share), "B"}, {ids(900, 5), "C"}});
    // The ids of each text are consecutive, so the first id and the count are enough to identify
    // the slice that a call served.
    struct Call {
        std::string paras;
        ClientId first;
        std::size_t count;
        bool operator==(const Call&) const = default;
    };
    std::vector<std::vector<Call>> frames;
    while (!sending.done()) {
        // The frame is recorded before anything is sent, so a share that sent nothing would show
        // up as an empty frame and fail the comparison.
        frames.emplace_back();
        sending.sendShare([&](const std::vector<ClientId>& clients, const std::string& paras) {
            frames.back().push_back({paras, clients.front(), clients.size()});
        });
    }
    const std::vector<std::vector<Call>> expected = {
        {{"A", 1, share}},
        {{"A", 1 + share, half}, {"B", 500, share - half}},
        {{"B", 500 + share - half, half}, {"C", 900, 5}},
    };
    EXPECT_EQ(frames, expected);

    // The extra client makes the division uneven: a share rounded down to 100 would leave one
    // client over for a further frame.
    const std::size_t crowd = 100 * CountSending::kSpreadFrames + 1;
    sending.start({{ids(1, crowd), "all"}});
    std::size_t shares = 0;
    for (; !sending.done(); ++shares)
        sending.sendShare([](const std::vector<ClientId>&, const std::string&) {});
    EXPECT_EQ(shares, CountSending::kSpreadFrames) << "a crowd is done within the spread";

    // One of the two shares goes out before the restart, so half of the old clients are still
    // unserved when the new broadcast replaces them.
    sending.start({{ids(1, 2 * share), "old"}});
    sending.sendShare([](const std::vector<ClientId>&, const std::string&) {});
    sending.start({{ids(7, 1), "new"}});
    std::vector<std::string> sent;
    while (!sending.done())
        sending.sendShare(
            [&](const std::vector<ClientId>&, const std::string& paras) { sent.push_back(paras); });
    EXPECT_EQ(sent, (std::vector<std::string>{"new"})) << "a new broadcast drops the old rest";
}

TEST(OnlineCounts, QueryCarriesCompactEntriesWithEnumerationsAsValueObjects) {
    RoomUnique key{ChessGameType::Loop_Go_Hole, true, false, 3, TL::t_10min_60s};
    // The text is compared whole because field order, the absence of spaces and the value__
    // wrapping are all part of the format. The total's default key is written out in full too,
    // with zeros and false.
    EXPECT_EQ(
        QueryParas({UserCountInGame(RoomUnique{}, 61), UserCountInGame(key, 2)}),
        R"({"0":[{"roomUnique":{"type":{"value__":0},"isMini":false,"isCoorp":false,"mapId":0,)"
        R"("timeLimitType":{"value__":0}},"count":61},)"
        R"({"roomUnique":{"type":{"value__":11},"isMini":true,"isCoorp":false,"mapId":3,)"
        R"("timeLimitType":{"value__":2}},"count":2}]})");
    // Reading the text back must restore the same key, enumerations included.
    auto bag = engine::json::ArgBag::parse(QueryParas({UserCountInGame(key, 2)}));
    ASSERT_TRUE(bag);
    auto entries = bag->get<std::vector<UserCountInGame>>(0);
    ASSERT_TRUE(entries);
    EXPECT_EQ((*entries)[0].roomUnique, key);
}

}  // namespace
}  // namespace online
