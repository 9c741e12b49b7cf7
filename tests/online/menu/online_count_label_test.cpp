// The online-count labels fed "Query" broadcasts through the client's relay: the menu's total,
// a game scene's own room, per-key counts for the time-limit buttons, and the language switch.
#include <gtest/gtest.h>

#include <vector>

#include "framework/display_language.h"
#include "framework/english_texts.h"
#include "framework/language_dic.h"
#include "online/online_user_query.h"
#include "platform/core/log.h"
#include "platform/ui/widgets.h"
#include "support/test_client.h"

namespace online {
namespace {

using T = ChessGameType;

// Drives an online-count label in a test client with hand-made count lists and checks both its
// text and its per-key answers. The fixture installs the English texts, makeLabel builds a label
// and runs one frame so that it starts, and broadcast sends a list as the text of a "Query"
// message through the client's relay. A label must have started before the broadcast it is to
// show. A test for a game scene sets the client's room before makeLabel, because the label takes
// its room when it starts.
RoomUnique key(T type, bool isMini, bool isCoorp, int mapId, TimeLimitType limit) {
    return RoomUnique{type, isMini, isCoorp, mapId, limit};
}

const RoomUnique kTotal{};
// Differs from kLoopNoLimit in the co-operative flag and the time limit alone, so the two keys
// match for a room label but not for GetCount.
const RoomUnique kLoopTenMinutes =
    key(T::Loop_ChineseChess, false, true, 0, TimeLimitType::t_10min_60s);
const RoomUnique kLoopNoLimit = key(T::Loop_ChineseChess, false, false, 0, TimeLimitType::NoLimit);
const RoomUnique kGoMini = key(T::Go_12, true, false, 0, TimeLimitType::NoLimit);

std::string query(const std::vector<UserCountInGame>& list) {
    return NetworkParas::of(list).text();
}

class OnlineCountLabel : public ::testing::Test {
protected:
    OnlineCountLabel() {
        auto scope = client.enter();
        engine::World::Construction construction(client.world());
        // The texts must be in place before a language switch, or the label has no English wording
        // to draw.
        client.world().createObject("LanguageDic")->addComponent<framework::LanguageDic>()->all =
            framework::EnglishTexts();
    }

    // A label made now; it starts in the next frame, in the room the client is in by then.
    OnlineUserQuery* makeLabel(bool showTotal) {
        auto scope = client.enter();
        engine::GameObject* canvas = client.world().createObject("Canvas");
        OnlineUserQuery* label = AddOnlineCountLabel(*canvas, showTotal);
        // This frame starts the label; without it the label has neither its room nor its first
        // text.
        client.frames(1);
        return label;
    }

    void broadcast(const std::vector<UserCountInGame>& list) {
        auto scope = client.enter();
        client.relay()->SendMessageToClientRpc(T::None, "Query", query(list));
    }

    std::string shown(OnlineUserQuery* label) { return label->txt_count->text; }

    testgame::TestClient client{1, true};
};

TEST_F(OnlineCountLabel, ShowsZeroAndAnswersZeroBeforeTheFirstBroadcast) {
    OnlineUserQuery* label = makeLabel(true);
    EXPECT_EQ(shown(label), "用户人数：0");
    EXPECT_EQ(label->GetCount(kTotal), 0);
}

TEST_F(OnlineCountLabel, TheMenuLabelShowsEachBroadcastsTotalAndAnswersExactKeys) {
    OnlineUserQuery* label = makeLabel(true);
    // The total travels as an entry of its own under the default key. Here it equals the two other
    // counts, 31 + 30 = 61.
    broadcast({UserCountInGame(kTotal, 61), UserCountInGame(kLoopTenMinutes, 31),
               UserCountInGame(kGoMini, 30)});
    EXPECT_EQ(shown(label), "用户人数：61");
    EXPECT_EQ(label->GetCount(kLoopTenMinutes), 31);
    EXPECT_EQ(label->GetCount(kGoMini), 30);
    EXPECT_EQ(label->GetCount(kLoopNoLimit), 0) << "a key missing from the broadcast counts 0";

    broadcast({UserCountInGame(kTotal, 7)});
    EXPECT_EQ(shown(label), "用户人数：7");
    EXPECT_EQ(label->GetCount(kLoopTenMinutes), 0) << "each broadcast replaces the last";
}

TEST_F(OnlineCountLabel, AGameSceneLabelMatchesItsRoomByModeBoardAndMapOnly) {
    testgame::TestClient& c = client;
    // makeRoom is given no co-operative flag, so the whole key is replaced afterwards. Both steps
    // come before makeLabel.
    RoomInfo room =
        testgame::makeRoom({1, 2}, {}, TimeLimitType::t_10min_60s, T::Loop_ChineseChess);
    room.roomUnique = kLoopTenMinutes;
    c.setRoom(room);
    OnlineUserQuery* label = makeLabel(false);
    EXPECT_EQ(label->myRoom, kLoopTenMinutes);

    // The label shows 4 because type, mini flag and map agree with its room, while GetCount with
    // the room's own key finds no exact entry.
    broadcast({UserCountInGame(kLoopNoLimit, 4)});
    EXPECT_EQ(shown(label), "用户人数：4") << "co-operative flag and time limit are not compared";
    EXPECT_EQ(label->GetCount(kLoopTenMinutes), 0) << "the per-key count compares all five fields";

    broadcast({UserCountInGame(kGoMini, 9)});
    EXPECT_EQ(shown(label), "用户人数：4") << "a broadcast without its game leaves the label";
}

TEST_F(OnlineCountLabel, ALabelWithoutTheTotalSettingIgnoresBroadcastsOutsideARoom) {
    OnlineUserQuery* label = makeLabel(false);
    // The list is stored even though the text stays at 0, so GetCount still answers 61.
    broadcast({UserCountInGame(kTotal, 61)});
    EXPECT_EQ(shown(label), "用户人数：0");
    EXPECT_EQ(label->GetCount(kTotal), 61);
}

TEST_F(OnlineCountLabel, OtherMessagesAndMalformedListsChangeNothing) {
    OnlineUserQuery* label = makeLabel(true);
    broadcast({UserCountInGame(kTotal, 5)});
    {
        auto scope = client.enter();
        // The list itself is well formed, so the message name alone must keep the 9 out.
        client.relay()->SendMessageToClientRpc(T::None, "NotQuery",
                                               query({UserCountInGame(kTotal, 9)}));
        // Cleared here so that the entry found below can come only from the malformed list.
        engine::Log::clear();
        client.relay()->SendMessageToClientRpc(T::None, "Query",
                                               R"({"0":[{"roomUnique":1,"count":"x"}]})");
        EXPECT_TRUE(engine::Log::contains("OnlineUserQuery"));
    }
    EXPECT_EQ(shown(label), "用户人数：5");
    EXPECT_EQ(label->GetCount(kTotal), 5);
}

TEST_F(OnlineCountLabel, SwitchingTheLanguageRedrawsTheFirstCount) {
    OnlineUserQuery* label = makeLabel(true);
    broadcast({UserCountInGame(kTotal, 12)});
    auto scope = client.enter();
    // No broadcast arrives between the two switches, so each redraw must use the count the label
    // kept, 12.
    framework::DisplayLanguage::current().toggle();
    EXPECT_EQ(shown(label), "Online users：12");
    framework::DisplayLanguage::current().toggle();
    EXPECT_EQ(shown(label), "用户人数：12");
}

}  // namespace
}  // namespace online
