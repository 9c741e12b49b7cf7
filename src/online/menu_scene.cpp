/*
 * Builds the whole menu screen in code. Small helpers create single widgets, and the build
 * functions combine them into panels and store the pointers in the fields of MenuLogin and Menu,
 * which supply the behaviour. The handlers attached here only hide and show things;
 * MenuLogin::start wires the account requests from the stored fields. A panel must exist before a
 * switch to it is wired, since the handlers copy the pointers as they are at that moment.
 * MenuLogin and Menu sit on separate root objects, and OnLogin swaps which of the two is active.
 */
#include "online/menu_scene.h"

#include <algorithm>
#include <functional>

#include "framework/english_texts.h"
#include "framework/language_dic.h"
#include "framework/localizedtext.h"
#include "online/game_select_panel.h"
#include "online/menu.h"
#include "online/menu_login.h"
#include "online/online_user_query.h"
#include "online/remote_txt.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace online {

namespace {

using engine::GameObject;
using engine::Vec2;

// Anchors are fractions of the parent, with y growing downwards: {0.5, 0} is the middle of the top
// edge and {0.5, 1} the middle of the bottom edge, which is why bottom buttons have negative y
// offsets.
constexpr Vec2 kTop{0.5f, 0};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTopLeft{0, 0};
constexpr engine::Color kBackground{0.09f, 0.11f, 0.15f, 1};
constexpr engine::Color kPanel{0.15f, 0.18f, 0.25f, 0.96f};
constexpr engine::Color kDialog{0.22f, 0.26f, 0.34f, 1};

// The grid of game buttons.
constexpr int kGameColumns = 4;
// Four columns take 4 x 270 + 3 x 18 = 1134, which leaves 33 on each side of the 1200-wide game
// panel.
constexpr Vec2 kGameButton{270, 64};
constexpr Vec2 kGameGap{18, 16};
constexpr float kGameTop = 80;

// The label and input of a form row.
constexpr float kFormCaptionX = 40;
// The caption ends at 40 + 120 = 160 and the input runs from 170 to 520, so a 560-wide panel keeps
// a margin of 40 on both sides.
constexpr float kFormInputX = 170;
constexpr Vec2 kFormCaption{120, 44};
constexpr Vec2 kFormInput{350, 44};

GameObject& object(engine::World& world, const std::string& name, GameObject* parent) {
    return *world.createObject(name, parent);
}

// W can be any component with a place(anchor, offset, size) method. The child is created in the
// parent's own world, so callers pass only the parent.
template <typename W>
W* add(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    W* w = object(parent.world(), name, &parent).addComponent<W>();
    w->place(anchor, offset, size);
    return w;
}

// A label that shows a fixed Chinese caption in the current language.
engine::Label* caption(GameObject& parent, const std::string& name, const std::string& cn,
                       Vec2 anchor, Vec2 offset, Vec2 size, float fontSize = 24) {
    auto* l = add<engine::Label>(parent, name, anchor, offset, size);
    // The Chinese text is set before Localizedtext is added, so the component has its caption from
    // the start.
    l->text = cn;
    l->fontSize = fontSize;
    l->align = engine::TextAlign::Center;
    l->gameObject().addComponent<framework::Localizedtext>();
    return l;
}

// The text belongs to the button itself and not to a child label, so Localizedtext goes on the
// button's own object and a label search below a panel does not meet it.
engine::Button* button(GameObject& parent, const std::string& name, const std::string& cn,
                       Vec2 anchor, Vec2 offset, Vec2 size) {
    auto* b = add<engine::Button>(parent, name, anchor, offset, size);
    b->text = cn;
    b->gameObject().addComponent<framework::Localizedtext>();
    return b;
}

// Panels made here sit 20 below the centre of their parent, so panels that replace one another
// appear in the same spot.
engine::Panel* panel(GameObject& parent, const std::string& name, Vec2 size, bool shown,
                     engine::Color color = kPanel) {
    auto* p = add<engine::Panel>(parent, name, kCentre, {0, 20}, size);
    p->color = color;
    p->raycastTarget = true;
    if (!shown) p->hide();
    return p;
}

// The width follows the panel, which must have its size by now: 560 gives a title 520 wide, 20 in
// from each edge.
void title(engine::Panel& p, const std::string& cn) {
    caption(p.gameObject(), "txt_title", cn, kTop, {0, 20}, {p.size.x - 40, 44}, 30);
}

// y is the top of both caption and input, so a row fills y to y + 44. The forms place their rows
// 60 apart, which leaves gaps of 16.
engine::InputField* formRow(engine::Panel& p, const std::string& cn, const std::string& inputName,
                            float y, bool password = false) {
    auto* l = caption(p.gameObject(), "caption_" + inputName, cn, kTopLeft, {kFormCaptionX, y},
                      kFormCaption);
    // Undoes the centring done by caption, so that the captions of a form line up on the left.
    l->align = engine::TextAlign::Left;
    auto* field =
        add<engine::InputField>(p.gameObject(), inputName, kTopLeft, {kFormInputX, y}, kFormInput);
    field->password = password;
    return field;
}

// A plain label showing what the program writes into it.
engine::Label* valueLabel(GameObject& parent, const std::string& name, Vec2 offset, Vec2 size,
                          float fontSize = 24) {
    // Gets no Localizedtext, because its text is written at run time and is not a fixed caption.
    auto* l = add<engine::Label>(parent, name, kTopLeft, offset, size);
    l->fontSize = fontSize;
    return l;
}

void onClick(engine::Button* b, std::function<void()> action) {
    b->onClick.subscribe(std::move(action));
}

// Shows `to` in place of `from`.
void switchOnClick(engine::Button* b, engine::Panel* from, engine::Panel* to) {
    // Both pointers are copied into the handler, so they must be set when this is called and stay
    // valid for as long as the button can be clicked.
    onClick(b, [from, to] {
        from->hide();
        to->show();
    });
}

// A message panel: its first text shows the message, its button closes it.
engine::Panel* infoPanel(GameObject& parent) {
    engine::Panel* p = panel(parent, "panel_info", {520, 220}, false, kDialog);
    // The only Label below this panel, which lets MenuLogin::ShowInfo find it by type without
    // knowing its name.
    auto* text = add<engine::Label>(p->gameObject(), "txt_info", kTop, {0, 30}, {480, 90});
    text->align = engine::TextAlign::Center;
    engine::Button* ok =
        button(p->gameObject(), "btn_info_ok", "确定", {0.5f, 1}, {0, -24}, {180, 50});
    onClick(ok, [p] { p->hide(); });
    return p;
}

// Only the login panel starts visible. Its buttons for opening registration and deletion are
// created with it but wired further down, once their target panels exist.
void buildLoginPanels(MenuLogin& login) {
    GameObject& root = login.gameObject();
    login.panel_login = panel(root, "panel_login", {560, 380}, true);
    title(*login.panel_login, "登录");
    login.input_userName = formRow(*login.panel_login, "用户名", "input_userName", 90);
    login.input_password = formRow(*login.panel_login, "密码", "input_password", 150, true);
    GameObject& loginObject = login.panel_login->gameObject();
    // Two columns of 230 starting at 40 and 290 end at 270 and 520, so the right one lines up with
    // the end of the inputs.
    login.btn_login = button(loginObject, "btn_login", "登录", kTopLeft, {40, 220}, {230, 52});
    login.btn_autoRegister =
        button(loginObject, "btn_autoRegister", "快速注册", kTopLeft, {290, 220}, {230, 52});
    engine::Button* openRegister =
        button(loginObject, "btn_openRegister", "注册账号", kTopLeft, {40, 296}, {230, 46});
    engine::Button* openDelete =
        button(loginObject, "btn_openDelete", "删除账号", kTopLeft, {290, 296}, {230, 46});

    login.panel_register = panel(root, "panel_register", {560, 400}, false);
    title(*login.panel_register, "注册账号");
    login.input_register_userName =
        formRow(*login.panel_register, "用户名", "input_register_userName", 90);
    login.input_register_name = formRow(*login.panel_register, "昵称", "input_register_name", 150);
    login.input_register_password =
        formRow(*login.panel_register, "密码", "input_register_password", 210, true);
    GameObject& registerObject = login.panel_register->gameObject();
    login.btn_register_register =
        button(registerObject, "btn_register_register", "注册", kTopLeft, {40, 300}, {230, 52});
    switchOnClick(
        button(registerObject, "btn_register_back", "返回", kTopLeft, {290, 300}, {230, 52}),
        login.panel_register, login.panel_login);
    switchOnClick(openRegister, login.panel_login, login.panel_register);

    login.panel_autoRegister = panel(root, "panel_autoRegister", {560, 400}, false);
    title(*login.panel_autoRegister, "快速注册成功");
    GameObject& autoObject = login.panel_autoRegister->gameObject();
    // The label names are taken from MenuLogin because AutoRegisterReply searches for exactly
    // these; a label under another name would stay empty.
    const char* rows[3][2] = {{"用户名", MenuLogin::kAutoUserNameLabel},
                              {"密码", MenuLogin::kAutoPasswordLabel},
                              {"昵称", MenuLogin::kAutoNameLabel}};
    for (int i = 0; i < 3; ++i) {
        // The rows start at 90, 144 and 198. The last one ends at 242, just above the hint at 256.
        float y = 90 + 54.0f * static_cast<float>(i);
        // The caption_ prefix keeps this object's name apart from the value label's, so the search
        // by name finds the label that takes the value.
        caption(autoObject, std::string("caption_") + rows[i][1], rows[i][0], kTopLeft,
                {kFormCaptionX, y}, kFormCaption)
            ->align = engine::TextAlign::Left;
        valueLabel(autoObject, rows[i][1], {kFormInputX, y}, kFormInput)->color = {1, 0.85f, 0.4f,
                                                                                   1};
    }
    caption(autoObject, "txt_autoHint", "请牢记您的用户名和密码", kTop, {0, 256}, {500, 36}, 20);
    switchOnClick(
        button(autoObject, "btn_autoRegister_back", "返回登录", {0.5f, 1}, {0, -24}, {240, 52}),
        login.panel_autoRegister, login.panel_login);

    login.panel_delete = panel(root, "panel_delete", {560, 340}, false);
    title(*login.panel_delete, "删除账号");
    login.input_delete_userName =
        formRow(*login.panel_delete, "用户名", "input_delete_userName", 90);
    login.input_delete_password =
        formRow(*login.panel_delete, "密码", "input_delete_password", 150, true);
    GameObject& deleteObject = login.panel_delete->gameObject();
    login.btn_delete_delete =
        button(deleteObject, "btn_delete_delete", "删除", kTopLeft, {40, 240}, {230, 52});
    switchOnClick(button(deleteObject, "btn_delete_back", "返回", kTopLeft, {290, 240}, {230, 52}),
                  login.panel_delete, login.panel_login);
    switchOnClick(openDelete, login.panel_login, login.panel_delete);

    login.panel_deleteConfirm = panel(root, "panel_deleteConfirm", {480, 200}, false, kDialog);
    GameObject& confirmObject = login.panel_deleteConfirm->gameObject();
    caption(confirmObject, "txt_deleteConfirm", "确定要删除这个账号吗？", kTop, {0, 30}, {440, 50});
    // Keep this ahead of the cancel button: MenuLogin::start takes the first button of the panel
    // and attaches ConfirmDelete to it, so no handler is set here.
    button(confirmObject, "btn_deleteConfirm_ok", "确定", {0, 1}, {40, -24}, {180, 50});
    engine::Button* cancel =
        button(confirmObject, "btn_deleteConfirm_cancel", "取消", {1, 1}, {-40, -24}, {180, 50});
    // Closes the question only; the delete form keeps what was typed.
    onClick(cancel, [p = login.panel_deleteConfirm] { p->hide(); });

    login.panel_info = infoPanel(root);
    login.txt_connectionState = valueLabel(root, "txt_connectionState", {20, 14}, {420, 32}, 20);
}

void buildStartPage(Menu& menu, MenuLogin& login) {
    menu.panel_start = panel(menu.gameObject(), "panel_start", {460, 420}, true);
    GameObject& start = menu.panel_start->gameObject();
    menu.btn_selectGame = button(start, "btn_selectGame", "开始游戏", kTop, {0, 34}, {360, 62});
    menu.toggle_singleMode =
        add<engine::Toggle>(start, "toggle_singleMode", kTop, {0, 114}, {360, 44});
    // Starts at 38 and is 322 wide, which fills the rest of the toggle's 360.
    caption(menu.toggle_singleMode->gameObject(), "txt_singleMode", "单人模式", kTopLeft, {38, 0},
            {322, 44})
        ->align = engine::TextAlign::Left;
    // Made with add instead of button, so it gets neither a caption nor a Localizedtext here.
    menu.btn_language = add<engine::Button>(start, "btn_language", kTop, {0, 176}, {360, 52});
    // Stands on the menu page but is stored in MenuLogin, whose start attaches the log-out to it.
    login.btn_exitLogin = button(start, "btn_exitLogin", "退出登录", kTop, {0, 244}, {360, 52});
    menu.btn_quit = button(start, "btn_quit", "退出游戏", kTop, {0, 312}, {360, 52});
}

// Gives the offset for the kTop anchor, from the middle of the panel's top edge to the middle of
// the button's. Slots fill row by row, with columns at -432, -144, 144 and 432. Index 5 is column
// 1, row 1: x = -567 + 135 + 288 = -144 and y = 80 + 80 = 160.
Vec2 gameButtonPlace(int index) {
    float width = kGameColumns * kGameButton.x + (kGameColumns - 1) * kGameGap.x;
    int column = index % kGameColumns, row = index / kGameColumns;
    return {
        -width / 2 + kGameButton.x / 2 + static_cast<float>(column) * (kGameButton.x + kGameGap.x),
        kGameTop + static_cast<float>(row) * (kGameButton.y + kGameGap.y)};
}

void buildGameList(Menu& menu, const MenuSceneSettings& settings) {
    menu.panel_selectGame = panel(menu.gameObject(), "panel_selectGame", {1200, 540}, false);
    menu.panel_selectGame->gameObject().addComponent<GameSelectPanel>();
    GameObject& list = menu.panel_selectGame->gameObject();
    GameObject& header = object(list.world(), "header", &list);
    caption(header, "txt_title", "选择游戏", kTop, {0, 20}, {600, 44}, 30);
    switchOnClick(button(header, "btn_selectGame_back", "返回", {1, 0}, {-24, 18}, {140, 46}),
                  menu.panel_selectGame, menu.panel_start);
    GameObject& games = object(list.world(), "games", &list);
    GameObject& open = object(list.world(), "games_open", &games);
    // Locked games get a parent of their own, handed to Menu through disablesGamesParents, so that
    // they can be treated as one group.
    GameObject& locked = object(list.world(), "games_locked", &games);
    menu.disablesGamesParents.push_back(&locked);
    const auto& all = MenuGames();
    for (size_t i = 0; i < all.size(); ++i) {
        std::string name = GameButtonName(all[i].key);
        // The whole object name must match, so an entry of lockedGames that names no button has no
        // effect.
        bool isLocked = std::find(settings.lockedGames.begin(), settings.lockedGames.end(), name) !=
                        settings.lockedGames.end();
        // The slot comes from the index in the full list and not from the parent, so locking a
        // game moves no button. Twenty games fill five rows, the last ending at 80 + 4 x 80 + 64 =
        // 464 in a panel 540 high.
        engine::Button* b = button(isLocked ? locked : open, name, all[i].cn, kTop,
                                   gameButtonPlace(static_cast<int>(i)), kGameButton);
        // Locked games are registered as well, so btn_games has the same order and length as
        // MenuGames.
        menu.btn_games.push_back({b, all[i].key, all[i].maxPlayer});
    }
}

void buildTimeLimitList(Menu& menu) {
    menu.panel_selectTimeLimit =
        panel(menu.gameObject(), "panel_selectTimeLimit", {560, 440}, false);
    GameObject& list = menu.panel_selectTimeLimit->gameObject();
    title(*menu.panel_selectTimeLimit, "选择时间");
    // A button's position in btn_timeModes is its index here, so reordering these texts changes
    // which choice each index stands for.
    const char* limits[] = {"不限时", "3分钟 + 每步30秒", "10分钟 + 每步60秒"};
    for (int i = 0; i < 3; ++i) {
        auto* b = add<engine::Button>(list, "btn_timeModes_" + std::to_string(i), kTop,
                                      {0, 80 + 90.0f * i}, {460, 78});
        // The two labels share the button's height of 78: the caption takes 6 to 42 and the count
        // 42 to 72.
        caption(b->gameObject(), "txt_timeMode", limits[i], kTop, {0, 6}, {440, 36}, 26);
        auto* count =
            add<engine::Label>(b->gameObject(), "txt_onlineCount", {0.5f, 1}, {0, -6}, {440, 30});
        count->align = engine::TextAlign::Center;
        count->fontSize = 20;
        count->color = {0.75f, 0.9f, 1, 1};
        menu.btn_timeModes.push_back(b);
    }
    switchOnClick(button(list, "btn_selectTimeLimit_back", "返回", {0.5f, 1}, {0, -20}, {200, 50}),
                  menu.panel_selectTimeLimit, menu.panel_selectGame);
}

void buildMatchingPanel(Menu& menu) {
    menu.panel_matching = panel(menu.gameObject(), "panel_matching", {460, 280}, false);
    GameObject& matching = menu.panel_matching->gameObject();
    caption(matching, "txt_matching", "正在匹配...", kTop, {0, 30}, {420, 44}, 30);
    menu.txt_matchingTimer =
        add<engine::Label>(matching, "txt_matchingTimer", kTop, {0, 90}, {200, 64});
    menu.txt_matchingTimer->fontSize = 48;
    menu.txt_matchingTimer->align = engine::TextAlign::Center;
    menu.txt_matchingTimer->text = "0";
    menu.btn_quitMatch =
        button(matching, "btn_quitMatch", "取消匹配", {0.5f, 1}, {0, -28}, {240, 54});
}

void buildMenu(Menu& menu, MenuLogin& login, const MenuSceneSettings& settings) {
    GameObject& root = menu.gameObject();
    // Has the same place as the login screen's txt_connectionState. They do not overlap, because
    // the two root objects are not active together.
    menu.txt_debug = add<engine::Label>(root, "txt_debug", kTopLeft, {20, 14}, {420, 32});
    menu.txt_debug->fontSize = 20;
    AddOnlineCountLabel(root, true, {1, 0}, {-20, 14});
    buildStartPage(menu, login);
    buildGameList(menu, settings);
    buildTimeLimitList(menu);
    buildMatchingPanel(menu);
    // Menu needs a message panel of its own, since the one below MenuLogin is inactive while the
    // menu is up.
    menu.panel_info = infoPanel(root);
}

// The time limit is NoLimit in every menu key, as the player picks one only after choosing the
// game.
RoomUnique key(ChessGameType type, bool isMini = false, bool isCoorp = false, int mapId = 0) {
    return RoomUnique{type, isMini, isCoorp, mapId, TimeLimitType::NoLimit};
}

}  // namespace

