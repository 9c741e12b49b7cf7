// The base of every game's in-game panel: turns the panel's buttons into the actions the game
// manager subscribes to, shows the clocks, the turn labels and the result, drives the replay
// slider, and runs the top-100 rank list of the scene's mode.
#pragma once

#include <string>
#include <vector>

#include "framework/language_text.h"
#include "online/user_game_score.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace engine {
class Button;
class GameObject;
class Label;
class ScrollView;
class Slider;
class Transform;
}  // namespace engine

namespace framework {

class GameUIBase : public engine::Component {
public:
    // ---- scene bindings
    engine::GameObject* panel_info = nullptr;  // optional: shown by ShowInfo
    engine::GameObject* panel_over = nullptr;  // first label: the result; first button: to the menu
    engine::Button* btn_lose = nullptr;
    engine::Transform* slider_replayProgress = nullptr;  // the slider and the two step buttons
    engine::Button* btn_replay = nullptr;
    engine::Button* btn_rank100 = nullptr;
    // Child 2 holds the clear-negative-score button, children 3 and 4 the scroll controls.
    engine::GameObject* panel_rank100 = nullptr;
    engine::Transform* rank100Parent =
        nullptr;                   // its first child stays; every further one is a row
    std::string panel_rankPrefab;  // template of one row (a RankPanel)
    engine::Button* btn_clearNegScore = nullptr;  // taken from child 2 of panel_rank100 at start
    engine::Label* txt_name = nullptr;
    engine::Label* txt_timeTotal = nullptr;
    engine::Label* txt_timeCurrentLoop = nullptr;
    LanguageText txt_current;
    LanguageText txt_myChess;

    // ---- actions for the game manager
    engine::Event<> OnLoseClicked;
    engine::Event<float> OnReplayProgressUpdated;
    engine::Event<int> OnReplayProgressButtonClick;  // +1 forward, -1 backward
    engine::Event<> OnReplay;

    // Both clocks of the seat to move, each as whole seconds followed by "s".
    void SetTime(float total, float current);
    void SetWin(bool w);
    void SetDraw();
    // Where every seat is local: the seat that won, "<seat>胜" or "<seat> wins".
    void SetWinner(const std::string& seatName);
    // Where every seat is local and no single seat won: "<seat>负" or "<seat> loses".
    void SetLoser(const std::string& seatName);
    // Shows `info` unchanged on the info panel, when the scene has one.
    void ShowInfo(const std::string& info);
    // Moves the replay slider without raising OnReplayProgressUpdated.
    void SetReplayProgressWithoutNotify(float value);
    // The answer to a rank-list request: the own row first and red, then the list as received.
    void Rank100Callback(const std::vector<online::UserGameScore>& scores,
                         const online::UserGameScore& myScore);

    bool isWaitingServer() const { return isWaitingServer_; }
    int rankPanelScrollDir() const { return rankPanelScrollDir_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    void wireReplayControls();
    void wireRankControls();
    void showResult(const std::string& cn);
    // The seat's name in the display language followed by the result word.
    void showSeatResult(const std::string& seatName, const char* cnWord, const char* enWords);
    void showResultText(const std::string& text);
    void requestRank100();
    void clearNegScore();
    void sendRank100Request();
    void clearRows();
    void addRow(const online::UserGameScore& s, bool own);
    void layoutRows();
    engine::Slider* replaySlider() const;
    engine::ScrollView* rankScrollView() const;

    bool isWaitingServer_ = false;
    int rankPanelScrollDir_ = 0;
    // Answers still due to requests sent before the last clear: they predate it and are dropped.
    int staleAnswers_ = 0;
    engine::SubscriptionId rankSubscription_ = 0;
};

}  // namespace framework
