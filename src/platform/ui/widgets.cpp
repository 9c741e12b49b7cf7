/*
 * Computes where widgets lie and how they react to input. screenRect works the rectangle out from
 * the ancestors on every call, so a moved parent or a scrolled view takes effect at once. The
 * pointer methods and edit change state through the setters, which raise their events only when
 * the value really changes.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace engine {

void Widget::awake() {
    world().service<UiSystem>();
}

// Only the height counts: a screen 1080 high gives 1.5 whatever its width.
float Widget::scale() const {
    return static_cast<float>(world().screen().height) / kReferenceHeight;
}

Widget& Widget::place(Vec2 anchorAndPivot, Vec2 offsetPx, Vec2 sizePx) {
    anchor = pivot = anchorAndPivot;
    offset = offsetPx;
    size = sizePx;
    return *this;
}

Rect Widget::screenRect() const {
    Rect parent{0, 0, static_cast<float>(world().screen().width),
                static_cast<float>(world().screen().height)};
    Vec2 shift{0, 0};
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* w = t->gameObject().getComponent<Widget>()) {
            parent = w->screenRect();
            shift = w->childOffset();
            // Stops at the nearest widget, whose own screenRect has already taken in the ancestors
            // above it.
            break;
        }
    }
    float s = scale();
    Vec2 sz = size * s;
    // On a 1280x720 screen, a 100x30 widget with anchor and pivot 0.5 and no offset starts at x =
    // 640 - 50 = 590 and y = 360 - 15 = 345.
    Vec2 at = Vec2(parent.x, parent.y) + anchor * Vec2(parent.width, parent.height) + offset * s -
              pivot * sz + shift;
    return {at.x, at.y, sz.x, sz.y};
}

void Panel::show() {
    gameObject().setActive(true);
}
void Panel::hide() {
    gameObject().setActive(false);
}
bool Panel::isShown() const {
    // False also while a parent is inactive, even after show.
    return gameObject().activeInHierarchy();
}

void Button::pointerUp(Vec2, bool over) {
    if (over && interactable) onClick.raise();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    onValueChanged.raise(isOn);
}

void Toggle::pointerUp(Vec2, bool over) {
    if (over && interactable) setIsOn(!isOn);
}

void InputField::setText(std::string t) {
    if (characterLimit > 0) {
        // Cut by characters, never inside a UTF-8 sequence.
        size_t chars = 0, i = 0;
        while (i < t.size() && chars < static_cast<size_t>(characterLimit)) {
            unsigned char c = t[i];
            // The lead byte tells the length of the sequence, so i moves on by whole characters.
            i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            ++chars;
        }
        // A sequence broken off at the end can carry i past the size, hence the min.
        t.resize(std::min(i, t.size()));
    }
    if (t == text) return;
    text = std::move(t);
    onValueChanged.raise(text);
}

std::string InputField::shownText() const {
    if (text.empty()) return placeholder;
    if (!password) return text;
    // Counts the bytes that do not continue a sequence, so a two-byte letter gives one asterisk.
    auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return std::string(static_cast<size_t>(characters), '*');
}

void InputField::pointerDown(Vec2) {
    if (interactable) focused = true;
}

void InputField::edit(const std::string& typed, int backspaces, bool enter) {
    if (!focused || !interactable) return;
    std::string t = text;
    for (int i = 0; i < backspaces && !t.empty(); ++i) {
        // Steps back over continuation bytes, so one backspace removes a whole character.
        size_t cut = t.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
        t.resize(cut);
    }
    t += typed;
    setText(std::move(t));
    if (enter) {
        // Focus is dropped before the event, so a handler may focus the field again.
        focused = false;
        onEndEdit.raise(text);
    }
}

void Slider::setValue(float v) {
    // NaN becomes 0; it never equals itself, so it would raise the event on every call.
    v = math::clamp01(std::isnan(v) ? 0 : v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.raise(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = math::clamp01(std::isnan(v) ? 0 : v);
}

void Slider::pointerDrag(Vec2 p) {
    if (!interactable) return;
    Rect r = screenRect();
    if (r.width <= 0) return;
    setValue((p.x - r.x) / r.width);
}

Vec2 ScrollView::childOffset() const {
    // With content 500, a view 200 high and scale 1, 300 is hidden: position 1 shifts by 0, 0.5 by
    // -150 and 0 by -300.
    float hidden = std::max(0.0f, contentHeight - size.y) * scale();
    return {0, -hidden * (1 - math::clamp01(verticalNormalizedPosition))};
}

}  // namespace engine
