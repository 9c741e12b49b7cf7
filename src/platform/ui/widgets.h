// Retained UI widgets. Each is a component with a rectangle laid out against its nearest
// widget ancestor (or the screen): an anchor point of the parent, a pivot of its own, an offset
// and a size in reference pixels of a 1280x720 screen, scaled with the screen's height.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // top-left corner, y downwards
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

enum class TextAlign { Left, Center, Right };

class Widget : public Component {
public:
    static constexpr float kReferenceHeight = 720;

    Vec2 anchor{0, 0};  // 0..1 of the parent rectangle
    Vec2 pivot{0, 0};   // 0..1 of this rectangle
    Vec2 offset{0, 0};  // reference pixels
    Vec2 size{100, 30};
    // Blocks the pointer (and counts for "pointer over UI").
    bool raycastTarget = true;
    bool interactable = true;

    // Places the widget: anchor and pivot at once, offset and size in reference pixels.
    Widget& place(Vec2 anchorAndPivot, Vec2 offsetPx, Vec2 sizePx);
    Rect screenRect() const;
    bool visible() const { return isActiveAndEnabled(); }
    // Takes the pointer over its rectangle, so nothing drawn beneath it gets the press.
    virtual bool blocksPointer() const { return raycastTarget; }
    // Offset applied to the rectangles of widgets inside this one (scrolling).
    virtual Vec2 childOffset() const { return {0, 0}; }
    // The text a person reads on it, for finding widgets by text.
    virtual std::string shownText() const { return {}; }
    // Pointer routing, called by the UI system.
    virtual void pointerDown(Vec2) {}
    virtual void pointerDrag(Vec2) {}
    virtual void pointerUp(Vec2, bool over) { (void)over; }

    float scale() const;

protected:
    // Makes sure the world routes the pointer to widgets.
    void awake() override;
};

class Label : public Widget {
public:
    Label() { raycastTarget = false; }
    std::string text;
    Color color = Color::white();
    float fontSize = 24;
    TextAlign align = TextAlign::Left;
    std::string shownText() const override { return text; }
};

class Image : public Widget {
public:
    Image() { raycastTarget = false; }
    Color color = Color::white();
    std::string sprite;
};

// A panel: a rectangle that groups widgets; shown and hidden as a whole. A panel whose
// background shows blocks the pointer over its whole rectangle, as a person sees it covering
// what lies behind; a clear one only groups.
class Panel : public Widget {
public:
    Panel() { raycastTarget = false; }
    Color color{0, 0, 0, 0};
    bool blocksPointer() const override { return raycastTarget || color.a > 0; }
    void show();
    void hide();
    bool isShown() const;
};

class Button : public Widget {
public:
    std::string text;
    Color color{0.25f, 0.32f, 0.45f, 1};
    Color textColor = Color::white();
    float fontSize = 24;
    Event<> onClick;
    std::string shownText() const override { return text; }
    void pointerUp(Vec2, bool over) override;
};

class Toggle : public Widget {
public:
    std::string text;
    bool isOn = false;
    Event<bool> onValueChanged;
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn = on; }
    std::string shownText() const override { return text; }
    void pointerUp(Vec2, bool over) override;
};

class InputField : public Widget {
public:
    std::string text;
    std::string placeholder;
    bool password = false;
    int characterLimit = 0;  // 0: no limit
    float fontSize = 24;
    bool focused = false;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    void setText(std::string t);
    void setTextWithoutNotify(std::string t) { text = std::move(t); }
    // The placeholder when empty; a password shows one '*' per character, never itself.
    std::string shownText() const override;
    void pointerDown(Vec2) override;
    // Applies typed text, backspaces and enter while focused.
    void edit(const std::string& typed, int backspaces, bool enter);
};

// A horizontal slider over 0..1.
class Slider : public Widget {
public:
    float value() const { return value_; }
    void setValue(float v);
    // Moves the handle without raising onValueChanged.
    void setValueWithoutNotify(float v);
    Event<float> onValueChanged;
    void pointerDown(Vec2 p) override { pointerDrag(p); }
    void pointerDrag(Vec2 p) override;

private:
    float value_ = 0;
};

// A vertical scroll view: widgets inside are laid against its content, which is taller than
// the view; verticalNormalizedPosition 1 shows the top, 0 the bottom. Outside the view's own
// rectangle they take no pointer, as they are not seen there.
class ScrollView : public Widget {
public:
    ScrollView() { raycastTarget = true; }
    float contentHeight = 0;  // reference pixels
    float verticalNormalizedPosition = 1;
    Vec2 childOffset() const override;
};

// Raises its events when the pointer is pressed on it and when that press is released.
class PointerTrigger : public Widget {
public:
    Event<> onPointerDown;
    Event<> onPointerUp;
    void pointerDown(Vec2) override { onPointerDown.raise(); }
    void pointerUp(Vec2, bool) override { onPointerUp.raise(); }
};

}  // namespace engine
