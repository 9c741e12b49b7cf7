// The "Query" broadcast as the clients receive it: its cadence, the whole list for players
// outside started rooms and a one-entry list for the players of a started room.
#include "online/online_counts.h"
#include "online/user_count_in_game.h"
#include "platform/json/arg_bag.h"
#include "rooms_cluster.h"

namespace roomstest {
namespace {

using online::UserCountInGame;

// Decodes the broadcast's first argument, the list under "0". A text that does not parse records a
// failure and gives an empty list, so a caller's ASSERT_EQ on the size stops the test before it
// indexes an entry.
std::vector<UserCountInGame> entriesOf(const ReceivedMessage& m) {
    auto bag = engine::json::ArgBag::parse(m.paras);
    EXPECT_TRUE(bag);
    auto entries = bag ? bag->get<std::vector<UserCountInGame>>(0) : std::nullopt;
    EXPECT_TRUE(entries) << m.paras;
    return entries.value_or(std::vector<UserCountInGame>{});
}

using CountBroadcast = RoomsTest;

TEST_F(CountBroadcast, ComesEveryOneAndAHalfSecondsAsARelayedMessageOfNoMode) {
    addClients(1);
    cluster_->advance(2);
    // Broadcasts from the first two seconds are counted here and subtracted later, so only those
    // of the six-second window are judged.
    std::size_t before = messagesNamed(0, "Query").size();
    runFor(6, onlinetest::OnlineCluster::kFrameSeconds);
    std::vector<ReceivedMessage> queries = messagesNamed(0, "Query");
    std::size_t received = queries.size() - before;
    // Six seconds at one broadcast per 1.5 seconds make four; three are accepted because the
    // window need not line up with the cadence.
    EXPECT_GE(received, 3u);
    EXPECT_LE(received, 4u);
    EXPECT_EQ(queries.back().type, ChessGameType::None);
    std::vector<UserCountInGame> list = entriesOf(queries.back());
    ASSERT_EQ(list.size(), 61u) << "no rooms: the total and the sixty ten-minute keys";
    EXPECT_EQ(list[0].roomUnique, RoomUnique{});
    EXPECT_EQ(list[1].count, online::madeUpCount(0, kMinute));
}

TEST_F(CountBroadcast, PlayersOfAStartedRoomGetTheirKeyAndEveryoneElseTheWholeList) {
    const RoomUnique tenMinutes = key(TimeLimitType::t_10min_60s);
    // This key has no time limit, so it is not one of the sixty cached keys and must add an entry
    // of its own.
    const RoomUnique waiting{ChessGameType::Go_3D, false, false, 0, TimeLimitType::NoLimit};
    addClients(4);
    ASSERT_TRUE(requestRoom(0, tenMinutes, 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    ASSERT_TRUE(requestRoom(1, tenMinutes, 2));
    ASSERT_TRUE(requestRoom(3, waiting, 2));
    ASSERT_TRUE(awaitCalls(1, 2));
    ASSERT_TRUE(awaitCalls(3, 1));
    // A client's latest list may date from before the start, so each client must receive at least
    // one more before the lists are compared.
    std::vector<std::size_t> before;
    for (int i = 0; i < 4; ++i) before.push_back(messagesNamed(i, "Query").size());
    ASSERT_TRUE(cluster_->stepUntil([&] {
        for (int i = 0; i < 4; ++i)
            if (messagesNamed(i, "Query").size() <= before[static_cast<std::size_t>(i)])
                return false;
        return true;
    }));

    // Two seated players plus the made-up figure of cached position 0, which is where the
    // ten-minute key stands.
    const int figure = 2 + online::madeUpCount(0, kMinute);
    for (int i : {0, 1}) {
        EXPECT_EQ(
            messagesNamed(i, "Query").back().paras,
            R"({"0":[{"roomUnique":{"type":{"value__":1},"isMini":false,"isCoorp":false,"mapId":0,)"
            R"("timeLimitType":{"value__":2}},"count":)" +
                std::to_string(figure) + "}]}")
            << "client " << i;
    }
    // Client 2 asked for no room and client 3 waits alone. Both get 62 entries: the total, the
    // sixty cached keys and the waiting key at index 61.
    for (int i : {2, 3}) {
        std::vector<UserCountInGame> list = entriesOf(messagesNamed(i, "Query").back());
        ASSERT_EQ(list.size(), 62u) << "client " << i;
        EXPECT_EQ(list[1].roomUnique, tenMinutes) << "the started room's key, first met, leads";
        EXPECT_EQ(list[1].count, figure);
        // The started room's key has moved to the front without being repeated, so cached position
        // 1 follows it directly.
        EXPECT_EQ(list[2].roomUnique, online::cachedRoom60s()[1]);
        EXPECT_EQ(list[61].roomUnique, waiting);
        EXPECT_EQ(list[61].count, 1);
        int sum = 0;
        for (std::size_t n = 1; n < list.size(); ++n) sum += list[n].count;
        EXPECT_EQ(list[0].count, sum);
    }
}

}  // namespace
}  // namespace roomstest
