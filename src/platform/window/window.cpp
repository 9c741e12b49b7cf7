/*
 * Opens an SDL window with an OpenGL context, feeds its events to the world and draws the world
 * each time its render phase comes round. Window::open creates the SDL objects and passes them to
 * the constructor, which builds the painters and registers the drawing hook. From then on runFrame
 * pumps events, runs the world's frame, during which the hook draws and swaps, and then waits if
 * frames are paced by the clock. The world's screen size is refreshed from the drawable size
 * around the events and before drawing, so input, layout and picture use the same pixels.
 */
#include "platform/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/window/draw_list_renderer.h"
#include "platform/window/glyph_atlas.h"
#include "platform/window/input_feed.h"
#include "platform/window/scene_painter.h"
#include "platform/window/ui_painter.h"

namespace engine::window {

namespace {

// The first preferred locale as "zh_CN", or empty when SDL knows none.
std::string preferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string out;
    // The list ends with an entry whose language is null, so an empty list is caught here as well
    // as a null one.
    if (locales && locales[0].language) {
        out = locales[0].language;
        if (locales[0].country) out += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return out;
}

// SDL reads the GL attributes when it creates the window, so they must be set first. With high DPI
// allowed the drawable may have more pixels than the window has points, which pumpEvents converts
// for.
SDL_Window* createWindow(const WindowSettings& s) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    return SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            s.width, s.height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

}  // namespace

// Each failure undoes the steps already taken, in reverse order, so a null result leaves neither a
// window nor a video subsystem reference behind.
std::unique_ptr<Window> Window::open(World& world, const WindowSettings& settings) {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::errorf("window", "no video display: {}", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = createWindow(settings);
    if (!window) {
        Log::errorf("window", "cannot open an OpenGL window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // The version check needs a current context, which SDL_GL_CreateContext provides; a null
    // context stops the test before it. epoxy reports 3.3 as 33.
    if (!context || epoxy_gl_version() < 33) {
        Log::errorf("window", "no OpenGL 3.3 core context: {}",
                    context ? "the driver offers an older version" : SDL_GetError());
        if (context) SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL returns 0 on success, so paced is true only when vsync was asked for and refused. With
    // vsync off in the settings it stays false and pace() does nothing.
    bool paced = settings.vsync && SDL_GL_SetSwapInterval(1) != 0;
    if (paced) Log::infof("window", "no vsync ({}); frames are paced by the clock", SDL_GetError());
    Log::infof("window", "OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return std::unique_ptr<Window>(new Window(world, window, context, paced));
}

// The GL context must be current here. glyphs_ is declared before the painters in the class and so
// is built first, as they keep references to it.
Window::Window(World& world, SDL_Window* window, void* context, bool paced)
    : world_(world),
      window_(window),
      context_(context),
      glyphs_(std::make_unique<GlyphAtlas>()),
      scene_(std::make_unique<ScenePainter>(*glyphs_)),
      ui_(std::make_unique<UiPainter>(*glyphs_)),
      drawLists_(std::make_unique<DrawListRenderer>()),
      feed_(std::make_unique<InputFeed>(world.service<Input>())),
      paced_(paced) {
    // ImGui borrows this atlas instead of making its own, so the atlas has to outlive the context.
    imgui_ = ImGui::CreateContext(&glyphs_->atlas());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendRendererName = "oddboards";
    // Lets ImGui split large lists with a vertex offset per command, which 16-bit indices need
    // beyond 65,536 vertices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    if (std::string language = preferredLanguage(); !language.empty())
        world.service<Input>().setSystemLanguage(language);
    SDL_StartTextInput();
    syncScreenSize();
    // Weak on purpose: a shared copy inside the hook would keep the flag alive and the check would
    // never fail. The hook tests its own copy before it touches this.
    std::weak_ptr<bool> alive = alive_;
    world.addFramePump(FramePhase::Render, [this, alive] {
        if (alive.expired()) return;
        draw();
        SDL_GL_SwapWindow(window_);
    });
}

// The flag goes first so that the hook stops drawing. The painters are reset by hand because
// members are otherwise destroyed after this body, when the GL context is already gone. The ImGui
// context and both painters refer to the glyph atlas, so it goes after them.
Window::~Window() {
    alive_.reset();
    SDL_GL_MakeCurrent(window_, context_);
    ImGui::DestroyContext(imgui_);
    drawLists_.reset();
    ui_.reset();
    scene_.reset();
    glyphs_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::pumpEvents() {
    syncScreenSize();
    Vec2 drawable = drawableSize();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Mouse positions arrive in points: a 1280 by 720 window with 2560 by 1440 pixels gives a
    // factor of 2. A window without size falls back to 1 rather than dividing by zero.
    Vec2 pixelsPerPoint = w > 0 && h > 0 ? drawable / Vec2(w, h) : Vec2(1);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
            world_.requestQuit();
        feed_->handle(e, pixelsPerPoint, drawable);
    }
    feed_->endOfEvents();
    // The events may have included a resize, so the size is taken again before the world's frame
    // lays anything out.
    syncScreenSize();
}

void Window::runFrame() {
    pumpEvents();
    world_.runFrame();
    pace();
}

// Without vsync a frame loop would spin as fast as it can; hold it to the target rate.
void Window::pace() {
    if (!paced_) return;
    // Whole milliseconds: a target of 60 gives 16. A target of 0 or less counts as 1, and one
    // above 1000 gives a period of 0, which never waits.
    const std::uint64_t period =
        1000 / static_cast<std::uint64_t>(std::max(1, world_.time().targetFrameRate));
    std::uint64_t now = SDL_GetTicks64();
    // A stamp of 0 means no frame has been timed yet. With a period of 16 and 10 ms gone, it
    // sleeps 6.
    if (lastFrameTicks_ && now - lastFrameTicks_ < period)
        SDL_Delay(static_cast<Uint32>(period - (now - lastFrameTicks_)));
    lastFrameTicks_ = SDL_GetTicks64();
}

void Window::run() {
    while (!world_.quitRequested()) runFrame();
}

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// A minimised window has no pixels; the world keeps its last size so rays and layouts stay sound.
void Window::syncScreenSize() {
    Vec2 size = drawableSize();
    if (size.x <= 0 || size.y <= 0) return;
    world_.screen().width = static_cast<int>(size.x);
    world_.screen().height = static_cast<int>(size.y);
}

// Does not swap the buffers; the render hook does that, which lets capture() read the back buffer
// after calling this.
void Window::draw() {
    World::Scope scope(world_);
    SDL_GL_MakeCurrent(window_, context_);
    syncScreenSize();
    Vec2 size = drawableSize();
    if (size.x <= 0 || size.y <= 0) return;
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    scene_->requireGlyphs(world_);
    ui_->requireGlyphs(world_);
    // Both painters must have named their characters by now, and both draw from the updated atlas
    // afterwards.
    glyphs_->update();
    scene_->draw(world_, size);

    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {size.x, size.y};
    float dt = world_.time().deltaTime;
    // ImGui needs a positive time step, but the world's is 0 when no time has passed, for example
    // when capturing before the first frame.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60;
    ImGui::NewFrame();
    // The background list needs no ImGui window, but it is valid only between NewFrame and Render.
    ui_->paint(world_, *ImGui::GetBackgroundDrawList());
    ImGui::Render();
    drawLists_->render(*ImGui::GetDrawData(), static_cast<int>(size.y));
    // A driver error would only show as a wrong picture; name the first one.
    if (GLenum error = glGetError(); error != GL_NO_ERROR && !glErrorLogged_) {
        // glGetError comes first in the condition, so it is still called on later frames, but only
        // one error is logged in the window's lifetime.
        glErrorLogged_ = true;
        Log::errorf("window", "OpenGL error 0x{:04X} while drawing", error);
    }
}

// With no pixels to draw, the result has size 0 and an empty buffer. OpenGL reads from the bottom
// up, so the first row in rgb is the lowest of the picture.
ScreenPixels Window::capture() {
    draw();
    ScreenPixels out;
    Vec2 size = drawableSize();
    out.width = static_cast<int>(size.x);
    out.height = static_cast<int>(size.y);
    out.rgb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding to match the buffer. By default each is rounded up to 4
    // bytes, so a width of 5 would take 16 bytes a row instead of 15 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGB, GL_UNSIGNED_BYTE, out.rgb.data());
    return out;
}

bool Window::saveScreenshot(const std::string& path) {
    return writePng(path, capture());
}

}  // namespace engine::window
