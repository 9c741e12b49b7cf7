// The hole list of a hole tile template: the board points cut out of every tile of the map.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace games::go::loop_go {

class BoardHoles : public engine::Component {
public:
    std::vector<engine::Vec2> Holes;  // whole-number coordinates

    bool Contains(engine::Vec2 coord) const;
};

}  // namespace games::go::loop_go
