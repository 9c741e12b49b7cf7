/*
 * Builds the whole panel in code and stores the created widgets in the fields of a GameUIBase.
 * BuildGameUILayout registers the row template, then adds the status area, the result and replay
 * panels and the rank list under the ui's own object. GameUIBase finds several controls by
 * position and not by a field, so the order in which children are created here is part of the
 * contract with its wiring. The fields have to be filled before GameUIBase::start runs, and a
 * second call on the same ui would add a second set of widgets.
 */
#include "framework/game_ui_layout.h"

#include <string>
#include <tuple>

#include "framework/game_ui_base.h"
#include "framework/localizedtext.h"
#include "framework/rank_panel.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace framework {

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr float kRowHeight = 32;
// Has to equal the sum of the eight cell widths in rowCells.
constexpr float kRankWidth = 760;

// Each widget gets a new object of its own under the parent. Offsets count right and down from the
// anchor, so controls anchored at the right or bottom use negative ones: {1, 0} with {-20, 20}
// lies 20 in from the right edge and 20 below the top.
template <typename W>
W* widget(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject* object = parent.world().createObject(name, &parent);
    W* w = object->addComponent<W>();
    w->place(anchor, offset, size);
    return w;
}

engine::Label* label(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset,
                     Vec2 size) {
    return widget<engine::Label>(parent, name, anchor, offset, size);
}

// A label showing a fixed Chinese caption in the current language.
engine::Label* caption(GameObject& parent, const std::string& name, const std::string& cn,
                       Vec2 anchor, Vec2 offset, Vec2 size) {
    engine::Label* l = label(parent, name, anchor, offset, size);
    l->text = cn;
    l->gameObject().addComponent<Localizedtext>();
    return l;
}

engine::Button* button(GameObject& parent, const std::string& name, const std::string& cn,
                       Vec2 anchor, Vec2 offset, Vec2 size) {
    auto* b = widget<engine::Button>(parent, name, anchor, offset, size);
    b->text = cn;
    // Localizedtext goes on the button's own object, because the caption is the button's text and
    // not a child label.
    b->gameObject().addComponent<Localizedtext>();
    return b;
}

engine::Panel* panel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset,
                     Vec2 size, engine::Color color) {
    auto* p = widget<engine::Panel>(parent, name, anchor, offset, size);
    p->color = color;
    return p;
}

// The eight cells of a row, left to right; the header row and the rank rows share them.
void rowCells(GameObject& row, engine::Label* out[8], const std::string (&texts)[8],
              bool localised) {
    // The widths add up to 760, so the cells start at 0, 180, 270, 350, 450, 520, 590 and 660 and
    // fill the row exactly.
    const float widths[8] = {180, 90, 80, 100, 70, 70, 70, 100};
    float x = 0;
    for (int i = 0; i < 8; ++i) {
        std::string name = row.name() + "." + std::to_string(i);
        // Only the header's fixed titles need translating; the cells of a rank row are filled with
        // a player's values later and stay plain labels.
        out[i] = localised ? caption(row, name, texts[i], {0, 0}, {x, 0}, {widths[i], kRowHeight})
                           : label(row, name, {0, 0}, {x, 0}, {widths[i], kRowHeight});
        out[i]->fontSize = 20;
        x += widths[i];
    }
}

void registerRowTemplate(engine::World& world) {
    auto& templates = world.service<engine::Templates>();
    // The template service belongs to the world and may already hold the template from an earlier
    // panel, so it is added only once.
    if (templates.has(kRankRowTemplate)) return;
    templates.add(std::string(kRankRowTemplate), [](GameObject& root) {
        auto* image = root.addComponent<engine::Image>();
        // layoutRows reads this height to place the next row.
        image->size = {kRankWidth, kRowHeight};
        image->color = {1, 1, 1, 0.15f};
        auto* row = root.addComponent<RankPanel>();
        engine::Label* cells[8];
        const std::string none[8];
        rowCells(root, cells, none, false);
        // The bindings follow the order of the titles in buildRankList. Reordering one side alone
        // would put values under the wrong heading.
        row->txt_username = cells[0];
        row->txt_score = cells[1];
        row->txt_level = cells[2];
        row->txt_winRate = cells[3];
        row->txt_win = cells[4];
        row->txt_lose = cells[5];
        row->txt_draw = cells[6];
        row->txt_total = cells[7];
    });
}

void buildStatus(GameUIBase& ui, GameObject& root) {
    ui.txt_name = label(root, "txt_name", {0, 0}, {20, 20}, {300, 30});
    caption(root, "caption_current", "当前：", {0, 0}, {20, 55}, {90, 30});
    ui.txt_current.txt_text = label(root, "txt_current", {0, 0}, {110, 55}, {200, 30});
    caption(root, "caption_myChess", "我方：", {0, 0}, {20, 90}, {90, 30});
    ui.txt_myChess.txt_text = label(root, "txt_myChess", {0, 0}, {110, 90}, {200, 30});
    caption(root, "caption_timeTotal", "总时间", {0, 0}, {20, 125}, {120, 30});
    ui.txt_timeTotal = label(root, "txt_timeTotal", {0, 0}, {140, 125}, {100, 30});
    caption(root, "caption_timeCurrentLoop", "本回合", {0, 0}, {20, 160}, {120, 30});
    ui.txt_timeCurrentLoop = label(root, "txt_timeCurrentLoop", {0, 0}, {140, 160}, {100, 30});
    ui.btn_lose = button(root, "btn_lose", "认输", {1, 0}, {-20, 20}, {140, 44});
    // 74 is the top of btn_lose, 20, plus its height of 44 and a gap of 10.
    ui.btn_rank100 = button(root, "btn_rank100", "排行榜", {1, 0}, {-20, 74}, {140, 44});
}

