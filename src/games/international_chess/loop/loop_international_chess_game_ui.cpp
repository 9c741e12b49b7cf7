#include "games/international_chess/loop/loop_international_chess_game_ui.h"

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"

namespace games::international_chess::loop {

float Loop_InternationalChessGameUI::FieldOfView(float sliderValue) {
    return 50 - 25 * engine::math::clamp01(sliderValue);
}

void Loop_InternationalChessGameUI::start() {
    InternationalChess_GameUI::start();
    if (e_up) {
        e_up->onPointerDown.subscribe([this] { dir = -1; });
        e_up->onPointerUp.subscribe([this] { dir = 0; });
    }
    if (e_down) {
        e_down->onPointerDown.subscribe([this] { dir = 1; });
        e_down->onPointerUp.subscribe([this] { dir = 0; });
    }
    if (slider_scale) {
        slider_scale->onValueChanged.subscribe([this](float v) {
            if (engine::Camera* cam = engine::Camera::main(world())) cam->fieldOfView = FieldOfView(v);
        });
    }
}

void Loop_InternationalChessGameUI::update() {
    InternationalChess_GameUI::update();
    if (dir != 0) onScroll.raise(dir);
}

}  // namespace games::international_chess::loop
