// The in-game panel of the lattice games: the Go panel plus the transparency slider, the two
// layer buttons and the rotate/place mode button.
#pragma once

#include "games/go/stones/go_12_game_ui.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace games::lattice {

class GameUI3D : public go::Go_12_GameUI {
public:
    engine::Slider* slider_alpha = nullptr;
    engine::Button* btn_down = nullptr;
    engine::Button* btn_up = nullptr;
    engine::Button* btn_switch = nullptr;

    engine::Event<int> OnLayerButton;  // -1 down, +1 up
    engine::Event<float> OnAlphaSlide;
    engine::Event<> OnSwitchMode;

protected:
    void start() override;
};

// The Go panel's layout with the lattice's own controls; the pass button shows only withPass,
// the preview and end-by-counting buttons only withCounting (3D Gomoku uses none, 3D Reversi
// only pass).
void BuildGameUI3DLayout(GameUI3D& ui, bool withPass, bool withCounting);

}  // namespace games::lattice
