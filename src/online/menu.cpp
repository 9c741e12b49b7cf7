/*
 * Leads the player from the game list to matching. A game button stores its index, a time-limit
 * button joins that game's key with a limit and asks ChessRoomManager for a room, and an accepted
 * request opens the matching panel. While matching, a repeating timer reports play time through
 * DBManager and update counts the seconds. The last type and key are kept in a service of the
 * world, not in this component.
 */
#include "online/menu.h"

#include <algorithm>
#include <functional>
#include <string>

#include "framework/display_language.h"
#include "framework/game_manager_base.h"
#include "framework/language_dic.h"
#include "online/chess_room_manager.h"
#include "online/client_connection.h"
#include "online/db_manager.h"
#include "online/online_user_query.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace online {

namespace {

// The process-wide members of the menu, kept per world.
struct MenuMemory {
    ChessGameType typeCache = ChessGameType::None;
    RoomUnique roomUnique;
};

constexpr double kQuitDelaySeconds = 0.2;

void wire(engine::Button* button, std::function<void()> action) {
    // A button that is not assigned is skipped, so a scene may leave it out.
    if (button) button->onClick.subscribe(std::move(action));
}

engine::Label* firstLabel(engine::GameObject& object) {
    return object.getComponentInChildren<engine::Label>(true);
}

// The label that shows a time-limit button's online count: the button's child 1.
engine::Label* countLabel(engine::Button* button) {
    const auto& children = button->transform().children();
    // Child 1 exists only when there are at least two children; otherwise the result is null and
    // the caller skips the button.
    return children.size() > 1 ? children[1]->gameObject().getComponent<engine::Label>() : nullptr;
}

}  // namespace

ChessGameType& Menu::typeCache() {
    return engine::World::current().service<MenuMemory>().typeCache;
}

RoomUnique& Menu::roomUnique() {
    return engine::World::current().service<MenuMemory>().roomUnique;
}

bool Menu::isCn() {
    return framework::DisplayLanguage::current().isCn();
}

engine::Event<>& Menu::OnLanguageChanged() {
    return framework::DisplayLanguage::current().OnLanguageChanged;
}

void Menu::awake() {
    onlineUserQuery = gameObject().getComponentInChildren<OnlineUserQuery>(true);
}

void Menu::onEnable() {
    // The id is kept so that onDisable can end the subscription, whose callback captures this.
    languageSubscription_ = OnLanguageChanged().subscribe([this] { ChangeLanguage(); });
}

void Menu::onDisable() {
    OnLanguageChanged().unsubscribe(languageSubscription_);
}

void Menu::start() {
    // Raised without a change of language, so that subscribers run their handlers once as the menu
    // starts.
    OnLanguageChanged().raise();
    showLanguageButton();
    wire(btn_language, [this] { ToggleLanguage(); });
    world().mutableTime().targetFrameRate = 60;
    currState = ClientRunning() ? MenuState::已连接 : MenuState::正在连接服务器;
    wire(btn_selectGame, [this] {
        panel_start->hide();
        panel_selectGame->show();
    });
    // Must run before wireGameButtons, which leaves out the buttons collected in locked_.
    lockGames();
    wireGameButtons();
    for (size_t i = 0; i < btn_timeModes.size(); ++i)
        wire(btn_timeModes[i], [this, i] { ChooseTimeLimit(static_cast<int>(i)); });
    wire(btn_quit, [this] { Quit(); });
    wire(btn_quitMatch, [this] { QuitMatch(); });
    if (ChessRoomManager* rooms = ChessRoomManager::Instance()) {
        std::string notice = rooms->TakeNotice();
        if (!notice.empty()) showInfo(notice);
    }
}

void Menu::showInfo(const std::string& cn) {
    panel_info->show();
    // The Chinese text serves as the dictionary key; the label gets what CurrentText returns for
    // it.
    if (engine::Label* text = firstLabel(panel_info->gameObject()))
        text->text = framework::LanguageDic::CurrentText(cn);
}

// A locked game's button is dimmed and only tells the player so; it never opens the time list.
void Menu::lockGames() {
    for (engine::GameObject* parent : disablesGamesParents) {
        // An inactive parent locks nothing: its buttons are neither dimmed nor put in locked_.
        if (!parent || !parent->activeSelf()) continue;
        for (engine::Button* button : parent->getComponentsInChildren<engine::Button>(true)) {
            // Alpha is scaled too, so a channel at 1.0 ends at 0.7 and the button also turns
            // partly transparent.
            button->color = {button->color.r * kLockedDim, button->color.g * kLockedDim,
                             button->color.b * kLockedDim, button->color.a * kLockedDim};
            wire(button, [this] { showInfo("您的级别不能解锁此游戏，请继续努力！"); });
            locked_.push_back(button);
        }
    }
}

