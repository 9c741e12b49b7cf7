// The in-game panel of loop international chess: two scroll buttons held down to scroll the
// copies, and a zoom slider that narrows the main camera's field of view from 50 to 25 degrees.
#pragma once

#include "games/international_chess/model/international_chess_game_ui.h"
#include "platform/core/event.h"

namespace engine {
class PointerTrigger;
class Slider;
}  // namespace engine

namespace games::international_chess::loop {

class Loop_InternationalChessGameUI : public InternationalChess_GameUI {
public:
    engine::Event<int> onScroll;  // raised every frame while a scroll button is held
    engine::PointerTrigger* e_up = nullptr;
    engine::PointerTrigger* e_down = nullptr;
    engine::Slider* slider_scale = nullptr;
    int dir = 0;

    // The field of view for a zoom slider value.
    static float FieldOfView(float sliderValue);

protected:
    void start() override;
    void update() override;
};

}  // namespace games::international_chess::loop
