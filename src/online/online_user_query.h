// The online-count label: keeps the server's last "Query" broadcast, shows on its own label the
// total (in the menu) or the count of the room the game was started with (in a game scene), and
// answers per-key counts for the menu's time-limit buttons.
#pragma once

#include <string>
#include <vector>

#include "framework/localized.h"
#include "online/chess_game_type.h"
#include "online/network_paras.h"
#include "online/room_unique.h"
#include "online/user_count_in_game.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace online {

class OnlineUserQuery : public engine::Component, public framework::ILocalized {
public:
    // The entries of the last broadcast in broadcast order; none before the first.
    std::vector<UserCountInGame> counters;
    engine::Label* txt_count = nullptr;
    // Outside a room, show the first entry (the broadcast's total).
    bool isSetTextToFirstCounter = false;
    // The key of the room the client was in when the label started; type None otherwise.
    RoomUnique myRoom;

    // The count of the first entry equal to roomUnique in all five fields; 0 when none.
    int GetCount(const RoomUnique& roomUnique) const;
    void MessageReceived(ChessGameType t, const std::string& m, const NetworkParas& e);
    void ChangeLanguage() override;
    // Same mode, board size and map: the co-operative flag and the time limit are not compared.
    static bool IsSameGame(const RoomUnique& u1, const RoomUnique& u2);

protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void show(int count);

    engine::SubscriptionId messageSubscription_ = 0;
    engine::SubscriptionId languageSubscription_ = 0;
};

// Adds the online-count label "txt_onlineCount" under parent at the given place; a game scene
// calls it for the count of its own room, the menu for the total (showTotal).
OnlineUserQuery* AddOnlineCountLabel(engine::GameObject& parent, bool showTotal,
                                     engine::Vec2 anchor = {0.5f, 0}, engine::Vec2 offset = {0, 8});

}  // namespace online
