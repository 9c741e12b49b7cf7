// Keeps a four-seat game's flat arrangement (the boards side by side, seen from a fixed camera)
// whole on screen and clear of the in-game panel's controls at every window size: while on, it
// moves the camera controller's target and distance so that every point shows in the part of the
// screen that no control covers, again whenever the window changes size; off, it gives the view
// back as it found it.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/world.h"

namespace framework {

class ModelMovement;

class FlatViewFraming : public engine::Component {
public:
    // The world positions to keep in view, asked each time the view is framed.
    std::function<std::vector<engine::Vec3>()> points;

    // Keeps every cell that a board-view manager lists in view.
    template <class Manager>
    void FrameCellsOf(const Manager* manager) {
        points = [manager] {
            std::vector<engine::Vec3> out;
            for (const auto* cell : manager->AllGrids()) out.push_back(cell->WorldPos());
            return out;
        };
    }
    // Frames the view now and on every change of window size (on), or restores it (off).
    void SetOn(bool on);
    bool IsOn() const { return on_; }
    // Switches the framing that sits with a camera controller, when there is one.
    static void SetOnFor(ModelMovement* mover, bool on);

protected:
    void lateUpdate() override;

private:
    struct Span {
        float left, right;
    };
    // The screen columns between the panel's controls at the left and at the right.
    Span freeColumns() const;
    // Centres the points in the free columns at distance d; true when they fit there.
    bool placeAt(ModelMovement& mover, float d, Span free);
    void frame();

    bool on_ = false;
    engine::Screen framedFor_{0, 0};
    engine::Vec3 savedTarget_{0, 0, 0};
    float savedDistance_ = 0;
    float savedMaxDistance_ = 0;
};

}  // namespace framework
