// The controls of a loop mode's panel: two scroll buttons held down to scroll the board copies,
// and a zoom slider that narrows the main camera's field of view. Every loop mode's panel carries
// them next to its game's panel base; only the field of view range differs.
#pragma once

#include "platform/core/event.h"

namespace engine {
class PointerTrigger;
class Slider;
class World;
}  // namespace engine

namespace framework {

// The field of view range of the zoom slider, in degrees: `widest` at 0, `narrowest` at 1.
struct LoopZoom {
    float widest;
    float narrowest;

    float FieldOfView(float sliderValue) const;
};

class LoopBoardPanel {
public:
    engine::Event<int> onScroll;  // raised every frame while a scroll button is held
    engine::PointerTrigger* e_up = nullptr;
    engine::PointerTrigger* e_down = nullptr;
    engine::Slider* slider_scale = nullptr;
    int dir = 0;

protected:
    explicit LoopBoardPanel(LoopZoom zoom) : zoom_(zoom) {}

    // Makes the scroll buttons set the direction and the slider zoom the world's main camera;
    // the panel calls it from its start hook.
    void WireLoopControls(engine::World& world);
    // The panel calls it from its frame hook.
    void RaiseHeldScroll();

private:
    LoopZoom zoom_;
};

}  // namespace framework
