// Pointer, touch and wheel input of one frame, fed by the window or by tests.
//
// Screen points are in pixels, origin at the top-left corner, y downwards. The axes follow the
// usual engine scale: "Mouse X"/"Mouse Y" are the pointer's movement this frame in pixels times
// 0.1 (y positive upwards), "Mouse ScrollWheel" is 0.1 per wheel notch.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class World;

enum class RuntimePlatform { Desktop, Android, IOS };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    explicit Input(World& world);

    // ---- reading (game code)
    bool getMouseButtonDown(int button) const { return valid(button) && down_[button]; }
    bool getMouseButtonUp(int button) const { return valid(button) && up_[button]; }
    bool getMouseButton(int button) const { return valid(button) && held_[button]; }
    Vec2 mousePosition() const { return pointer_; }
    float getAxis(std::string_view name) const;
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(index); }
    const std::vector<Touch>& touches() const { return touches_; }
    RuntimePlatform platform() const { return platform_; }
    // The system language as a locale name ("zh_CN", "en_US" ...).
    const std::string& systemLanguage() const { return language_; }

    // ---- feeding (window backend, tests)
    void movePointer(Vec2 position);
    void pressMouse(int button);
    void releaseMouse(int button);
    void scroll(float notches);
    // Replaces this frame's touches; the first touch also acts as the pointer and left button.
    void setTouches(std::vector<Touch> touches);
    void setPlatform(RuntimePlatform p) { platform_ = p; }
    void setSystemLanguage(std::string language) { language_ = std::move(language); }
    // Typed text for the focused input field this frame.
    void typeText(std::string_view utf8) { typed_ += utf8; }
    const std::string& typedText() const { return typed_; }
    void pressBackspace() { ++backspaces_; }
    int backspaces() const { return backspaces_; }
    void pressEnter() { enter_ = true; }
    bool enterPressed() const { return enter_; }

private:
    static bool valid(int button) { return button >= 0 && button < 3; }
    // Clears what lasts one frame only.
    void endFrame();

    std::array<bool, 3> down_{}, up_{}, held_{};
    Vec2 pointer_{0, 0};
    Vec2 pointerDelta_{0, 0};
    float wheel_ = 0;
    std::vector<Touch> touches_;
    RuntimePlatform platform_ = RuntimePlatform::Desktop;
    std::string language_ = "en_US";
    std::string typed_;
    int backspaces_ = 0;
    bool enter_ = false;
};

}  // namespace engine
