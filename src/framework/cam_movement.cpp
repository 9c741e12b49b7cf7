/*
 * Keeps two sets of angles, shown and steered: input moves only the steered ones, and each late
 * update eases the shown ones towards them and places the camera.
 */
#include "framework/cam_movement.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace framework {

// Starts from the transform's own pose, replacing the default angles, so the first frames do not
// swing the camera.
void CamMovement::start() {
    engine::Vec3 euler = transform().eulerAngles();
    targetAngles = CurrentAngles = {euler.x, euler.y};
    targetDistance = CurrentDistance = glm::distance(transform().position(), target);
}

void CamMovement::SetCamEuler(engine::Vec2 angles, bool lerp) {
    targetAngles = angles;
    if (lerp) return;
    CurrentAngles = angles;
    applyView();
}

// The view is updated before input is read, so a drag shows from the next frame on.
void CamMovement::lateUpdate() {
    const engine::Input& input = world().service<engine::Input>();
    trackPress(input);
    updateView();
    if (!isPointerOnUI() && canMove) {
        if (input.platform() == engine::RuntimePlatform::Android)
            touchInput(input);
        else
            mouseInput(input);
    }
    endInputFrame();
}

void CamMovement::updateView() {
    // With k = 0.25, a shown pitch of 50 steered to 90 becomes 60.
    float k = easeFactor();
    CurrentAngles += (targetAngles - CurrentAngles) * k;
    easeDistance(k);
    applyView();
}

void CamMovement::applyView() {
    transform().setEulerAngles({CurrentAngles.x, CurrentAngles.y, 0});
    placeCamera();
}

// Only pitch is clamped; yaw may grow past 360. Moving up lowers the pitch.
void CamMovement::turn(const engine::Input& input) {
    targetAngles.y += input.getAxis("Mouse X") * pointerSensitivity;
    targetAngles.x =
        angleRange.clamp(targetAngles.x - input.getAxis("Mouse Y") * pointerSensitivity);
}

void CamMovement::mouseInput(const engine::Input& input) {
    if (input.getMouseButton(0)) turn(input);
    if (canScale) wheelZoom(input);
}

void CamMovement::touchInput(const engine::Input& input) {
    if (input.touchCount() == 1) {
        if (input.getTouch(0).phase == engine::TouchPhase::Moved) turn(input);
        return;
    }
    // Reached with no touches as well as with two or more.
    pinch(input);
}

}  // namespace framework
