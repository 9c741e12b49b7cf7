// Turns its object to look the way the main camera looks, so a label or sprite faces the viewer.
#pragma once

#include "platform/core/component.h"

namespace framework {

class FacingCam : public engine::Component {
protected:
    void update() override;
};

}  // namespace framework
