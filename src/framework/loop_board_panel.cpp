/*
 * Turns button presses into a held direction that RaiseHeldScroll sends on each call, and slider
 * values into a field of view.
 */
#include "framework/loop_board_panel.h"

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"

namespace framework {

float LoopZoom::FieldOfView(float sliderValue) const {
    // With widest 60 and narrowest 20, a slider at 0.25 gives 50; values above 1 stay at 20.
    return widest - (widest - narrowest) * engine::math::clamp01(sliderValue);
}

// The callbacks keep pointers to this panel and the world, so both must outlive the controls'
// events.
void LoopBoardPanel::WireLoopControls(engine::World& world) {
    if (e_up) {
        e_up->onPointerDown.subscribe([this] { dir = -1; });
        e_up->onPointerUp.subscribe([this] { dir = 0; });
    }
    if (e_down) {
        e_down->onPointerDown.subscribe([this] { dir = 1; });
        e_down->onPointerUp.subscribe([this] { dir = 0; });
    }
    if (slider_scale) {
        slider_scale->onValueChanged.subscribe([this, w = &world](float v) {
            if (engine::Camera* cam = engine::Camera::main(*w))
                cam->fieldOfView = zoom_.FieldOfView(v);
        });
    }
}

void LoopBoardPanel::RaiseHeldScroll() {
    if (dir != 0) onScroll.raise(dir);
}

}  // namespace framework
