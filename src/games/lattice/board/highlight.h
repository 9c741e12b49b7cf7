// Marks a renderer that hides with its lattice layer: switched off, it is neither drawn nor,
// for a layer plane, clicked.
#pragma once

#include "platform/core/component.h"

namespace engine {
class GameObject;
}

namespace games::lattice {

class Highlight : public engine::Component {
public:
    // Switches the object's mesh, line and sprite renderers on or off.
    void Set(bool on);
};

// Gives every object under root (root included) that has a renderer a Highlight, unless it has one.
void AddHighlights(engine::GameObject& root);

}  // namespace games::lattice
