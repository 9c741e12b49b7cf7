/*
 * Resolves the two accepted colour names to one material colour and gives a line's ends in world
 * space.
 */
#include "platform/render/renderers.h"

#include "platform/core/game_object.h"

namespace engine {

void Material::setColor(std::string_view property, Color c) {
    if (property == "_BaseColor" || property == "_Color") color = c;
}

Color Material::getColor(std::string_view property) const {
    if (property == "_BaseColor" || property == "_Color") return color;
    // An unknown name reads as white, whereas setColor ignores it.
    return Color::white();
}

std::array<Vec3, 2> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions;
    return {transform().transformPoint(positions[0]), transform().transformPoint(positions[1])};
}

}  // namespace engine
