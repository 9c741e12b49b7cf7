/*
 * Replaces the marks of the previous move with one template copy per cell. MoveMark destroys the
 * old copies first, and placeMark records each new one in lastStepMarks so that the next call can
 * find it.
 */
#include "framework/last_step_mark.h"

#include "framework/chess_grid_base.h"
#include "platform/assets/templates.h"
#include "platform/core/world.h"

namespace framework {

void LastStepMark::awake() {
    markPrefab = world().service<engine::Templates>().load(kTemplate);
}

void LastStepMark::MoveMark(const std::vector<ChessGridBase*>& g,
                            const std::vector<engine::GameObject*>& pars) {
    clearMarks();
    // With three cells and one parent, mark 0 goes under pars[0] and marks 1 and 2 under this
    // object. A null cell gets no mark but still uses up its index.
    for (size_t i = 0; i < g.size(); ++i)
        if (g[i]) placeMark(*g[i], i < pars.size() && pars[i] ? pars[i] : &gameObject());
}

void LastStepMark::clearMarks() {
    for (engine::GameObject* mark : lastStepMarks) world().destroy(mark);
    lastStepMarks.clear();
}

void LastStepMark::placeMark(const ChessGridBase& cell, engine::GameObject* parent) {
    if (markPrefab == nullptr) return;
    engine::Vec3 up = cell.WorldUp();
    engine::Quat rotation = cell.HasForwardDir()
                                ? engine::math::lookRotation(cell.WorldForward(), up)
                                : engine::math::fromToRotation(engine::math::kUp, up);
    // The small lift follows the cell's up direction, while offset is added along the world axes.
    engine::Vec3 position = cell.WorldPos() + up * 0.005f + offset;
    engine::GameObject* mark =
        world().service<engine::Templates>().instantiate(kTemplate, parent, position, rotation);
    if (mark == nullptr) return;
    mark->transform().setLocalScale(useVectorScale ? scale : engine::Vec3(newScale));
    lastStepMarks.push_back(mark);
}

}  // namespace framework
