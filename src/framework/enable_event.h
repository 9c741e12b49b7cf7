// Raises a scene-bound event each time its object is enabled.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace framework {

class EnableEvent : public engine::Component {
public:
    engine::Event<> OnEnableEv;

protected:
    void onEnable() override { OnEnableEv.raise(); }
};

}  // namespace framework
