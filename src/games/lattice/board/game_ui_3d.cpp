/*
 * Builds the lattice panel and turns its widget callbacks into three events that the game manager
 * listens to. BuildGameUI3DLayout creates the controls and stores them in the panel's fields;
 * start later hooks those that exist, so the layout must be built before start runs. The panel
 * keeps no game state of its own.
 */
#include "games/lattice/board/game_ui_3d.h"

#include "framework/language_dic.h"
#include "framework/localizedtext.h"
#include "games/go/stones/go_panel_layout.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace games::lattice {

void GameUI3D::start() {
    Go_12_GameUI::start();
    // Each control is optional, so a panel laid out without one still starts.
    if (slider_alpha)
        slider_alpha->onValueChanged.subscribe([this](float v) { OnAlphaSlide.raise(v); });
    if (btn_down) btn_down->onClick.subscribe([this] { OnLayerButton.raise(-1); });
    if (btn_up) btn_up->onClick.subscribe([this] { OnLayerButton.raise(1); });
    if (btn_switch) btn_switch->onClick.subscribe([this] { OnSwitchMode.raise(); });
}

namespace {

// Creates a named child with one widget of type W and places it; the object belongs to the world,
// and the returned pointer is only a reference to it.
template <typename W>
W* widget(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
          engine::Vec2 offset, engine::Vec2 size) {
    W* w = parent.world().createObject(name, &parent)->addComponent<W>();
    w->place(anchor, offset, size);
    return w;
}

engine::Button* layerButton(engine::GameObject& root, const std::string& name,
                            const std::string& caption, float y) {
    auto* b = widget<engine::Button>(root, name, {1, 0.5f}, {-20, y}, {110, 50});
    b->text = caption;
    b->gameObject().addComponent<framework::Localizedtext>();
    return b;
}

}  // namespace

void BuildGameUI3DLayout(GameUI3D& ui, bool withPass, bool withCounting) {
    // The Go layout comes first because it supplies the buttons that are hidden below.
    go::BuildGoPanelLayout(ui, {});
    engine::GameObject& root = ui.gameObject();
    // Unwanted buttons are made inactive and not removed, so the Go panel's pointers to them stay
    // valid.
    if (!withPass) ui.btn_giveUp->gameObject().setActive(false);
    if (!withCounting) {
        ui.btn_calculate->gameObject().setActive(false);
        ui.btn_gameOver->gameObject().setActive(false);
    }
    ui.btn_switch = widget<engine::Button>(root, "btn_switch", {1, 0.5f}, {-20, -10}, {110, 80});
    // The caption matches the manager's starting state, rotation mode; the manager replaces this
    // text at each switch.
    ui.btn_switch->text = framework::LanguageDic::CurrentText("旋转\n缩放");
    ui.btn_up = layerButton(root, "btn_up", "上一层", 65);
    ui.btn_down = layerButton(root, "btn_down", "下一层", 120);
    auto* caption = widget<engine::Label>(root, "caption_alpha", {1, 0.5f}, {-20, 165}, {200, 30});
    caption->text = "透明度";
    caption->gameObject().addComponent<framework::Localizedtext>();
    ui.slider_alpha =
        widget<engine::Slider>(root, "slider_alpha", {1, 0.5f}, {-20, 200}, {200, 30});
}

}  // namespace games::lattice
