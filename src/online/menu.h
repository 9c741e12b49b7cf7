// The main menu of the client's menu scene: the game list, single mode, the time-limit buttons
// with their online counts, the one join request and the matching panel that counts seconds
// until the server starts the room, the play-time report while matching, the status line, the
// language button, locked games and quitting.
#pragma once

#include <string>
#include <vector>

#include "framework/localized.h"
#include "online/button_to_game_mode.h"
#include "online/chess_game_type.h"
#include "online/menu_state.h"
#include "online/room_unique.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace engine {
class Button;
class GameObject;
class Label;
class Panel;
class Toggle;
}  // namespace engine

namespace online {

class OnlineUserQuery;

class Menu : public engine::Component, public framework::ILocalized {
public:
    // Seconds between the play-time reports while matching, and the minutes each one reports.
    static constexpr double kMatchingReportSeconds = 60;
    static constexpr int kMatchingReportMinutes = 1;
    static constexpr float kLockedDim = 0.7f;

    // Process-wide: the game type of the last time-limit choice, and the key of the last request
    // actually sent.
    static ChessGameType& typeCache();
    static RoomUnique& roomUnique();
    // The display-language flag and its change event.
    static bool isCn();
    static engine::Event<>& OnLanguageChanged();

    engine::Label* txt_debug = nullptr;
    engine::Panel* panel_start = nullptr;
    engine::Panel* panel_selectGame = nullptr;
    engine::Panel* panel_selectTimeLimit = nullptr;
    engine::Panel* panel_matching = nullptr;
    engine::Button* btn_selectGame = nullptr;
    engine::Toggle* toggle_singleMode = nullptr;
    std::vector<ButtonToGameMode> btn_games;
    engine::Button* btn_language = nullptr;
    // Parents of the locked games' buttons.
    std::vector<engine::GameObject*> disablesGamesParents;
    // In the order of TimeLimitType; child 1 of each shows its key's online count.
    std::vector<engine::Button*> btn_timeModes;
    engine::Label* txt_matchingTimer = nullptr;
    engine::Button* btn_quitMatch = nullptr;
    engine::Button* btn_quit = nullptr;
    engine::Panel* panel_info = nullptr;
    OnlineUserQuery* onlineUserQuery = nullptr;
    MenuState currState = MenuState::正在连接服务器;
    float matchingTimer = 0;
    int selectGameButton = 0;

    void ChangeLanguage() override {}

    // The matching panel's play-time report: one minute of the chosen mode.
    void SinglePlayerAddScoreTimerIE();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    void wireGameButtons();
    void lockGames();
    void ChooseGame(int index);
    void ChooseTimeLimit(int limit);
    void QuitMatch();
    void Quit();
    void ToggleLanguage();
    void showLanguageButton();
    void showTimeLimitCounts();
    // Shows the message panel with the dictionary form of cn.
    void showInfo(const std::string& cn);

    std::vector<engine::Button*> locked_;
    engine::SubscriptionId languageSubscription_ = 0;
};

}  // namespace online
