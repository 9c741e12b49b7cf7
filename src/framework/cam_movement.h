// Orbits the camera around a fixed target point: pitch and yaw by dragging, distance by wheel
// or pinch, every change eased.
#pragma once

#include "framework/view_movement.h"

namespace framework {

class CamMovement : public ViewMovement {
public:
    Range angleRange{-90, 90};         // limits of the pitch
    engine::Vec2 CurrentAngles{0, 0};  // shown (pitch, yaw), degrees
    engine::Vec2 targetAngles{45, 0};  // steered (pitch, yaw)

    // Steers to (pitch, yaw); unless lerp, shows them at once.
    void SetCamEuler(engine::Vec2 angles, bool lerp);

protected:
    void start() override;
    void lateUpdate() override;

private:
    void updateView();
    void applyView();
    void mouseInput(const engine::Input& input);
    void touchInput(const engine::Input& input);
    void turn(const engine::Input& input);
};

}  // namespace framework
