/*
 * Builds the Go panel's widgets in code and stores those the panel needs later in its fields.
 * Small helpers create one placed widget, with or without a translated caption, and each build
 * function adds one group to the panel's object. The standard layout comes first, since the
 * final-score line is hung under its game-over panel. The score and info panels are built complete
 * and then hidden until they are needed.
 */
#include "games/go/stones/go_panel_layout.h"

#include "framework/game_ui_layout.h"
#include "framework/localizedtext.h"
#include "games/go/stones/go_12_game_ui.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace games::go {
namespace {

using engine::GameObject;
using engine::Vec2;

template <typename W>
W* widget(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    // The widget sits on a new child object of parent and is owned there; the returned pointer is
    // only a reference to it.
    W* w = parent.world().createObject(name, &parent)->addComponent<W>();
    w->place(anchor, offset, size);
    return w;
}

template <typename W>
W* localised(GameObject& parent, const std::string& name, const std::string& cn, Vec2 anchor,
             Vec2 offset, Vec2 size) {
    W* w = widget<W>(parent, name, anchor, offset, size);
    // The Chinese caption is in place before the Localizedtext component joins the same object.
    w->text = cn;
    // The type of w depends on W, so the template keyword is needed for this call to parse.
    w->gameObject().template addComponent<framework::Localizedtext>();
    return w;
}

engine::Panel* panel(GameObject& parent, const std::string& name, Vec2 size) {
    auto* p = widget<engine::Panel>(parent, name, {0.5f, 0.5f}, {0, 0}, size);
    // Black at 80 percent opacity, so the board stays faintly visible behind the panel.
    p->color = {0, 0, 0, 0.8f};
    return p;
}

// The three buttons share one column; their offsets 128, 182 and 236 differ by 54, the height of
// 44 plus a gap of 10.
void buildButtons(Go_12_GameUI& ui, GameObject& root) {
    ui.btn_giveUp =
        localised<engine::Button>(root, "btn_giveUp", "停一手", {1, 0}, {-20, 128}, {140, 44});
    ui.btn_calculate =
        localised<engine::Button>(root, "btn_calculate", "数子", {1, 0}, {-20, 182}, {140, 44});
    ui.btn_gameOver =
        localised<engine::Button>(root, "btn_gameOver", "结束对弈", {1, 0}, {-20, 236}, {140, 44});
}

// Each number starts at x 110, where its caption ends (20 + 90). Only the number labels are
// stored, as the captions don't change during play.
void buildCounters(Go_12_GameUI& ui, GameObject& root) {
    localised<engine::Label>(root, "caption_blackCounter", "黑子", {0, 0}, {20, 195}, {90, 30});
    ui.txt_blackCounter =
        widget<engine::Label>(root, "txt_blackCounter", {0, 0}, {110, 195}, {100, 30});
    localised<engine::Label>(root, "caption_whiteCounter", "白子", {0, 0}, {20, 230}, {90, 30});
    ui.txt_whiteCounter =
        widget<engine::Label>(root, "txt_whiteCounter", {0, 0}, {110, 230}, {100, 30});
}

void buildRotateButtons(Go_12_GameUI& ui, GameObject& root,
                        const std::vector<std::string>& captions) {
    for (std::size_t i = 0; i < captions.size(); ++i) {
        std::string name = "btn_rotate" + std::to_string(i);
        // The row is laid out from its right end: three captions give x -160, -90 and -20, each 60
        // wide with a gap of 10. The unsigned subtraction can't wrap because i stays below size().
        float x = -20 - 70 * static_cast<float>(captions.size() - 1 - i);
        auto* trigger = widget<engine::PointerTrigger>(root, name, {1, 1}, {x, -140}, {60, 60});
        localised<engine::Label>(trigger->gameObject(), name + ".text", captions[i], {0.5f, 0.5f},
                                 {0, 0}, {60, 60})
            ->align = engine::TextAlign::Center;
        // The position in this list becomes the id that RotateAction reports, so the order of the
        // captions decides what each button means to the game.
        ui.btn_rotate.push_back(trigger);
    }
}

void buildScorePanel(Go_12_GameUI& ui, GameObject& root) {
    engine::Panel* score = panel(root, "panel_score", {360, 200});
    GameObject& s = score->gameObject();
    localised<engine::Label>(s, "caption_blackScore", "黑子", {0, 0}, {30, 30}, {100, 36});
    ui.txt_blackScore = widget<engine::Label>(s, "txt_blackScore", {0, 0}, {140, 30}, {180, 36});
    localised<engine::Label>(s, "caption_whiteScore", "白子", {0, 0}, {30, 76}, {100, 36});
    ui.txt_whiteScore = widget<engine::Label>(s, "txt_whiteScore", {0, 0}, {140, 76}, {180, 36});
    ui.btn_closeScore =
        localised<engine::Button>(s, "btn_closeScore", "关闭", {0.5f, 1}, {0, -20}, {140, 44});
    // The object is stored rather than the Panel component, because the UI opens and closes it
    // with setActive().
    ui.panel_score = &s;
    score->hide();
}

void buildInfoPanel(Go_12_GameUI& ui, GameObject& root) {
    engine::Panel* info = panel(root, "panel_info", {560, 160});
    GameObject& i = info->gameObject();
    widget<engine::Label>(i, "txt_info", {0.5f, 0}, {0, 24}, {520, 50})->align =
        engine::TextAlign::Center;
    // The close button needs no event of the UI class: its handler captures the panel pointer by
    // value and hides it directly.
    localised<engine::Button>(i, "btn_closeInfo", "关闭", {0.5f, 1}, {0, -20}, {140, 44})
        ->onClick.subscribe([info] { info->hide(); });
    ui.panel_info = &i;
    info->hide();
}

}  // namespace

void BuildGoPanelLayout(Go_12_GameUI& ui, const std::vector<std::string>& rotateCaptions) {
    // This must come before the last step below, which dereferences ui.panel_over.
    framework::BuildGameUILayout(ui);
    GameObject& root = ui.gameObject();
    buildButtons(ui, root);
    buildCounters(ui, root);
    buildRotateButtons(ui, root, rotateCaptions);
    buildScorePanel(ui, root);
    buildInfoPanel(ui, root);
    ui.txt_panel_over_score = widget<engine::Label>(*ui.panel_over, "txt_panel_over_score",
                                                    {0.5f, 0}, {0, 80}, {380, 60});
    ui.txt_panel_over_score->align = engine::TextAlign::Center;
}

}  // namespace games::go
