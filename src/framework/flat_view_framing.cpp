/*
 * Fits a set of world points into the free part of the screen by trial. frame starts from the
 * saved target and distance, placeAt centres the points between the panel's controls and measures
 * them, and the distance grows until they fit. SetOn saves the controller's target, distance and
 * distance limit before the first framing and puts them back when switched off. A later framing
 * after a window change starts from the same saved values, so framings do not add up.
 */
#include "framework/flat_view_framing.h"

#include <algorithm>
#include <cmath>

#include "framework/game_ui_base.h"
#include "framework/model_movement.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace framework {
namespace {

constexpr float kMarginPx = 24;  // reference pixels kept free round the points
constexpr float kGrowth = 1.05f;
// Bounds the search at about 50 times the saved distance, as 1.05 to the power 80 is roughly 49.6.
constexpr int kMaxSteps = 80;

}  // namespace

void FlatViewFraming::SetOn(bool on) {
    auto* mover = gameObject().getComponent<ModelMovement>();
    // Stopping on an unchanged flag keeps a second SetOn(true) from saving the framed view over
    // the original one.
    if (!mover || on == on_) return;
    on_ = on;
    if (on) {
        savedTarget_ = mover->target;
        savedDistance_ = mover->targetDistance;
        savedMaxDistance_ = mover->distanceRange.max;
        frame();
        return;
    }
    mover->target = savedTarget_;
    mover->distanceRange.max = savedMaxDistance_;
    mover->targetDistance = mover->CurrentDistance = savedDistance_;
    transform().setPosition(savedTarget_ - transform().forward() * savedDistance_);
}

void FlatViewFraming::SetOnFor(ModelMovement* mover, bool on) {
    if (auto* framing = mover ? mover->gameObject().getComponent<FlatViewFraming>() : nullptr)
        framing->SetOn(on);
}

void FlatViewFraming::lateUpdate() {
    const engine::Screen& s = world().screen();
    if (on_ && (s.width != framedFor_.width || s.height != framedFor_.height)) frame();
}

FlatViewFraming::Span FlatViewFraming::freeColumns() const {
    const engine::Screen& s = world().screen();
    float w = static_cast<float>(s.width);
    Span free{0, w};
    const GameUIBase* panel = world().findObjectOfType<GameUIBase>();
    if (!panel) return free;
    // In a window 1920 wide, a control at x 0 with width 300 moves left to 300, and one at x 1600
    // with width 320 has its centre at 1760, past 960, and moves right to 1600.
    for (engine::Widget* widget : world().service<engine::UiSystem>().widgetsInDrawOrder()) {
        if (!widget->blocksPointer() || !widget->transform().isChildOf(panel->transform()))
            continue;
        engine::Rect r = widget->screenRect();
        if (r.width >= w / 2) continue;  // a wide strip (the replay slider) lies across the board
        if (r.center().x > w / 2)
            free.right = std::min(free.right, r.x);
        else
            free.left = std::max(free.left, r.x + r.width);
    }
    return free;
}

bool FlatViewFraming::placeAt(ModelMovement& mover, float d, Span free) {
    auto* cam = gameObject().getComponent<engine::Camera>();
    const std::vector<engine::Vec3> shown = points();
    const engine::Screen& s = world().screen();
    const float h = static_cast<float>(s.height);
    const float margin = kMarginPx * h / engine::Widget::kReferenceHeight;
    // World units per pixel at the target's depth, to turn a shift on screen into one in the world.
    const float perPixel = 2 * d * std::tan(glm::radians(cam->fieldOfView) / 2) / h;
    engine::Vec3 target = mover.target;
    engine::Rect box;
    // The shift is exact only for points at the target's depth, so the centring is repeated to
    // shrink the error that perspective leaves.
    for (int pass = 0; pass < 3; ++pass) {
        transform().setPosition(target - transform().forward() * d);
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (engine::Vec3 p : shown) {
            engine::Vec3 q = cam->worldToScreenPoint(p);
            // A point level with or behind the camera has no usable screen position; false makes
            // frame try a greater distance.
            if (q.z <= 0) return false;
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        box = {x0, y0, x1 - x0, y1 - y0};
        engine::Vec2 shift{(free.left + free.right) / 2 - box.center().x, h / 2 - box.center().y};
        // The camera moves against the picture: right on screen is the camera's right.
        target -= (transform().right() * shift.x - transform().up() * shift.y) * perPixel;
    }
    mover.target = target;
    transform().setPosition(target - transform().forward() * d);
    return box.width + 2 * margin <= free.right - free.left && box.height + 2 * margin <= h;
}

void FlatViewFraming::frame() {
    auto* mover = gameObject().getComponent<ModelMovement>();
    auto* cam = gameObject().getComponent<engine::Camera>();
    // Noted before the checks below, so a framing that cannot run is not tried again in each
    // frame.
    framedFor_ = world().screen();
    if (!mover || !cam || !points || points().empty()) return;
    Span free = freeColumns();
    float d = savedDistance_;
    mover->target = savedTarget_;
    for (int step = 0; step < kMaxSteps && !placeAt(*mover, d, free); ++step) d *= kGrowth;
    mover->distanceRange.max = std::max(savedMaxDistance_, d);
    mover->targetDistance = mover->CurrentDistance = d;
}

}  // namespace framework
