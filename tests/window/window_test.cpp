// The window under a real X display (a private Xvfb when there is none): a small scene is drawn
// and the picture is checked for the expected colours at the expected places, and events sent
// through SDL's queue reach the widgets by the same routing that runs headless.
#include "platform/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/ui/widgets.h"
#include "platform/window/glyph_atlas.h"
#include "virtual_display.h"

namespace engine::window {
namespace {

using testing::VirtualDisplay;

// Channels are ints, not bytes, so a difference can be negative before std::abs takes it.
struct Rgb {
    int r, g, b;
};

std::string show(Rgb c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
           ")";
}

// A picture read back from a PNG file, rows from the top.
struct Picture {
    // Both stay 0 when reading fails, which is why the tests assert the size before they look at
    // pixels.
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    static Picture read(const std::string& path) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        Picture p;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
        // Must be set before the size is computed, since PNG_IMAGE_SIZE depends on the format. RGB
        // takes three bytes a pixel, so 640 by 480 needs 921600.
        image.format = PNG_FORMAT_RGB;
        p.rgb.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
        p.width = static_cast<int>(image.width);
        p.height = static_cast<int>(image.height);
        return p;
    }
    // Cuts the point down to whole pixels and clamps it to the edges, so the picture must not be
    // empty. In a picture 640 wide, pixel (2, 1) starts at byte (640 + 2) * 3 = 1926.
    Rgb at(Vec2 point) const {
        int x = std::clamp(static_cast<int>(point.x), 0, width - 1),
            y = std::clamp(static_cast<int>(point.y), 0, height - 1);
        const std::uint8_t* px = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {px[0], px[1], px[2]};
    }
};

// Each test gets its own world and window on a manual clock, while the display is shared by the
// whole suite.
class WindowTest : public ::testing::Test {
protected:
    // Runs once before the tests. The outcome is kept in statics, so that each SetUp can skip with
    // the reason.
    static void SetUpTestSuite() { displayReady = VirtualDisplay::ensure(noDisplay); }
    static void TearDownTestSuite() { VirtualDisplay::stop(); }

    void SetUp() override {
        if (!displayReady) GTEST_SKIP() << noDisplay;
        // Cleared first, so the last log line quoted on failure comes from this attempt to open.
        Log::clear();
        window = Window::open(world, {"window test", 640, 480, false});
        ASSERT_NE(window, nullptr)
            << "the window did not open: " << (Log::lines().empty() ? "" : Log::lines().back());
        // The probes use screen points directly as picture pixels, which needs a drawable of
        // exactly the requested size.
        ASSERT_EQ(window->drawableSize(), Vec2(640, 480));
    }

    // Time moves by hand before each frame, so a test never waits for the real clock.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->advance(1.0 / 60);
            window->runFrame();
        }
    }

    template <typename T>
    T* make(const std::string& name, Vec3 position = Vec3(0), GameObject* parent = nullptr) {
        GameObject* g = world.createObject(name, parent);
        g->transform().setLocalPosition(position);
        return g->addComponent<T>();
    }

    MeshRenderer* mesh(const std::string& name, MeshPtr m, Vec3 position, Color color,
                       bool transparent = false) {
        auto* r = make<MeshRenderer>(name, position);
        r->mesh = std::move(m);
        r->material.color = color;
        r->material.transparent = transparent;
        return r;
    }

    // Stands at z = -10, so a smaller z is nearer to the viewer. The background of 0.1 becomes
    // about 26 of 255, the value the background probe looks for.
    Camera* camera() {
        auto* c = make<Camera>("Main Camera", {0, 0, -10});
        c->gameObject().setTag("MainCamera");
        c->background = {0.1f, 0.1f, 0.1f, 1};
        return c;
    }

    static bool displayReady;
    static std::string noDisplay;
    // The world owns the clock; this pointer is kept to advance it. It must be declared before the
    // world, whose initialiser uses it.
    ManualClock* clock = new ManualClock;
    World world{std::unique_ptr<Clock>(clock)};
    // Declared after the world, so it is destroyed first, while the world it was opened on still
    // exists.
    std::unique_ptr<Window> window;
};

bool WindowTest::displayReady = false;
std::string WindowTest::noDisplay;

// One place in the picture and what must be seen there.
struct Probe {
    const char* what;
    Vec2 at;
    // A test instead of a fixed colour, because some probes compare channels or accept a range.
    std::function<bool(Rgb)> expected;
};

