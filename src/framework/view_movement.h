// What the two camera controllers share: eased distance to a target point, a drag that started
// on the in-game panel ignored until release, wheel zoom and the two-finger pinch.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class Input;
}

namespace framework {

class ViewMovement : public engine::Component {
public:
    struct Range {
        float min;
        float max;
        Range(float mn, float mx) : min(mn), max(mx) {}
        float clamp(float v) const { return v < min ? min : (v > max ? max : v); }
    };

    // ---- scene settings
    bool canScale = true;          // wheel and pinch zoom allowed
    float pointerSensitivity = 1;  // degrees per unit of pointer axis
    float wheelSensitivity = 1;    // distance per unit of wheel axis or pinch
    float damper = 5;              // easing rate per second
    Range distanceRange{1, 100};
    engine::Vec3 target{0, 0, 0};  // the point looked at
    bool canMove = true;           // input allowed

    float CurrentDistance = 0;  // shown distance
    float targetDistance = 0;   // steered distance

    bool isPointerOnUI() const { return isPointerOnUI_; }

protected:
    // Notes whether this frame's press started over the panel, and clears it on release.
    void trackPress(const engine::Input& input);
    // The easing factor of this frame: damper times frame time, at most 1.
    float easeFactor() const;
    // Clamps and eases the distance and puts the camera on the line through the target.
    void easeDistance(float k);
    void placeCamera();
    void wheelZoom(const engine::Input& input);
    // Two fingers: their spreading apart brings the camera closer.
    void pinch(const engine::Input& input);
    // Called once at the end of each late-frame pass.
    void endInputFrame();

    engine::Vec3 tempPos{0, 0, 0};
    engine::Vec2 oldPosition1{0, 0};
    engine::Vec2 oldPosition2{0, 0};
    // The old finger positions are not those of the previous frame: the next pinch takes fresh
    // ones.
    bool m_IsSingleFinger = true;

private:
    bool isPointerOnUI_ = false;
    bool pinchedThisFrame_ = false;
};

}  // namespace framework
