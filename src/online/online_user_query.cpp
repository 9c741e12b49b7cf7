/*
 * Turns each "Query" message into a number on a label. A message replaces the whole stored list,
 * and both the label and the per-key lookups read from that list. The component finds its label in
 * awake and notes its room in start. It listens for messages and language changes only between
 * onEnable and onDisable.
 */
#include "online/online_user_query.h"

#include <algorithm>

#include "framework/display_language.h"
#include "framework/language_dic.h"
#include "online/chess_message_manager.h"
#include "online/chess_room_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace online {

void OnlineUserQuery::awake() {
    txt_count = gameObject().getComponent<engine::Label>();
    // Shows a count of 0 until the first list arrives.
    show(0);
}

void OnlineUserQuery::start() {
    ChessRoomManager* rooms = ChessRoomManager::Instance();
    // The key is copied once, so a later change of room does not alter which entry this label
    // follows.
    if (rooms && rooms->CurrentRoom()) myRoom = rooms->CurrentRoom()->roomUnique;
}

void OnlineUserQuery::onEnable() {
    messageSubscription_ = ChessMessageManager::OnMessageReceived().subscribe(
        [this](ChessGameType t, const std::string& m, const NetworkParas& e) {
            MessageReceived(t, m, e);
        });
    languageSubscription_ = framework::DisplayLanguage::current().OnLanguageChanged.subscribe(
        [this] { ChangeLanguage(); });
}

void OnlineUserQuery::onDisable() {
    ChessMessageManager::OnMessageReceived().unsubscribe(messageSubscription_);
    framework::DisplayLanguage::current().OnLanguageChanged.unsubscribe(languageSubscription_);
}

int OnlineUserQuery::GetCount(const RoomUnique& roomUnique) const {
    auto it = std::find_if(counters.begin(), counters.end(),
                           [&](const UserCountInGame& c) { return c.roomUnique == roomUnique; });
    return it == counters.end() ? 0 : it->count;
}

bool OnlineUserQuery::IsSameGame(const RoomUnique& u1, const RoomUnique& u2) {
    return u1.type == u2.type && u1.isMini == u2.isMini && u1.mapId == u2.mapId;
}

void OnlineUserQuery::MessageReceived(ChessGameType, const std::string& m, const NetworkParas& e) {
    if (m != "Query") return;
    // A parameter of the wrong type leaves the earlier list and the shown number as they were.
    auto list = e.get<std::vector<UserCountInGame>>(0);
    if (!list) {
        engine::Log::error("OnlineUserQuery",
                           "online counts dropped: parameter 0 is not a list of counts");
        return;
    }
    counters = std::move(*list);
    if (myRoom.type != ChessGameType::None) {
        // The first entry that IsSameGame accepts wins, so it may differ from myRoom in the fields
        // that are not compared. With no such entry the label keeps its last number.
        auto it = std::find_if(counters.begin(), counters.end(), [&](const UserCountInGame& c) {
            return IsSameGame(c.roomUnique, myRoom);
        });
        if (it != counters.end()) show(it->count);
    } else if (isSetTextToFirstCounter && !counters.empty()) {
        show(counters.front().count);
    }
}

void OnlineUserQuery::ChangeLanguage() {
    if (!counters.empty()) show(counters.front().count);
}

void OnlineUserQuery::show(int count) {
    // Without a label the counts are still stored and GetCount still answers.
    if (txt_count)
        txt_count->text =
            framework::LanguageDic::CurrentText("用户人数") + "：" + std::to_string(count);
}

OnlineUserQuery* AddOnlineCountLabel(engine::GameObject& parent, bool showTotal,
                                     engine::Vec2 anchor, engine::Vec2 offset) {
    engine::World::Construction construction(parent.world());
    engine::GameObject* object = parent.world().createObject("txt_onlineCount", &parent);
    auto* label = object->addComponent<engine::Label>();
    label->place(anchor, offset, {300, 32});
    label->align = engine::TextAlign::Center;
    label->fontSize = 22;
    // Added after the label, because awake looks for a Label on the same object.
    auto* query = object->addComponent<OnlineUserQuery>();
    query->isSetTextToFirstCounter = showTotal;
    return query;
}

}  // namespace online