const std::vector<MenuGame>& MenuGames() {
    using T = ChessGameType;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order here is the order of the grid slots: a new entry in the middle moves every
    // later button on by one.
    static const std::vector<MenuGame> games = {
        {key(T::Loop_ChineseChess), 2, "环形象棋"},
        {key(T::Loop_ChineseChess_MaChe_Ex), 2, "环形象棋（马车互换）"},
        {key(T::DoubleLayer_ChineseChess), 2, "双层象棋"},
        {key(T::Vertical_4P_ChineseChess), 4, "四人象棋"},
        {key(T::Vertical_4P_ChineseChess, false, true), 2, "四人象棋（双人）"},
        {key(T::Loop_InternationalChess), 2, "环形国际象棋"},
        {key(T::Vertical_4P_InternationalChess), 4, "四人国际象棋"},
        {key(T::Vertical_4P_InternationalChess, false, true), 2, "四人国际象棋（双人）"},
        {key(T::Go_12), 2, "十二面体围棋"},
        {key(T::Go_12, true), 2, "十二面体围棋（小）"},
        {key(T::Loop_Go), 2, "环形围棋"},
        {key(T::Loop_Go, true), 2, "环形围棋（小）"},
        {key(T::Loop_Go_Hole, false, false, 0), 2, "有洞环形围棋 1"},
        {key(T::Loop_Go_Hole, false, false, 1), 2, "有洞环形围棋 2"},
        {key(T::Loop_Go_Hole, false, false, 2), 2, "有洞环形围棋 3"},
        {key(T::Loop_Go_Hole, false, false, 3), 2, "有洞环形围棋 4"},
        {key(T::Go_3D), 2, "立体围棋"},
        {key(T::Go_3D, true), 2, "立体围棋（小）"},
        {key(T::Wuziqi_3D), 2, "立体五子棋"},
        {key(T::BlackWhite_3D), 2, "立体黑白棋"},
    };
    return games;
}