void buildOverAndReplay(GameUIBase& ui, GameObject& root) {
    auto* over = panel(root, "panel_over", {0.5f, 0.5f}, {0, 0}, {420, 220}, {0, 0, 0, 0.8f});
    // Created first so that it is the first label under the panel, which is where showResultText
    // writes.
    label(over->gameObject(), "txt_result", {0.5f, 0}, {0, 30}, {380, 50})->align =
        engine::TextAlign::Center;
    // Not kept in a field: GameUIBase wires the first button under panel_over to the menu, so this
    // one has to be created before btn_replay.
    button(over->gameObject(), "btn_back", "返回菜单", {0, 1}, {30, -30}, {160, 50});
    ui.btn_replay = button(over->gameObject(), "btn_replay", "回放", {1, 1}, {-30, -30}, {160, 50});
    ui.panel_over = &over->gameObject();
    over->hide();

    GameObject* replay = root.world().createObject("slider_replayProgress", &root);
    auto* holder = replay->addComponent<engine::Panel>();
    holder->place({0.5f, 1}, {0, -20}, {700, 110});
    holder->color = {0, 0, 0, 0.5f};
    widget<engine::Slider>(*replay, "slider", {0.5f, 0}, {0, 0}, {660, 36});
    // Forward has to come before backward, since GameUIBase gives +1 to the first button it finds
    // here and -1 to the second.
    button(*replay, "btn_forward", "前进", {1, 1}, {-20, 0}, {140, 50});
    button(*replay, "btn_backward", "后退", {0, 1}, {20, 0}, {140, 50});
    // The holder is bound and not the slider itself, so that showing it brings up the slider and
    // both step buttons together.
    ui.slider_replayProgress = &replay->transform();
    holder->hide();
}

// The panel's children come out as title 0, scroll 1, clear 2, scroll_up 3, scroll_down 4 and
// btn_closeRank 5. GameUIBase reaches 2, 3 and 4 by index, so a new child belongs after them.
void buildRankList(GameUIBase& ui, GameObject& root) {
    auto* rank = panel(root, "panel_rank100", {0.5f, 0.5f}, {0, 0}, {kRankWidth + 40, 600},
                       {0, 0, 0, 0.85f});
    GameObject& r = rank->gameObject();
    caption(r, "title", "前100名", {0.5f, 0}, {0, 10}, {300, 40})->align =
        engine::TextAlign::Center;
    // The view spans 60 to 500 of the panel's 600, above the bottom buttons, which start at 530.
    // At 32 a row, nearly 14 rows fit, header included.
    auto* view = widget<engine::ScrollView>(r, "scroll", {0.5f, 0}, {0, 60}, {kRankWidth, 440});
    GameObject* content = r.world().createObject("rank100Parent", &view->gameObject());
    // Must stay the content's first child: clearRows spares index 0, and requestRank100 takes more
    // than one child as rows being present.
    GameObject* header = r.world().createObject("header", content);
    // The image gives the header a widget with a height; without one layoutRows would skip it and
    // put the first row in its place.
    header->addComponent<engine::Image>()->size = {kRankWidth, kRowHeight};
    engine::Label* cells[8];
    const std::string titles[8] = {"昵称", "积分", "等级", "胜率", "胜", "负", "和", "总局数"};
    rowCells(*header, cells, titles, true);
    ui.rank100Parent = &content->transform();

    GameObject* clear = r.world().createObject("clear", &r);
    clear->addComponent<engine::Panel>()->place({0, 1}, {20, -20}, {240, 50});
    button(*clear, "btn_clearNegScore", "清除负分", {0, 0}, {0, 0}, {240, 50});
    // Up is created first to become child 3, which scrolls with direction 1; down becomes child 4
    // with direction -1.
    for (auto [name, cn, y] :
         {std::tuple{"scroll_up", "向上", 60.0f}, std::tuple{"scroll_down", "向下", 440.0f}}) {
        auto* trigger = widget<engine::PointerTrigger>(r, name, {1, 0}, {-10, y}, {60, 60});
        caption(trigger->gameObject(), std::string(name) + ".text", cn, {0.5f, 0.5f}, {0, 0},
                {60, 60});
    }
    engine::Button* close = button(r, "btn_closeRank", "关闭", {1, 1}, {-20, -20}, {140, 50});
    // Closing only hides the panel, so its rows survive and the next opening shows them without a
    // new request.
    close->onClick.subscribe([rank] { rank->hide(); });
    ui.panel_rank100 = &r;
    // The same name registerRowTemplate uses; addRow instantiates its rows by it.
    ui.panel_rankPrefab = std::string(kRankRowTemplate);
    rank->hide();
}

}  // namespace

void BuildGameUILayout(GameUIBase& ui) {
    GameObject& root = ui.gameObject();
    // A root that already has a Panel keeps its own place and size. Otherwise it gets a 1280 by
    // 720 area, to which the anchors of the children refer.
    if (!root.getComponent<engine::Panel>())
        root.addComponent<engine::Panel>()->place({0, 0}, {0, 0}, {1280, 720});
    registerRowTemplate(root.world());
    buildStatus(ui, root);
    buildOverAndReplay(ui, root);
    buildRankList(ui, root);
}

}  // namespace framework
