// Raises a scene-bound event at creation when the program runs on a phone, so a scene can
// change texts that differ there.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace framework {

class MobileAutoNameChange : public engine::Component {
public:
    engine::Event<> OnMobile;

protected:
    void awake() override;
};

}  // namespace framework
