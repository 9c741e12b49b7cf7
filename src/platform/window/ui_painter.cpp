/*
 * Turns the world's widgets into ImGui rectangles, lines and text, in screen pixels. Two calls
 * make a picture: requireGlyphs gathers the characters, then, once the atlas has been updated,
 * paint walks the same widget list, clips each widget to its enclosing scroll views and hands it
 * to the painter for its type. paint first stores the draw list, the world and the hovered widget
 * in members, and the private painters read them from there, so they work only during a paint
 * call. Sizes fixed in the code are multiplied by the widget's scale.
 */
#include "platform/window/ui_painter.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "platform/window/glyph_atlas.h"

namespace engine::window {

namespace {

// Channels are clamped before rounding, so a value above 1 cannot spill into its neighbour in the
// packed colour. alpha multiplies the colour's own: 0.4 with the default 1 becomes 102 of 255.
ImU32 rgba(Color c, float alpha = 1) {
    auto byte = [](float v) { return static_cast<ImU32>(std::lround(math::clamp01(v) * 255)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

// Blends red, green and blue but keeps a's alpha, so tinting never changes how see-through a
// widget is. From 0.9 towards 0.5 with t at 0.6 gives 0.66.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

ImVec2 topLeft(const Rect& r) {
    return {r.x, r.y};
}
ImVec2 bottomRight(const Rect& r) {
    return {r.x + r.width, r.y + r.height};
}

// Rectangles that do not meet give a size of 0, not a negative one: spans 0 to 100 and 150 to 200
// yield x 150, width 0. paint relies on this to skip hidden widgets.
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The part of the screen a widget may draw on: scroll views hide what lies outside them.
Rect clipOf(const Widget& widget, Rect screen) {
    // The walk starts at the parent, so a scroll view is not clipped by itself, and goes on to the
    // root, so nested views all narrow the result.
    for (Transform* t = widget.transform().parent(); t; t = t->parent())
        if (auto* view = t->gameObject().getComponent<ScrollView>();
            view && view->isActiveAndEnabled())
            screen = intersect(screen, view->screenRect());
    return screen;
}

const Color kDisabledGrey{0.5f, 0.5f, 0.5f, 1};
const Color kDark{0.12f, 0.12f, 0.14f, 1};
const Color kFocus{0.3f, 0.6f, 1.0f, 1};

}  // namespace

// Has to run before the atlas is updated for the frame; a character first met while painting would
// come too late to be added.
void UiPainter::requireGlyphs(World& world) const {
    for (Widget* w : world.service<UiSystem>().widgetsInDrawOrder())
        glyphs_.require(w->shownText());
}

void UiPainter::paint(World& world, ImDrawList& list) {
    list_ = &list;
    world_ = &world;
    UiSystem& ui = world.service<UiSystem>();
    // Looked up once per paint and compared by address in paintButton.
    hovered_ = ui.widgetAt(world.service<Input>().mousePosition());
    Rect screen{0, 0, static_cast<float>(world.screen().width),
                static_cast<float>(world.screen().height)};
    for (Widget* w : ui.widgetsInDrawOrder()) {
        Rect clip = clipOf(*w, screen);
        if (clip.width <= 0 || clip.height <= 0) continue;
        list.PushClipRect(topLeft(clip), bottomRight(clip));
        paintWidget(*w);
        list.PopClipRect();
    }
}

// The first cast that fits decides, so a widget class derived from another one listed here must be
// tested before its base. A widget matching none of them draws nothing.
void UiPainter::paintWidget(const Widget& w) {
    Rect r = w.screenRect();
    float s = w.scale();
    if (auto* label = dynamic_cast<const Label*>(&w))
        text(label->text, label->fontSize * s, r, label->align, label->color);
    else if (auto* button = dynamic_cast<const Button*>(&w))
        paintButton(*button, r);
    else if (auto* toggle = dynamic_cast<const Toggle*>(&w))
        paintToggle(*toggle, r);
    else if (auto* field = dynamic_cast<const InputField*>(&w))
        paintInputField(*field, r);
    else if (auto* slider = dynamic_cast<const Slider*>(&w))
        paintSlider(*slider, r);
    else if (auto* view = dynamic_cast<const ScrollView*>(&w))
        paintScrollView(*view, r);
    else if (auto* image = dynamic_cast<const Image*>(&w))
        list_->AddRectFilled(topLeft(r), bottomRight(r), rgba(image->color));
    else if (auto* panel = dynamic_cast<const Panel*>(&w))
        list_->AddRectFilled(topLeft(r), bottomRight(r), rgba(panel->color));
}

void UiPainter::paintButton(const Button& b, Rect r) {
    Color face = b.color;
    float textAlpha = 1;
    // Being disabled wins over the pointer, so a disabled button shows no hover or press.
    // Otherwise a hovered face channel of 0.5 becomes 0.4 while mouse button 0 is down and 0.575
    // while it is up.
    if (!b.interactable) {
        face = mix(face, kDisabledGrey, 0.6f);
        textAlpha = 0.5f;
    } else if (hovered_ == &b) {
        bool held = world_->service<Input>().getMouseButton(0);
        face = held ? mix(face, Color::black(), 0.2f) : mix(face, Color::white(), 0.15f);
    }
    list_->AddRectFilled(topLeft(r), bottomRight(r), rgba(face), 6 * b.scale());
    Color ink = b.textColor;
    ink.a *= textAlpha;
    text(b.text, b.fontSize * b.scale(), r, TextAlign::Center, ink);
}

void UiPainter::paintToggle(const Toggle& t, Rect r) {
    // The box is a square of at most 28 scaled units, centred in height: in a row 40 high at scale
    // 1 it is 28 wide and starts 6 below the top.
    float s = t.scale(), side = std::min(r.height, 28 * s);
    float alpha = t.interactable ? 1 : 0.5f;
    Rect box{r.x, r.y + (r.height - side) / 2, side, side};
    list_->AddRectFilled(topLeft(box), bottomRight(box), rgba(Color::white(), alpha), 4 * s);
    list_->AddRect(topLeft(box), bottomRight(box), rgba(kDark, alpha), 4 * s, 0, 1.5f * s);
    if (t.isOn) {
        // The tick's corners are fractions of the box side, so it keeps its shape at any size.
        ImVec2 tick[3] = {{box.x + side * 0.22f, box.y + side * 0.52f},
                          {box.x + side * 0.42f, box.y + side * 0.72f},
                          {box.x + side * 0.78f, box.y + side * 0.28f}};
        list_->AddPolyline(tick, 3, rgba(kFocus, alpha), 0, 3 * s);
    }
    // The label takes what the box and a gap of 8 leave: 164 of a width of 200 at scale 1. In a
    // toggle too narrow for both the width becomes 0, which text() treats as no wrapping.
    Rect label{box.x + side + 8 * s, r.y, std::max(0.0f, r.width - side - 8 * s), r.height};
    text(t.text, std::min(24 * s, r.height), label, TextAlign::Left, {1, 1, 1, alpha});
}

void UiPainter::paintInputField(const InputField& f, Rect r) {
    float s = f.scale(), pad = 8 * s;
    list_->AddRectFilled(topLeft(r), bottomRight(r),
                         rgba(f.interactable ? Color{0.97f, 0.97f, 0.97f, 1} : kDisabledGrey),
                         4 * s);
    list_->AddRect(topLeft(r), bottomRight(r), rgba(f.focused ? kFocus : kDisabledGrey), 4 * s, 0,
                   (f.focused ? 2 : 1) * s);
    // What it shows when filled: the text, or one '*' per character of a password.
    std::string shown = f.text.empty() ? std::string() : f.shownText();
    bool empty = shown.empty();
    Rect inner{r.x + pad, r.y, std::max(0.0f, r.width - 2 * pad), r.height};
    // The last argument intersects with the clip already set by paint; without it a field half
    // scrolled out of a view would draw over its surroundings.
    list_->PushClipRect(topLeft(inner), bottomRight(inner), true);
    float size = f.fontSize * s;
    // One line that scrolls left as it grows, so the end being typed stays in sight.
    ImFont& font = *glyphs_.font();
    float width = empty ? 0 : font.CalcTextSizeA(size, FLT_MAX, 0, shown.c_str()).x;
    // Text that fits stays at the left edge. Text 130 wide in an inner width of 100 starts 30
    // further left, which brings its end to the right edge.
    float x = inner.x + std::min(0.0f, inner.width - width);
    float y = r.y + (r.height - size) / 2;
    if (empty)
        list_->AddText(&font, size, {x, y}, rgba(Color{0.55f, 0.55f, 0.55f, 1}),
                       f.placeholder.c_str());
    else
        list_->AddText(&font, size, {x, y}, rgba(kDark), shown.c_str());
    // The caret blinks on world time, shown in the first half of each second. With no text the
    // width is 0, so it stands at the start of the placeholder.
    if (f.focused && std::fmod(world_->time().time, 1.0) < 0.5)
        list_->AddLine({x + width + 1, y}, {x + width + 1, y + size}, rgba(kDark), 1.5f * s);
    list_->PopClipRect();
}

void UiPainter::paintSlider(const Slider& sl, Rect r) {
    float alpha = sl.interactable ? 1 : 0.5f, cy = r.y + r.height / 2,
          track = std::max(2.0f, r.height * 0.25f);
    // The value is used as a fraction of the width: 0.25 on a slider 200 wide puts the handle 50
    // from the left. The handle is drawn last so that it covers the end of the blue part.
    float handleX = r.x + sl.value() * r.width;
    list_->AddRectFilled({r.x, cy - track / 2}, {r.x + r.width, cy + track / 2},
                         rgba(kDisabledGrey, alpha), track / 2);
    list_->AddRectFilled({r.x, cy - track / 2}, {handleX, cy + track / 2}, rgba(kFocus, alpha),
                         track / 2);
    list_->AddCircleFilled({handleX, cy}, r.height * 0.45f, rgba(Color::white(), alpha));
}

void UiPainter::paintScrollView(const ScrollView& v, Rect r) {
    float s = v.scale();
    // Content that fits needs no thumb. Past this check, with a view height that is not negative,
    // contentHeight is above 0 and can be divided by.
    if (v.contentHeight <= v.size.y) return;
    float shownPart = v.size.y / v.contentHeight, thumb = r.height * shownPart;
    // Position 1 is the top and 0 the bottom. A view 100 high over content of 400 at scale 1 has a
    // thumb of 25 with 75 to travel, so position 0.5 puts it 37.5 down.
    float y = r.y + (r.height - thumb) * (1 - math::clamp01(v.verticalNormalizedPosition));
    list_->AddRectFilled({r.x + r.width - 6 * s, y}, {r.x + r.width, y + thumb},
                         rgba({1, 1, 1, 0.4f}), 3 * s);
}

// Works in two passes, because the number of lines must be known before the first can be placed.
// The lines are views into t, so nothing is copied.
void UiPainter::text(std::string_view t, float size, Rect r, TextAlign align, Color color) {
    if (t.empty() || size <= 0) return;
    ImFont& font = *glyphs_.font();
    const float scale = size / font.FontSize;
    std::vector<std::string_view> lines;
    const char* end = t.data() + t.size();
    // Reaching end itself still counts as a line, so "ab" followed by a newline gives two lines,
    // the second empty.
    for (const char* from = t.data(); from <= end;) {
        const char* stop = std::find(from, end, '\n');
        const char* p = from;
        do {
            const char* cut =
                r.width > 0 ? font.CalcWordWrapPositionA(scale, p, stop, r.width) : stop;
            // A width too small for even one character may leave the cut where it began, and the
            // loop would never advance. Taking the whole UTF-8 sequence keeps a multi-byte
            // character in one piece.
            if (cut == p && p < stop) {
                unsigned int ignored = 0;
                cut = p + std::max(1, ImTextCharFromUtf8(&ignored, p,
                                                         stop));  // at least one character a line
            }
            lines.emplace_back(p, static_cast<size_t>(cut - p));
            // Spaces at a break are dropped so that the next line starts flush; those at the start
            // of a paragraph stay.
            p = cut;
            while (p < stop && *p == ' ') ++p;
        } while (p < stop);
        from = stop + 1;
    }
    // Three lines of size 20 in a height of 100 start 20 down. A block taller than the rectangle
    // sticks out equally above and below.
    float y = r.y + (r.height - size * static_cast<float>(lines.size())) / 2;
    for (std::string_view line : lines) {
        float w = font.CalcTextSizeA(size, FLT_MAX, 0, line.data(), line.data() + line.size()).x;
        float x = align == TextAlign::Left     ? r.x
                  : align == TextAlign::Center ? r.x + (r.width - w) / 2
                                               : r.x + r.width - w;
        list_->AddText(&font, size, {x, y}, rgba(color), line.data(), line.data() + line.size());
        y += size;
    }
}

}  // namespace engine::window