void Menu::wireGameButtons() {
    for (size_t i = 0; i < btn_games.size(); ++i) {
        engine::Button* button = btn_games[i].btn;
        if (std::find(locked_.begin(), locked_.end(), button) != locked_.end()) continue;
        wire(button, [this, i] { ChooseGame(static_cast<int>(i)); });
    }
}

void Menu::ChooseGame(int index) {
    // With no client running only the status changes; the game list stays open for another try.
    if (!ClientRunning()) {
        currState = MenuState::未连接;
        return;
    }
    selectGameButton = index;
    panel_selectGame->hide();
    currState = MenuState::已加入房间;
    // A missing toggle counts as off. ChooseTimeLimit reads this mode to set the room size.
    framework::GameManagerBase::setOfflineMode(toggle_singleMode && toggle_singleMode->isOn);
    panel_selectTimeLimit->show();
}

void Menu::ChooseTimeLimit(int limit) {
    const ButtonToGameMode& game = btn_games.at(static_cast<size_t>(selectGameButton));
    typeCache() = game.roomUnique.type;
    // Single mode asks for a room of one, whatever the game's own maxPlayer is.
    int maxPlayer = framework::GameManagerBase::offlineMode() ? 1 : game.maxPlayer;
    // A copy, so setting the limit does not alter the game's entry in btn_games.
    RoomUnique key = game.roomUnique;
    key.timeLimitType = static_cast<TimeLimitType>(limit);
    ChessRoomManager* rooms = ChessRoomManager::Instance();
    // When the request is not accepted the time list stays open and no timer starts. typeCache has
    // changed by then, but roomUnique has not.
    if (!rooms || !rooms->JoinRandomOrCreateRoom(key, maxPlayer)) return;
    panel_selectTimeLimit->hide();
    panel_matching->show();
    matchingTimer = 0;
    roomUnique() = key;
    every(kMatchingReportSeconds, [this] { SinglePlayerAddScoreTimerIE(); });
}

void Menu::SinglePlayerAddScoreTimerIE() {
    if (DBManager* db = DBManager::Instance())
        db->SingleModeTimerServerRpc(LocalClientId(), static_cast<int>(typeCache()),
                                     kMatchingReportMinutes);
}

void Menu::QuitMatch() {
    panel_matching->hide();
    panel_start->show();
    if (ChessRoomManager* rooms = ChessRoomManager::Instance())
        rooms->LocalUserLeaveRoom(ChessRoomManager::UserLeaveRoomReason::QuitMatch);
    // Ends the report timer started in ChooseTimeLimit. Without this, reports would go on after
    // matching, and the next match would add a second timer.
    stopAllRoutines();
}

void Menu::Quit() {
    // The client is shut down first; one frame and then 0.2 seconds pass before the world is asked
    // to quit.
    ShutdownClient();
    afterFrames(1, [this] { after(kQuitDelaySeconds, [this] { world().requestQuit(); }); });
}

void Menu::ToggleLanguage() {
    framework::DisplayLanguage::current().toggle();
    // Needed here because this menu's own language handler, ChangeLanguage, is empty.
    showLanguageButton();
}

void Menu::showLanguageButton() {
    // Names the language a press switches to, not the current one.
    if (btn_language) btn_language->text = isCn() ? "English" : "中文";
}

void Menu::update() {
    if (panel_matching && panel_matching->isShown()) {
        matchingTimer += world().time().deltaTime;
        // The cast cuts off the fraction, so 59.9 seconds shows as 59.
        if (txt_matchingTimer)
            txt_matchingTimer->text = std::to_string(static_cast<int>(matchingTimer));
    }
    if (panel_selectTimeLimit && panel_selectTimeLimit->isShown()) showTimeLimitCounts();
    if (txt_debug) txt_debug->text = framework::LanguageDic::CurrentText(menuStateName(currState));
}

void Menu::showTimeLimitCounts() {
    const std::string online = framework::LanguageDic::CurrentText("人在线");
    for (size_t i = 0; i < btn_timeModes.size(); ++i) {
        engine::Label* label = countLabel(btn_timeModes[i]);
        if (!label) continue;
        // Starts from the selected game's key, so the buttons' keys differ only in their time
        // limit.
        RoomUnique key = btn_games.at(static_cast<size_t>(selectGameButton)).roomUnique;
        key.timeLimitType = static_cast<TimeLimitType>(i);
        // Without a query component each count shows as 0.
        int n = onlineUserQuery ? onlineUserQuery->GetCount(key) : 0;
        label->text = std::to_string(n) + " " + online;
    }
}

}  // namespace online