// The result is also what lockedGames is compared with, so a change of the format must be made
// there too. The time limit is left out, so keys that differ only in it share a name. A small
// board on map 2 would end in "_mini_map2".
std::string GameButtonName(const RoomUnique& k) {
    std::string name = "btn_game_" + std::string(chessGameTypeName(k.type));
    if (k.isMini) name += "_mini";
    if (k.isCoorp) name += "_coop";
    if (k.mapId != 0) name += "_map" + std::to_string(k.mapId);
    return name;
}

void BuildMenuScene(engine::World& world, const MenuSceneSettings& settings) {
    // A named local, so it lasts until the function returns and spans all the creation below.
    engine::World::Construction construction(world);
    auto* background = object(world, "Background", nullptr).addComponent<engine::Image>();
    background->place(kTopLeft, {0, 0}, {1280, 720});
    background->color = kBackground;
    auto* dic = object(world, "LanguageDic", nullptr).addComponent<framework::LanguageDic>();
    dic->all = framework::EnglishTexts();

    // Lies outside both MenuLogin and Menu, so the heading stays visible when one replaces the
    // other.
    GameObject& heading = object(world, "Title", nullptr);
    auto* titleLabel = heading.addComponent<engine::Label>();
    titleLabel->place(kTop, {0, 40}, {600, 64});
    titleLabel->text = "Oddboards";
    titleLabel->fontSize = 52;
    titleLabel->align = engine::TextAlign::Center;

    auto* login = object(world, "MenuLogin", nullptr).addComponent<MenuLogin>();
    buildLoginPanels(*login);
    GameObject& menuObject = object(world, "Menu", nullptr);
    auto* menu = menuObject.addComponent<Menu>();
    buildMenu(*menu, *login, settings);
    menuObject.setActive(false);
    // Subscribed while the scene is built, so that the event MenuLogin::start raises for a user
    // already logged in also leads to the menu. menuObject is a reference, so the handler refers
    // to the world's object and not to a local that ends with this function.
    login->OnLogin.subscribe([login, &menuObject] {
        login->gameObject().setActive(false);
        menuObject.setActive(true);
    });

    GameObject& notice = object(world, "txt_notice", nullptr);
    auto* noticeLabel = notice.addComponent<engine::Label>();
    // Starts at 24 and is 1232 wide, which leaves 24 on the right of the 1280-wide background.
    noticeLabel->place({0, 1}, {24, -12}, {1232, 64});
    noticeLabel->fontSize = 20;
    noticeLabel->color = {0.85f, 0.85f, 0.7f, 1};
    notice.addComponent<RemoteTXT>()->url = settings.noticeUrl;
}

}  // namespace online
