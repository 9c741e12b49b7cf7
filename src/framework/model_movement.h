// Keeps the camera's direction and turns the board model instead, toward a rotation steered by
// dragging, with the camera's distance eased like the orbit controller's.
#pragma once

#include "framework/view_movement.h"

namespace engine {
class Transform;
}

namespace framework {

class ModelMovement : public ViewMovement {
public:
    engine::Transform* model = nullptr;  // the board model, set in the scene

    // Steers the model to the Euler angles; unless lerp, turns it there at once.
    void SetCamEuler(engine::Vec3 angles, bool lerp);
    engine::Transform* rotateObject() const { return rotateObject_; }

protected:
    void awake() override;
    void lateUpdate() override;

private:
    void updateView();
    void mouseInput(const engine::Input& input);
    void touchInput(const engine::Input& input);
    void turn(const engine::Input& input);

    engine::Transform* rotateObject_ = nullptr;  // carries the steered rotation
};

}  // namespace framework
