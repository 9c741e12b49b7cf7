// What the window draws: materials and the renderer components. Data only; no drawing here.
//
// Triangles are wound clockwise as seen from their front. Text labels and sprites lie in their
// object's local XY plane and read correctly to a viewer looking along the object's forward (+z).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace engine {

struct Material {
    std::string name;
    Color color;
    bool transparent = false;
    // Drawn from both sides (a surface seen from behind).
    bool twoSided = false;

    // "_BaseColor" (and "_Color") name the main colour.
    void setColor(std::string_view property, Color c);
    Color getColor(std::string_view property) const;
};

class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    Material material;
};

// A flat tinted rectangle (a sprite), `size` in local units.
class SpriteRenderer : public Component {
public:
    Color color;
    Vec2 size{1, 1};
    std::string sprite;
};

// A straight line between two points with a width.
class LineRenderer : public Component {
public:
    std::array<Vec3, 2> positions{Vec3(0), Vec3(0)};
    bool useWorldSpace = true;
    float width = 0.05f;
    Color color;

    void setPosition(int index, Vec3 p) { positions.at(index) = p; }
    // The two ends in world space.
    std::array<Vec3, 2> worldPositions() const;
};

// A text shown in the 3D scene (a piece's character, a face number); `size` is the glyph
// height in local units.
class TextLabel3D : public Component {
public:
    std::string text;
    Color color = Color::black();
    float size = 0.5f;
};

}  // namespace engine
