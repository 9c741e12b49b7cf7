/*
 * Steers the board model through a helper object that holds the target rotation. Dragging or
 * SetCamEuler turns the helper, and updateView eases the model toward it each frame while the base
 * class eases the distance and places the camera. Input over the UI is ignored, but the easing
 * goes on.
 */
#include "framework/model_movement.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace framework {

namespace {

// Normalised linear interpolation along the shorter arc.
engine::Quat nlerp(engine::Quat a, engine::Quat b, float t) {
    // A quaternion and its negative are the same rotation; without the flip the blend could go the
    // long way round.
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(a * (1 - t) + b * t);
}

}  // namespace

void ModelMovement::awake() {
    targetDistance = CurrentDistance = glm::distance(transform().position(), target);
    rotateObject_ = &world().createObject("ModelMovement.rotateObject")->transform();
}

// Needs awake to have run, since the helper object is created there.
void ModelMovement::SetCamEuler(engine::Vec3 angles, bool lerp) {
    rotateObject_->setEulerAngles(angles);
    if (!lerp && model) model->setRotation(rotateObject_->rotation());
}

void ModelMovement::lateUpdate() {
    const engine::Input& input = world().service<engine::Input>();
    trackPress(input);
    // The view is updated before the drag is read, so a turn made in this frame shows from the
    // next one.
    updateView();
    if (!isPointerOnUI()) {
        if (canScale) wheelZoom(input);
        if (canMove) {
            if (input.platform() == engine::RuntimePlatform::Android)
                touchInput(input);
            else
                mouseInput(input);
        }
    }
    endInputFrame();
}

void ModelMovement::updateView() {
    float k = easeFactor();
    if (model) model->setRotation(nlerp(model->rotation(), rotateObject_->rotation(), k));
    easeDistance(k);
    placeCamera();
}

void ModelMovement::turn(const engine::Input& input) {
    float s = pointerSensitivity;
    // Sensitivity is applied twice, so doubling it turns the model four times as far.
    engine::Quat yaw =
        engine::math::angleAxis(-(input.getAxis("Mouse X") * s) * s, engine::math::kUp);
    engine::Quat pitch =
        engine::math::angleAxis(input.getAxis("Mouse Y") * s * s, engine::math::kRight);
    // Multiplying on the left turns about the fixed up and right axes, not the model's own tilted
    // ones.
    rotateObject_->setRotation(pitch * yaw * rotateObject_->rotation());
}

void ModelMovement::mouseInput(const engine::Input& input) {
    if (input.getMouseButton(0)) turn(input);
}

void ModelMovement::touchInput(const engine::Input& input) {
    // A single finger never reaches pinch, even while it rests.
    if (input.touchCount() == 1) {
        if (input.getTouch(0).phase == engine::TouchPhase::Moved) turn(input);
        return;
    }
    pinch(input);
}

}  // namespace framework
