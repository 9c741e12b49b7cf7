// The login screen and the main menu without a server: what is refused before anything is sent,
// the waiting flag, the stored login, locked games, the game list, the language button and quit.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/display_language.h"
#include "framework/language_dic.h"
#include "framework/localizedtext.h"
#include "online/menu.h"
#include "online/menu/menu_world.h"
#include "online/menu_login.h"

namespace online {
namespace {

using menutest::labelText;
using menutest::MenuWorld;
using menutest::shown;
using menutest::widget;

int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// The sent field says whether the names pass the length check; a refused case must show the info
// panel instead of sending.
struct NameCase {
    const char* what;
    std::string userName;
    std::string name;
    bool sent;
};

class RegistrationNames : public ::testing::TestWithParam<NameCase> {};

// Either name can be the one that is too long, and both are refused with the same text. The check
// is made on the client: no server exists here, so the outbox shows whether the request got past
// it.
TEST_P(RegistrationNames, AreMeasuredInDisplayLength) {
    const NameCase& c = GetParam();
    MenuWorld m;
    ASSERT_TRUE(m.driver.click("btn_openRegister"));
    m.driver.type("input_register_userName", c.userName);
    m.driver.type("input_register_name", c.name);
    m.driver.type("input_register_password", "secret");
    ASSERT_TRUE(m.driver.click("btn_register_register"));
    EXPECT_EQ(count(m.sent(), "TryRegisterServerRpc"), c.sent ? 1 : 0);
    EXPECT_EQ(shown(m.world, "panel_info"), !c.sent);
    if (!c.sent) {
        EXPECT_EQ(labelText(m.world, "txt_info"), "用户名或昵称过长");
    }
}

// A Chinese character counts as two and a letter as one, with 12 as the limit. Six Chinese
// characters make 12 and pass, seven make 14 and fail; 张三 with eight letters is 4 + 8 = 12, and
// with nine it is 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationNames,
    ::testing::Values(NameCase{"SixChineseCharacters", "player", "一二三四五六", true},
                      NameCase{"SevenChineseCharacters", "player", "一二三四五六七", false},
                      NameCase{"TwelveLetters", "abcdefghijkl", "nick", true},
                      NameCase{"ThirteenLetters", "abcdefghijklm", "nick", false},
                      NameCase{"MixedTwelve", "张三abcdefgh", "nick", true},
                      NameCase{"MixedThirteen", "player", "张三abcdefghi", false}),
    [](const ::testing::TestParamInfo<NameCase>& param) { return std::string(param.param.what); });

// The first press has both inputs empty, the second only the password. The stores of a new
// MenuWorld are empty too, so nothing has been filled in beforehand.
TEST(LoginScreen, EmptyInputsSendNothingAndShowNothing) {
    MenuWorld m;
    ASSERT_TRUE(m.driver.click("btn_login"));
    m.driver.type("input_userName", "someone");
    ASSERT_TRUE(m.driver.click("btn_login"));
    EXPECT_TRUE(m.sent().empty());
    EXPECT_FALSE(shown(m.world, "panel_info"));
}

TEST(LoginScreen, ASecondPressWhileWaitingSendsNothingUntilTheReply) {
    MenuWorld m;
    ASSERT_TRUE(m.driver.click("btn_openRegister"));
    m.driver.type("input_register_userName", "player");
    m.driver.type("input_register_name", "nick");
    m.driver.type("input_register_password", "secret");
    auto* registerButton = widget<engine::Button>(m.world, "btn_register_register");
    {
        // Raising a handler directly bypasses the driver, so the world has to be made current by
        // hand for the lookups the handler makes, such as DBManager::Instance().
        engine::World::Scope scope(m.world);
        registerButton->onClick.raise();
        registerButton->onClick.raise();
    }
    EXPECT_EQ(count(m.sent(), "TryRegisterServerRpc"), 1);
    EXPECT_TRUE(m.world.findObjectOfType<MenuLogin>()->isWaitingServer);

    {
        engine::World::Scope scope(m.world);
        // The server's answers are played by calling the reply method directly. The first one
        // lowers the flag and uses up the handler; the second finds no handler, so its failure
        // text must not replace the success text.
        DBManager::Instance()->RegisterResultClientRpc(true, "注册成功");
        DBManager::Instance()->RegisterResultClientRpc(false, "用户名已存在");
    }
    EXPECT_EQ(labelText(m.world, "txt_info"), "注册成功") << "the handler runs once per request";
    EXPECT_FALSE(m.world.findObjectOfType<MenuLogin>()->isWaitingServer);
    m.driver.click("btn_info_ok");
    // With the flag down the same button works again, which brings the total to two.
    ASSERT_TRUE(m.driver.click("btn_register_register"));
    EXPECT_EQ(count(m.sent(), "TryRegisterServerRpc"), 2);
}

// The constructor has already shown the menu with empty stores, so the scene is loaded again after
// they are filled. The keys are spelled out here, so renaming one, which would lose logins already
// stored, fails the test.
TEST(LoginScreen, StartsWithTheStoredLogin) {
    MenuWorld m;
    {
        engine::World::Scope scope(m.world);
        ClientStores::current().preferences().setString("LastUserName", "V10000001");
        m.credentials->save("LastPassword", "abc123xy");
        m.world.loadScene(1);
    }
    m.driver.frames(2);
    EXPECT_EQ(widget<engine::InputField>(m.world, "input_userName")->text, "V10000001");
    EXPECT_EQ(widget<engine::InputField>(m.world, "input_password")->text, "abc123xy");
}

TEST(LoginScreen, AMenuSceneLoadedWhileLoggedInShowsTheMainMenuAtOnce) {
    // The user is set before the scene is built, so the menu finds it when it starts and skips the
    // login panel.
    MenuWorld m(User("V10000001", "", "V10000001"));
    EXPECT_FALSE(shown(m.world, "panel_login"));
    EXPECT_TRUE(shown(m.world, "panel_start"));
    EXPECT_EQ(widget<engine::InputField>(m.world, "input_userName")->text, "")
        << "the stored login is not read";
}

TEST(MainMenu, AGameButtonWithoutARunningClientOnlyShowsNotConnected) {
    MenuWorld m(User("u", "", "u"));
    ASSERT_TRUE(m.driver.click("btn_selectGame"));
    ASSERT_TRUE(m.driver.click("btn_game_Loop_Go"));
    // The press is answered by a change of state alone: the label follows the state, and the list
    // stays open so the player can try again.
    EXPECT_EQ(m.world.findObjectOfType<Menu>()->currState, MenuState::未连接);
    EXPECT_EQ(labelText(m.world, "txt_debug"), "未连接");
    EXPECT_TRUE(shown(m.world, "panel_selectGame"));
    EXPECT_FALSE(shown(m.world, "panel_selectTimeLimit"));
}

TEST(MainMenu, ALockedGameIsDimmedAndOnlyShowsItsRefusal) {
    MenuSceneSettings settings;
    // A game is locked by the name of its button.
    settings.lockedGames = {"btn_game_Go_3D_mini"};
    MenuWorld m(User("u", "", "u"), settings);
    ASSERT_TRUE(m.driver.click("btn_selectGame"));
    auto* locked = widget<engine::Button>(m.world, "btn_game_Go_3D_mini");
    auto* open = widget<engine::Button>(m.world, "btn_game_Go_3D");
    // The unlocked neighbour serves as the reference colour. All four channels are scaled, so the
    // button also turns more transparent.
    EXPECT_FLOAT_EQ(locked->color.r, open->color.r * 0.7f);
    EXPECT_FLOAT_EQ(locked->color.g, open->color.g * 0.7f);
    EXPECT_FLOAT_EQ(locked->color.b, open->color.b * 0.7f);
    EXPECT_FLOAT_EQ(locked->color.a, open->color.a * 0.7f);

    ASSERT_TRUE(m.driver.click("btn_game_Go_3D_mini"));
    EXPECT_EQ(m.driver.findWidget("txt_info")->shownText(), "您的级别不能解锁此游戏，请继续努力！");
    // Choosing an open game without a client would have changed the state to 未连接, as in the test
    // before; the unchanged state shows that the lock is checked first.
    EXPECT_EQ(m.world.findObjectOfType<Menu>()->currState, MenuState::正在连接服务器)
        << "no game was chosen";
    EXPECT_FALSE(shown(m.world, "panel_selectTimeLimit"));
}

TEST(MainMenu, TheGameListOpensWithOnlyItsFirstTwoChildren) {
    MenuWorld m(User("u", "", "u"));
    engine::GameObject* list = m.world.find("panel_selectGame", true);
    engine::GameObject* page = nullptr;
    {
        engine::World::Scope scope(m.world);
        // Added after the panel's own header and games, so it is the third child, and opening the
        // list has to switch it off.
        page = m.world.createObject("subPage", list);
    }
    ASSERT_TRUE(m.driver.click("btn_selectGame"));
    EXPECT_TRUE(shown(m.world, "header"));
    EXPECT_TRUE(shown(m.world, "games"));
    EXPECT_FALSE(page->activeSelf());
}

// What a caption's own label or button shows.
std::string captionText(const framework::Localizedtext* caption) {
    // A caption sits on either a label or a button; an object without a Label is taken to have a
    // Button.
    if (auto* label = caption->gameObject().getComponent<engine::Label>()) return label->text;
    return caption->gameObject().getComponent<engine::Button>()->text;
}

// Every localised caption of the scene, shown or not.
std::vector<framework::Localizedtext*> captions(engine::World& world) {
    return world.findObjectsOfType<framework::Localizedtext>(true);
}

TEST(MainMenu, TheLanguageButtonSwitchesEveryLabel) {
    MenuWorld m(User("u", "", "u"));
    framework::LanguageDic* dic = m.world.findObjectOfType<framework::LanguageDic>();
    ASSERT_NE(dic, nullptr);
    // Hidden captions are included, so a missing translation is found even on a panel this test
    // never opens.
    for (auto* caption : captions(m.world)) {
        // A caption not shown yet has not taken its text; its widget still shows it.
        std::string cn = caption->cn().empty() ? captionText(caption) : caption->cn();
        EXPECT_FALSE(dic->GetEn(cn).empty()) << "no English for " << cn;
    }
    EXPECT_EQ(labelText(m.world, "txt_debug"), "正在连接服务器");

    ASSERT_TRUE(m.driver.click("btn_language"));
    // The button names the language it would switch to, not the current one.
    EXPECT_EQ(widget<engine::Button>(m.world, "btn_language")->text, "中文");
    EXPECT_EQ(labelText(m.world, "txt_debug"), "Connecting to the server");
    EXPECT_EQ(widget<engine::Button>(m.world, "btn_selectGame")->text, "Play");
    EXPECT_EQ(labelText(m.world, "txt_singleMode"), "Single mode");
    ASSERT_TRUE(m.driver.click("btn_selectGame"));
    for (auto* caption : captions(m.world)) {
        // Hidden captions take their text only when they are shown, so only visible ones can be
        // compared. Opening the game list first brings its captions into the check.
        if (!caption->gameObject().activeInHierarchy()) continue;
        EXPECT_EQ(captionText(caption), dic->GetEn(caption->cn())) << caption->gameObject().name();
    }

    // Back to the main menu first, then the second press has to restore the Chinese texts.
    ASSERT_TRUE(m.driver.click("btn_selectGame_back"));
    ASSERT_TRUE(m.driver.click("btn_language"));
    EXPECT_EQ(widget<engine::Button>(m.world, "btn_language")->text, "English");
    EXPECT_EQ(widget<engine::Button>(m.world, "btn_selectGame")->text, "开始游戏");
    EXPECT_EQ(labelText(m.world, "txt_debug"), "正在连接服务器");
}

// Checked on both sides of the delay: nothing right after the click or at 0.1 s, and the request
// is there by 0.3 s.
TEST(MainMenu, QuitEndsTheProgramAFrameAndAFifthOfASecondLater) {
    MenuWorld m(User("u", "", "u"));
    ASSERT_TRUE(m.driver.click("btn_quit"));
    EXPECT_FALSE(m.world.quitRequested());
    m.driver.runFor(0.1);
    EXPECT_FALSE(m.world.quitRequested());
    m.driver.runFor(0.2);
    EXPECT_TRUE(m.world.quitRequested());
}

}  // namespace
}  // namespace online
