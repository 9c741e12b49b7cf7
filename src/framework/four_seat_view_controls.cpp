/*
 * Turns widget callbacks into view events and ties those events to a manager's handlers. The panel
 * calls RaiseViewEvents once its widgets are set; connect stores the panel, the controls and four
 * subscription ids, which disconnect uses to undo the link.
 */
#include "framework/four_seat_view_controls.h"

#include <algorithm>

#include "framework/game_ui_base.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace framework {

void FourSeatViewControls::RaiseViewEvents() {
    // A control left null is skipped, so a panel may carry just some of them.
    if (btn_switch) btn_switch->onClick.subscribe([this] { OnSwitchMode.raise(); });
    if (slider_alpha)
        slider_alpha->onValueChanged.subscribe([this](float v) { OnAlphaSlide.raise(v); });
    if (btn_switchCam) btn_switchCam->onClick.subscribe([this] { OnSwitchCam.raise(); });
    if (btn_3d) btn_3d->onClick.subscribe([this] { On3DModeClick.raise(); });
}

void FourSeatViewLink::connect(GameUIBase& panel, FourSeatViewControls& controls,
                               FourSeatViewHandlers handlers) {
    panel_ = &panel;
    controls_ = &controls;
    // disconnect removes the ids by position, so this order must match the one there.
    subscriptions_ = {controls.OnSwitchMode.subscribe(std::move(handlers.switchMode)),
                      controls.On3DModeClick.subscribe(std::move(handlers.mode3D)),
                      controls.OnAlphaSlide.subscribe(std::move(handlers.alpha)),
                      controls.OnSwitchCam.subscribe(std::move(handlers.switchCam))};
}

void FourSeatViewLink::disconnect(const engine::World& world) {
    // The stored panel pointer is only compared with the world's panels, because it may dangle;
    // the controls are touched after a match.
    std::vector<GameUIBase*> panels = world.findObjectsOfType<GameUIBase>(true);
    if (controls_ && subscriptions_.size() == 4 &&
        std::find(panels.begin(), panels.end(), panel_) != panels.end()) {
        controls_->OnSwitchMode.unsubscribe(subscriptions_[0]);
        controls_->On3DModeClick.unsubscribe(subscriptions_[1]);
        controls_->OnAlphaSlide.unsubscribe(subscriptions_[2]);
        controls_->OnSwitchCam.unsubscribe(subscriptions_[3]);
    }
    panel_ = nullptr;
    controls_ = nullptr;
    subscriptions_.clear();
}

}  // namespace framework
