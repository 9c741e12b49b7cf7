/*
 * Schedules the removal once, so changing duration after start has no effect.
 */
#include "framework/destroy_self.h"

#include "platform/core/world.h"

namespace framework {

void DestroySelf::start() {
    world().destroy(&gameObject(), duration);
}

}  // namespace framework
