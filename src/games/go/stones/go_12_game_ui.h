// The in-game panel of the Go games: the base panel plus the turning (or scrolling) buttons,
// pass, counting preview and end by counting, the stone counters, the preview's score panel
// and both final scores on the game-over panel. The game manager subscribes to its events.
#pragma once

#include <vector>

#include "framework/game_ui_base.h"
#include "platform/core/event.h"

namespace engine {
class Button;
class GameObject;
class Label;
class PointerTrigger;
}  // namespace engine

namespace games::go {

class Go_12_GameUI : public framework::GameUIBase {
public:
    std::vector<engine::PointerTrigger*> btn_rotate;
    engine::Button* btn_giveUp = nullptr;
    engine::Button* btn_calculate = nullptr;
    engine::Button* btn_gameOver = nullptr;
    engine::Label* txt_panel_over_score = nullptr;
    engine::Label* txt_blackCounter = nullptr;
    engine::Label* txt_whiteCounter = nullptr;
    engine::GameObject* panel_score = nullptr;
    engine::Label* txt_whiteScore = nullptr;
    engine::Label* txt_blackScore = nullptr;
    engine::Button* btn_closeScore = nullptr;

    engine::Event<int, bool> RotateAction;
    engine::Event<> OnGiveUp;
    engine::Event<> OnCalculate;
    engine::Event<> OnGameOverClicked;
    engine::Event<> OnCloseCalculatePanel;

    void ShowScorePanel(float b, float w);
    // The game-over panel's score line: both scores after counting, empty after a resignation.
    void ShowOverScore(bool showScore, float bScore, float wScore);
    void OnDown(int id) { RotateAction.raise(id, true); }
    void OnUp(int id) { RotateAction.raise(id, false); }

protected:
    void start() override;
};

}  // namespace games::go
