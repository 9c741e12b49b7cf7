/*
 * Camera steps for a derived controller to call each frame. Wheel and pinch change only
 * targetDistance; easeDistance then moves CurrentDistance towards it, and placeCamera uses the
 * result. endInputFrame must follow pinch, because it decides whether the next pinch starts
 * afresh.
 */
#include "framework/view_movement.h"

#include <algorithm>

#include "framework/utility.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace framework {

void ViewMovement::trackPress(const engine::Input& input) {
    // Only a press sets the flag, so dragging off the panel keeps it until release.
    if (input.getMouseButtonDown(0) && Utility::IsPointerOnUI()) isPointerOnUI_ = true;
    if (input.getMouseButtonUp(0)) isPointerOnUI_ = false;
}

float ViewMovement::easeFactor() const {
    // With damper 5, a frame of 0.02 s gives 0.1; from 0.2 s on the factor stays 1, so easing
    // cannot overshoot.
    return std::clamp(damper * world().time().deltaTime, 0.0f, 1.0f);
}

void ViewMovement::easeDistance(float k) {
    // Wheel and pinch may push the target out of range; it is brought back here before use.
    targetDistance = distanceRange.clamp(targetDistance);
    CurrentDistance += (targetDistance - CurrentDistance) * k;
}

void ViewMovement::placeCamera() {
    tempPos = target - transform().forward() * CurrentDistance;
    transform().setPosition(tempPos);
}

void ViewMovement::wheelZoom(const engine::Input& input) {
    float wheel = input.getAxis("Mouse ScrollWheel");
    // The wheel turned over the panel is the panel's (its list scrolls), not the view's.
    if (wheel == 0 || Utility::IsPointerOnUI()) return;
    targetDistance -= wheel * wheelSensitivity;
}

void ViewMovement::pinch(const engine::Input& input) {
    if (input.touchCount() < 2 || !canScale) return;
    const engine::Touch& a = input.getTouch(0);
    const engine::Touch& b = input.getTouch(1);
    // Starting from the current positions makes the first change of distance zero, so the view
    // does not jump.
    if (m_IsSingleFinger) {
        oldPosition1 = a.position;
        oldPosition2 = b.position;
    }
    // Set before the phase test, so two resting fingers still count as a continuing pinch.
    pinchedThisFrame_ = true;
    m_IsSingleFinger = false;
    if (a.phase != engine::TouchPhase::Moved || b.phase != engine::TouchPhase::Moved) return;
    float now = glm::distance(a.position, b.position);
    float before = glm::distance(oldPosition1, oldPosition2);
    targetDistance -= (now - before) * world().time().deltaTime * wheelSensitivity;
    oldPosition1 = a.position;
    oldPosition2 = b.position;
}

void ViewMovement::endInputFrame() {
    if (!pinchedThisFrame_) m_IsSingleFinger = true;
    pinchedThisFrame_ = false;
}

}  // namespace framework
