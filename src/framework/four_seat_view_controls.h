// The view controls of a four-seat panel (next seat's camera, rotate or move mode, crossed or
// side-by-side boards, board transparency), each raising its event, and the link that sends those
// events to the mode's game manager. Both four-seat modes' panels carry the same controls.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/event.h"

namespace engine {
class Button;
class Slider;
class World;
}  // namespace engine

namespace framework {

class GameUIBase;

// Mixed into a four-seat panel next to its game's panel base.
class FourSeatViewControls {
public:
    engine::Button* btn_switchCam = nullptr;
    engine::Event<> OnSwitchCam;
    engine::Event<> OnSwitchMode;
    engine::Event<float> OnAlphaSlide;
    engine::Event<> On3DModeClick;
    engine::Slider* slider_alpha = nullptr;
    engine::Button* btn_switch = nullptr;
    engine::Button* btn_3d = nullptr;

protected:
    // Makes each control raise its event; the panel calls it from its start hook.
    void RaiseViewEvents();
};

struct FourSeatViewHandlers {
    std::function<void()> switchMode;
    std::function<void()> mode3D;
    std::function<void(float)> alpha;
    std::function<void()> switchCam;
};

// A game manager's subscriptions to its panel's view events.
class FourSeatViewLink {
public:
    void connect(GameUIBase& panel, FourSeatViewControls& controls, FourSeatViewHandlers handlers);
    // A scene is torn down root by root, so the panel may be gone before the manager: the
    // subscriptions are removed only from a panel still in the world.
    void disconnect(const engine::World& world);

private:
    GameUIBase* panel_ = nullptr;
    FourSeatViewControls* controls_ = nullptr;
    std::vector<engine::SubscriptionId> subscriptions_;
};

}  // namespace framework
