// The standard look of the "HighLight" and "LastStepMark" templates, registered by every board
// scene that does not bring its own.
#pragma once

#include "platform/core/math.h"

namespace engine {
class Templates;
}

namespace framework {

// Registers a flat green disc of `highlightRadius` as "HighLight" and a blue square of `markSize`
// as "LastStepMark", each only when the scene has not registered its own.
void AddMarkTemplates(engine::Templates& templates, float highlightRadius = 0.2f,
                      engine::Vec2 markSize = {1.2f, 1.2f});

}  // namespace framework
