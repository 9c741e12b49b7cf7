// The client window: an SDL2 window with an OpenGL 3.3 core context that shows a World and
// feeds its Input. The World runs the same with or without it; the window only looks and
// listens, so every rule and every click behaves as it does headless.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/window/png_file.h"

struct SDL_Window;
struct ImGuiContext;

namespace engine {
class World;
}

namespace engine::window {

class DrawListRenderer;
class GlyphAtlas;
class InputFeed;
class ScenePainter;
class UiPainter;

struct WindowSettings {
    std::string title = "Oddboards";
    int width = 1280;
    int height = 720;
    // Waits for the display's refresh; where the driver cannot, frames are paced to the
    // world's target frame rate instead.
    bool vsync = true;
};

class Window {
public:
    // Opens a window onto `world` and joins its frame: the render phase draws the world and
    // shows it. Null, with a log line saying why, without a display or OpenGL 3.3.
    static std::unique_ptr<Window> open(World& world, const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Moves SDL's pending events into the world's Input; closing the window asks the world to quit.
    void pumpEvents();
    // One frame: the events, then the world's frame, which ends by drawing and showing it.
    void runFrame();
    // Runs frames until the world is asked to quit.
    void run();
    // Draws the world as it stands into the back buffer and reads the picture back.
    ScreenPixels capture();
    // capture() written as a PNG file; false (logged) when it cannot be written.
    bool saveScreenshot(const std::string& path);
    // The size in pixels of what is drawn, which is also the world's screen size.
    Vec2 drawableSize() const;

private:
    Window(World& world, SDL_Window* window, void* context, bool paced);
    void draw();
    void syncScreenSize();
    void pace();

    World& world_;
    SDL_Window* window_;
    void* context_;
    std::unique_ptr<GlyphAtlas> glyphs_;
    std::unique_ptr<ScenePainter> scene_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<DrawListRenderer> drawLists_;
    std::unique_ptr<InputFeed> feed_;
    ImGuiContext* imgui_ = nullptr;
    bool paced_;
    bool glErrorLogged_ = false;
    std::uint64_t lastFrameTicks_ = 0;
    // The world keeps its frame hooks for good; they check this to outlive the window safely.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::window