TEST_F(WindowTest, DrawsTheSceneAndTheWidgetsWhereTheyAre) {
    Camera* cam = camera();
    // The box spans x from -4 to 0 and the glass below from -2 to 2. So x = -3.5 shows red alone,
    // -1 glass over red, and 1 glass over the background.
    mesh("Red", meshes::box({4, 4, 0.5f}), {-2, 0, 0}, {1, 0, 0, 1});
    mesh("Glass", meshes::quad(4, 2), {0, 0, -2}, {0, 0, 1, 0.5f}, true);
    // Listed nearest first: drawn in this order, the far green pane would cover the near blue one.
    mesh("NearPane", meshes::quad(2, 2), {4, 2.5f, -1}, {0, 0, 1, 0.6f}, true);
    // The near pane covers x 3 to 5 and y 1.5 to 3.5, this one 3.5 to 5.5 and 2 to 4, so the probe
    // at (4, 2.8) lies on both. Blue must win there by more than 30.
    mesh("FarPane", meshes::quad(2, 2), {4.5f, 3, 1}, {0, 1, 0, 0.6f}, true);
    // Its place is probed for the background colour, so a disabled renderer must leave no trace.
    mesh("SwitchedOff", meshes::box({1, 1, 1}), {-6, -2, 0}, Color::white())->setEnabled(false);
    auto* line = make<LineRenderer>("Line");
    line->positions = {Vec3(-4, -3.5f, 0), Vec3(4, -3.5f, 0)};
    line->width = 0.4f;
    line->color = {0, 1, 0, 1};
    auto* sprite = make<SpriteRenderer>("Sprite", {6, -2, 0});
    sprite->size = {1.5f, 1.5f};
    sprite->color = {0, 1, 1, 1};
    auto* piece = make<TextLabel3D>("Piece", {-6, 3, 0});
    piece->text = "帅";
    piece->size = 1.5f;
    piece->color = {1, 1, 0, 1};

    auto* label = make<Label>("Title");
    label->place({0, 0}, {20, 20}, {400, 90});
    label->text = "中文测试";
    // Widget sizes are in reference pixels, which 480 rows scale by 2/3: size 60 becomes 40 pixels
    // on the screen.
    label->fontSize = 60;
    auto* button = make<Button>("Ok");
    button->place({1, 1}, {-20, -20}, {200, 80});
    button->text = "确定";
    button->fontSize = 40;
    button->color = {0.9f, 0.6f, 0.1f, 1};

    frames(3);
    std::string path = ::testing::TempDir() + "oddboards_window_scene.png";
    ASSERT_TRUE(window->saveScreenshot(path));
    Picture picture = Picture::read(path);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    // Looked up after drawing and taking the screenshot, so errors logged during either are
    // noticed.
    EXPECT_FALSE(Log::contains("[window] OpenGL error"));

    // Projects through the camera that drew the scene, so the probes follow if the camera is
    // moved.
    auto screen = [&](Vec3 p) { return Vec2(cam->worldToScreenPoint(p)); };
    auto background = [](Rgb c) {
        return std::abs(c.r - 26) < 4 && std::abs(c.g - 26) < 4 && std::abs(c.b - 26) < 4;
    };
    Rect ok = button->screenRect();
    // Points on boxes are taken on the front face, such as z = -0.25 for the box 0.5 thick, since
    // a point at its centre could project to another pixel.
    const Probe probes[] = {
        {"red box alone", screen({-3.5f, 1.7f, -0.25f}),
         [](Rgb c) { return c.r > 150 && c.g < 30 && c.b < 30; }},
        {"glass over the red box", screen({-1, 0, -2}),
         [](Rgb c) { return c.r > 60 && c.b > 60 && c.g < 30; }},
        {"glass over the background", screen({1, 0, -2}),
         [](Rgb c) { return c.b > 80 && c.r < 40 && c.g < 40; }},
        {"near pane over the far one", screen({4, 2.8f, -1}), [](Rgb c) { return c.b > c.g + 30; }},
        {"line", screen({0, -3.5f, 0}), [](Rgb c) { return c.g > 200 && c.r < 40 && c.b < 40; }},
        {"sprite", screen({6, -2, 0}), [](Rgb c) { return c.g > 200 && c.b > 200 && c.r < 40; }},
        {"switched-off box", screen({-6, -2, -0.5f}), background},
        {"background", {320, 20}, background},
        {"button face",
         {ok.x + 8, ok.y + ok.height / 2},
         [](Rgb c) {
             // The face colour 0.9, 0.6, 0.1 times 255 gives about 230, 153, 26.
             return std::abs(c.r - 230) < 6 && std::abs(c.g - 153) < 6 && std::abs(c.b - 26) < 6;
         }},
    };
    // Uses EXPECT, so one run reports all the wrong places and not just the first.
    for (const Probe& p : probes) {
        Rgb c = picture.at(p.at);
        EXPECT_TRUE(p.expected(c))
            << p.what << " at (" << p.at.x << "," << p.at.y << ") is " << show(c);
    }

    // Bright ink over the dark background within a rectangle: its pixel count and width.
    auto ink = [&](Rect r, const std::function<bool(Rgb)>& isInk) {
        // Without any ink, left stays huge and right -1, so the width is far below zero and fails
        // the checks. Ink in columns 10 to 12 gives width 2.
        int count = 0, left = 1 << 20, right = -1;
        for (int y = static_cast<int>(r.y); y < r.y + r.height; ++y)
            for (int x = static_cast<int>(r.x); x < r.x + r.width; ++x)
                if (isInk(picture.at({static_cast<float>(x), static_cast<float>(y)}))) {
                    ++count;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair{count, right - left};
    };
    // Four full-width glyphs 40 pixels tall; missing glyphs would show as four narrow '?'.
    auto [titleInk, titleWidth] =
        ink(label->screenRect(), [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    EXPECT_GT(titleInk, 400);
    // Four glyphs of 40 pixels span about 160; the lower bound leaves room for the blank margins
    // around the strokes.
    EXPECT_GT(titleWidth, 110);
    Vec2 at = screen(piece->transform().position());
    // Searches 80 by 80 pixels around the projected centre of the piece. Yellow needs high red and
    // green with low blue, which neither the background nor the other shapes' colours give.
    auto [pieceInk, pieceWidth] = ink({at.x - 40, at.y - 40, 80, 80},
                                      [](Rgb c) { return c.r > 150 && c.g > 150 && c.b < 60; });
    EXPECT_GT(pieceInk, 150);
    EXPECT_GT(pieceWidth, 35);
    // The button face has a blue of only about 26, so this threshold picks out the caption alone.
    auto [okInk, okWidth] = ink(ok, [](Rgb c) { return c.b > 150; });  // white on orange
    EXPECT_GT(okInk, 100);
    EXPECT_GT(okWidth, 40);
}

// Meshes of equal data share their buffers and one draw call; each keeps its own place, colour and
// facing, and a mesh rebuilt in place no longer shares what it held.
TEST_F(WindowTest, EqualMeshesAreDrawnAsInstancesOfOneShape) {
    Camera* cam = camera();
    mesh("Red", meshes::box({2, 2, 2}), {-4, 0, 0}, {1, 0, 0, 1});
    mesh("Green", meshes::box({2, 2, 2}), {0, 0, 0}, {0, 1, 0, 1});
    MeshRenderer* blue = mesh("Blue", meshes::box({2, 2, 2}), {4, 0, 0}, {0, 0, 1, 1});
    // A mirroring scale turns the winding around; the box must still show its front faces.
    mesh("Mirrored", meshes::box({2, 2, 2}), {0, -3, 0}, {1, 1, 0, 1})
        ->transform()
        .setLocalScale({-1, 1, 1});
    auto screen = [&](Vec3 p) { return Vec2(cam->worldToScreenPoint(p)); };
    // Takes a new screenshot on each call, so it shows the state after the latest frame, and
    // overwrites the file of the call before.
    auto colourAt = [&](Vec3 p) {
        std::string path = ::testing::TempDir() + "oddboards_window_instances.png";
        EXPECT_TRUE(window->saveScreenshot(path));
        return Picture::read(path).at(screen(p));
    };
    // The wide tolerance allows for shading: for a wanted 255 a channel may drop to 136, and for a
    // wanted 0 it may rise to 119. The dark background fails for each colour asked for here.
    auto near = [](Rgb c, Rgb want) {
        return std::abs(c.r - want.r) < 120 && std::abs(c.g - want.g) < 120 &&
               std::abs(c.b - want.b) < 120 && c.r + c.g + c.b > 100;
    };
    frames(2);
    // The boxes are 2 units deep, so z = -1 lies on their front faces.
    const std::pair<Vec3, Rgb> first[] = {{{-4, 0, -1}, {255, 0, 0}},
                                          {{0, 0, -1}, {0, 255, 0}},
                                          {{4, 0, -1}, {0, 0, 255}},
                                          {{0, -3, -1}, {255, 255, 0}}};
    for (const auto& [at, want] : first) {
        Rgb c = colourAt(at);
        EXPECT_TRUE(near(c, want)) << show(c) << " where " << show(want) << " belongs";
    }

    // Changes the vertices inside the same mesh object, so the next frame has to notice new data
    // behind an unchanged pointer. Corners at 1 move out to 1.6.
    for (Vec3& v : blue->mesh->vertices) v *= 1.6f;
    frames(1);
    // A height of 1.4 lies outside a box reaching to 1 and inside one reaching to 1.6, so blue
    // must show there and red must not.
    Rgb grown = colourAt({4, 1.4f, -1.6f}), other = colourAt({-4, 1.4f, -1.6f});
    EXPECT_TRUE(near(grown, {0, 0, 255})) << "the grown box shows " << show(grown);
    EXPECT_FALSE(near(other, {255, 0, 0})) << "the red box grew with it: " << show(other);
}

// Widgets by kind, each placed on whole pixels (the screen's 480 rows scale reference pixels by
// 2/3).
TEST_F(WindowTest, DrawsEachKindOfWidgetAndClipsScrolledContent) {
    auto* panel = make<Panel>("Panel");
    // With the scale of 2/3 this becomes 20, 20, 300 by 200 pixels. Multiples of three keep edges
    // off pixel fractions, which would blend colours.
    panel->place({0, 0}, {30, 30}, {450, 300});
    panel->color = {0.2f, 0.3f, 0.8f, 1};
    // A child of the panel: its red must show over the panel's blue, so parents have to be drawn
    // before their children.
    auto* tint = make<Image>("Tint", Vec3(0), &panel->gameObject());
    tint->place({0, 0}, {30, 30}, {90, 90});
    tint->color = {1, 0, 0, 1};
    auto* slider = make<Slider>("Volume");
    slider->place({0, 0}, {30, 360}, {300, 30});
    // The probes at 0.2 and 0.8 of the width lie on either side of this value.
    slider->setValueWithoutNotify(0.5f);
    auto* secret = make<InputField>("Password");
    secret->place({0, 0}, {30, 420}, {300, 60});
    secret->password = true;
    // Four characters but eight bytes in UTF-8, so masking by bytes would show eight stars, not
    // the four in the field below.
    secret->text = "中文ab";
    auto* plain = make<InputField>("Stars");
    plain->place({0, 0}, {30, 510}, {300, 60});
    plain->text = "****";
    auto* on = make<Toggle>("On");
    on->place({0, 0}, {30, 600}, {300, 48});
    on->isOn = true;
    auto* off = make<Toggle>("Off");
    off->place({0, 0}, {360, 600}, {300, 48});
    auto* enabled = make<Button>("Enabled");
    enabled->place({0, 0}, {510, 30}, {150, 60});
    auto* disabled = make<Button>("Disabled");
    disabled->place({0, 0}, {510, 120}, {150, 60});
    disabled->interactable = false;
    auto* view = make<ScrollView>("List");
    view->place({0, 0}, {690, 30}, {240, 300});
    view->contentHeight = 600;
    auto* inside = make<Image>("Inside", Vec3(0), &view->gameObject());
    inside->place({0, 0}, {0, 30}, {180, 90});
    inside->color = {1, 1, 0, 1};
    auto* below = make<Image>("Below", Vec3(0), &view->gameObject());
    // Starts 390 down in a view only 300 high, yet still within the window, so only the view's
    // clipping can hide it.
    below->place({0, 0}, {0, 390}, {180, 90});
    below->color = {0, 1, 0, 1};
    frames(2);
    std::string path = ::testing::TempDir() + "oddboards_window_widgets.png";
    ASSERT_TRUE(window->saveScreenshot(path));
    Picture picture = Picture::read(path);
    ASSERT_EQ(picture.width, 640);

    // Gives a point as fractions of the widget's rectangle, so {0.5, 0.5} is its centre.
    auto within = [&](const Widget* w, float fx, float fy) {
        Rect r = w->screenRect();
        return Vec2(r.x + r.width * fx, r.y + r.height * fy);
    };
    auto is = [](Rgb want) {
        return [want](Rgb c) {
            return std::abs(c.r - want.r) < 4 && std::abs(c.g - want.g) < 4 &&
                   std::abs(c.b - want.b) < 4;
        };
    };
    // The panel's 0.2, 0.3, 0.8 times 255 gives about 51, 77, 204; the tolerance takes up the
    // rounding.
    const Probe probes[] = {
        {"panel", within(panel, 0.9f, 0.9f), is({51, 77, 204})},
        {"tinted image", within(tint, 0.5f, 0.5f), is({255, 0, 0})},
        {"slider filled up to its value", within(slider, 0.2f, 0.5f),
         [](Rgb c) { return c.b > 200 && c.r < 120; }},
        {"slider empty past its value", within(slider, 0.8f, 0.5f), is({128, 128, 128})},
        {"enabled button", within(enabled, 0.1f, 0.5f), is({64, 82, 115})},
        {"disabled button greyed", within(disabled, 0.1f, 0.5f),
         [](Rgb c) { return std::abs(c.r - c.b) < 30 && std::abs(c.r - 64) > 25; }},
        {"scrolled content in view", within(inside, 0.5f, 0.5f), is({255, 255, 0})},
        {"scrolled content out of view", within(below, 0.5f, 0.5f),
         [](Rgb c) { return c.g < 100; }},
    };
    for (const Probe& p : probes) {
        Rgb c = picture.at(p.at);
        EXPECT_TRUE(p.expected(c))
            << p.what << " at (" << p.at.x << "," << p.at.y << ") is " << show(c);
    }

    // The password shows one star per character, the same picture as a field holding stars.
    Rect a = secret->screenRect(), b = plain->screenRect();
    // An exact comparison works because both fields have the same size and start on whole pixels:
    // reference rows 420 and 510 become 280 and 340.
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Rgb p = picture.at({a.x + x, a.y + y}), q = picture.at({b.x + x, b.y + y});
            differing += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    EXPECT_EQ(differing, 0);

    // Scans only a square at the left end, as wide as the toggle is high, and counts pixels with
    // strong blue and weaker red.
    auto tickPixels = [&](const Toggle* t) {
        Rect r = t->screenRect();
        int n = 0;
        for (int y = static_cast<int>(r.y); y < r.y + r.height; ++y)
            for (int x = static_cast<int>(r.x); x < r.x + r.height; ++x) {
                Rgb c = picture.at({static_cast<float>(x), static_cast<float>(y)});
                n += c.b > 200 && c.r < 150;
            }
        return n;
    };
    EXPECT_GT(tickPixels(on), 10);
    EXPECT_EQ(tickPixels(off), 0);
}

TEST_F(WindowTest, GlyphAtlasGrowsForCharactersOutsideTheCommonSet) {
    GlyphAtlas glyphs;
    // A rare character (not among the common ones baked at first) and a common one.
    const char* text = "龘中";
    // The text is required first and the atlas updated after it; only then are the glyphs looked
    // up.
    glyphs.require(text);
    glyphs.update();
    // These are the code points of the two characters above. The lookup without fallback returns
    // null for a missing glyph, where the ordinary one would hand back a substitute and hide the
    // gap.
    for (ImWchar c : {ImWchar(0x9F98), ImWchar(0x4E2D)})
        EXPECT_NE(glyphs.font()->FindGlyphNoFallback(c), nullptr) << "U+" << std::hex << c;
}

SDL_Event mouse(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    return e;
}

// SDL gives finger positions as fractions of the window, hence the division: (20, 20) on 640 by
// 480 becomes about 0.031 and 0.042. The mouse events above carry whole pixels instead.
SDL_Event finger(Uint32 type, Vec2 at, Vec2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = at.x / screen.x;
    e.tfinger.y = at.y / screen.y;
    e.tfinger.pressure = 1;
    return e;
}

// Which events arrive in which frame, the places given as "on" the button or "off" it.
struct ClickCase {
    const char* name;
    // The outer list holds frames, the inner one the events pushed before that frame runs.
    std::vector<std::vector<std::pair<Uint32, bool>>> frames;
    int clicks;
};

TEST_F(WindowTest, PressAndReleaseThroughSdlReachTheButton) {
    camera();
    auto* button = make<Button>("Ok");
    button->place({0.5f, 0.5f}, {0, 0}, {300, 120});
    button->text = "确定";
    int clicks = 0;
    button->onClick.subscribe([&] { ++clicks; });
    frames(2);

    // The button covers 200 by 80 pixels around the middle of the window, so (20, 20) is well
    // clear of it.
    const Vec2 on = button->screenRect().center(), off{20, 20}, size = window->drawableSize();
    // Press and release within one frame must still count as a click, which fails if only the
    // state at the end of the frame is looked at.
    const ClickCase cases[] = {
        {"mouse down and up on it",
         {{{SDL_MOUSEBUTTONDOWN, true}}, {{SDL_MOUSEBUTTONUP, true}}},
         1},
        {"mouse down and up in one frame",
         {{{SDL_MOUSEBUTTONDOWN, true}, {SDL_MOUSEBUTTONUP, true}}},
         1},
        {"released off it", {{{SDL_MOUSEBUTTONDOWN, true}}, {{SDL_MOUSEBUTTONUP, false}}}, 0},
        {"clicked elsewhere", {{{SDL_MOUSEBUTTONDOWN, false}}, {{SDL_MOUSEBUTTONUP, false}}}, 0},
        {"finger tap", {{{SDL_FINGERDOWN, true}}, {{SDL_FINGERUP, true}}}, 1},
        {"finger tap within one frame", {{{SDL_FINGERDOWN, true}, {SDL_FINGERUP, true}}}, 1},
        {"finger lifted off it",
         {{{SDL_FINGERDOWN, true}}, {{SDL_FINGERMOTION, false}}, {{SDL_FINGERUP, false}}},
         0},
    };
    for (const ClickCase& c : cases) {
        clicks = 0;
        for (const auto& frame : c.frames) {
            for (auto [type, onButton] : frame) {
                Vec2 at = onButton ? on : off;
                // Relies on SDL numbering finger down, up and motion in a row, with the mouse
                // button events outside that range.
                SDL_Event e = type >= SDL_FINGERDOWN && type <= SDL_FINGERMOTION
                                  ? finger(type, at, size)
                                  : mouse(type, at);
                // SDL copies the event into its queue, so the local may go out of scope. A return
                // of 1 means it was queued; 0 means it was filtered out.
                ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            }
            frames(1);
        }
        // Extra frames without events let a late or doubled click show up in the count, and keep
        // it from reaching the next case.
        frames(2);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(WindowTest, TypingThroughSdlFillsTheFocusedField) {
    camera();
    auto* field = make<InputField>("Name");
    field->place({0.5f, 0.5f}, {0, 0}, {400, 60});
    std::string ended;
    field->onEndEdit.subscribe([&](const std::string& t) { ended = t; });
    frames(1);

    SDL_Event down = mouse(SDL_MOUSEBUTTONDOWN, field->screenRect().center()),
              up = mouse(SDL_MOUSEBUTTONUP, field->screenRect().center());
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
    frames(1);
    // Stops the test here, since the typed text below goes to the field that has the focus.
    ASSERT_TRUE(field->focused);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds a fixed array, so the copy is bounded by its size and always ends in a null.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "棋手x");
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&text);
    frames(1);
    EXPECT_EQ(field->text, "棋手x");
    // Sent a frame after the text, so each step can be checked alone. It must take away the x and
    // leave the two three-byte characters whole.
    SDL_PushEvent(&key);
    frames(1);
    EXPECT_EQ(field->text, "棋手");

    // The same key event is sent again as Return, which must report the final text to onEndEdit
    // and give up the focus.
    key.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&key);
    frames(1);
    EXPECT_EQ(ended, "棋手");
    EXPECT_FALSE(field->focused);
}

TEST_F(WindowTest, ResizingKeepsTheWorldScreenAtTheDrawableSize) {
    auto* corner = make<Image>("Corner");
    corner->place({1, 1}, {0, 0}, {90, 90});
    corner->color = {1, 0, 1, 1};
    // Finds the SDL window through the OpenGL context current on this thread, so the resize goes
    // through SDL itself.
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdl, nullptr);
    SDL_SetWindowSize(sdl, 800, 600);
    // The new size arrives through SDL's events, so frames must run before the world's screen and
    // the picture can follow.
    frames(2);
    EXPECT_EQ(world.screen().width, 800);
    EXPECT_EQ(world.screen().height, 600);
    ScreenPixels picture = window->capture();
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    // The bottom-right widget follows the corner: the last pixel of the bottom row is its colour.
    const std::uint8_t* px = &picture.rgb[(800 - 1) * 3];
    Rgb c{px[0], px[1], px[2]};
    // Compared without tolerance, because 1, 0, 1 converts to exactly 255, 0, 255.
    EXPECT_TRUE(c.r == 255 && c.g == 0 && c.b == 255) << show(c);
}

TEST_F(WindowTest, ClosingTheWindowAsksTheWorldToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The event waits in SDL's queue until a frame reads it. The window then only sets the world's
    // request to quit, and the test goes on running.
    frames(1);
    EXPECT_TRUE(world.quitRequested());
}

}  // namespace
}  // namespace engine::window
