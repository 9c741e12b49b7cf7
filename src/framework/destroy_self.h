// Removes its own object a while after it starts (effects that play once).
#pragma once

#include "platform/core/component.h"

namespace framework {

class DestroySelf : public engine::Component {
public:
    float duration = 0.5f;  // seconds

protected:
    void start() override;
};

}  // namespace framework
