/*
 * Forwards a component's requests to its owner and the owner's world, which holds the timed
 * routines. The owner is set when the object attaches the component, so none of this works in a
 * constructor.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

World& Component::world() const {
    return owner_->world();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Told after the flag has changed, and only on a real change.
    world().enabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

RoutineId Component::after(double seconds, std::function<void()> fn) {
    return world().routines().add(this, world().nowSeconds() + seconds, 0, -1, std::move(fn));
}

RoutineId Component::every(double interval, std::function<void()> fn, double firstDelay) {
    // At time 10 with interval 2, the first run is due at 12; a firstDelay of 0 makes it due at
    // 10.
    double first = firstDelay < 0 ? interval : firstDelay;
    return world().routines().add(this, world().nowSeconds() + first, interval, -1, std::move(fn));
}

RoutineId Component::afterFrames(int frames, std::function<void()> fn) {
    // Due by frame number; the timed routines pass -1 here instead.
    return world().routines().add(this, 0, 0, world().time().frameCount + frames, std::move(fn));
}

void Component::stopRoutine(RoutineId id) {
    world().routines().stop(id);
}

void Component::stopAllRoutines() {
    world().routines().stopAll(this);
}

}  // namespace engine
