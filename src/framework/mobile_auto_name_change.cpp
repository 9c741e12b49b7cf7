/*
 * Raises OnMobile inside awake, so a listener subscribed after that hook is not called.
 */
#include "framework/mobile_auto_name_change.h"

#include "platform/core/world.h"
#include "platform/input/input.h"

namespace framework {

void MobileAutoNameChange::awake() {
    engine::RuntimePlatform p = world().service<engine::Input>().platform();
    if (p == engine::RuntimePlatform::Android || p == engine::RuntimePlatform::IOS)
        OnMobile.raise();
}

}  // namespace framework
