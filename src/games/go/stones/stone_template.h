// The stone template of the stone boards: a BWPiece with its black stone, white stone and
// area cross as children 0, 1 and 2, all hidden at first so a new point shows empty.
#pragma once

#include <string>

namespace engine {
class Templates;
}

namespace games::go {

// Registers the template at `path` unless one is there; `radius` is the stones' radius.
void registerStoneTemplate(engine::Templates& templates, const std::string& path,
                           float radius = 0.45f);

}  // namespace games::go
