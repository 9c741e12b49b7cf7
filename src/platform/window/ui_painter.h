// Draws the retained widgets into an ImGui draw list at their screen rectangles, in the UI
// system's drawing order. It only draws: the pointer is routed by the UI system, the same code
// that runs headless, so a click does the same with or without a window.
#pragma once

#include <imgui.h>

#include <string_view>

#include "platform/core/math.h"
#include "platform/ui/widgets.h"

namespace engine {
class World;
}

namespace engine::window {

class GlyphAtlas;

class UiPainter {
public:
    explicit UiPainter(GlyphAtlas& glyphs) : glyphs_(glyphs) {}
    // Notes the characters of every shown widget text so the atlas holds them before drawing.
    void requireGlyphs(World& world) const;
    void paint(World& world, ImDrawList& list);

private:
    void paintWidget(const Widget& widget);
    void paintButton(const Button& button, Rect r);
    void paintToggle(const Toggle& toggle, Rect r);
    void paintInputField(const InputField& field, Rect r);
    void paintSlider(const Slider& slider, Rect r);
    void paintScrollView(const ScrollView& view, Rect r);
    // Lines of text broken at the rectangle's width, centred vertically, aligned across.
    void text(std::string_view text, float size, Rect r, TextAlign align, Color color);

    GlyphAtlas& glyphs_;
    ImDrawList* list_ = nullptr;
    World* world_ = nullptr;
    const Widget* hovered_ = nullptr;
};

}  // namespace engine::window
