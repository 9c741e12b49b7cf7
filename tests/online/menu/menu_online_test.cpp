// The menu scene against a real server in the test process: quick registration, login and a
// single-mode game from the menu's buttons, the server's refusals, the waiting flag, the stored
// login, matching with its seconds and play-time minutes, two players matched into one scene,
// the time-limit counts, deletion, and replies that arrive after the screen is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/game_manager_base.h"
#include "online/account_database.h"
#include "online/menu.h"
#include "online/menu/menu_world.h"
#include "online/menu_login.h"
#include "online/online_user_query.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "support/online_cluster.h"

namespace online {
namespace {

using menutest::injectStores;
using menutest::labelText;
using menutest::shown;
using menutest::TempFolder;
using menutest::widget;

constexpr const char* kGameScene = "Loop_ChineseChess";
constexpr const char* kGameButton = "btn_game_Loop_ChineseChess";

struct Account {
    std::string userName;
    std::string password;
};

// Each test gets its own cluster, server included, and adds the clients it needs. A client is
// named by the index addClient returns; folders_ and credentials_ are read with that same index,
// so they have to grow in step with the cluster's clients.
class MenuOnline : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        onlinetest::ClusterOptions options;
        // Tests add their own clients later, once their stores are chosen, so building the cluster
        // must not wait for connections.
        options.waitForClients = false;
        cluster_.emplace(0, options);
    }

    // Ends the worlds before the folders go. Members are destroyed in reverse order, so without
    // this folders_ would be deleted first, while the clients' preference stores still used them.
    void TearDown() override { cluster_.reset(); }

    onlinetest::OnlineCluster& cluster() { return *cluster_; }
    engine::World& world(int c) { return cluster().client(c); }
    engine::testing::Driver& driver(int c) { return cluster().driver(c); }

    // A client (in Chinese unless another system language is given) whose stores are a memory
    // credential store and a fresh preference folder; waits until it is connected when asked.
    int addClient(const std::string& language = "zh_CN.UTF-8", bool wait = true) {
        folders_.push_back(std::make_unique<TempFolder>());
        const std::filesystem::path folder = folders_.back()->path();
        credentials_.push_back(nullptr);
        // The slot is reserved before the client is built and captured as an index, because the
        // setup callback fills it in and a pointer into the vector would not survive its growth.
        size_t slot = credentials_.size() - 1;
        int c = cluster().addClient([this, folder, slot, language](engine::World& w) {
            credentials_[slot] = injectStores(w, folder);
            w.service<engine::Input>().setSystemLanguage(language);
        });
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns an int. A failed wait is recorded and the test goes on.
        if (wait) {
            EXPECT_TRUE(cluster().waitForClients());
        }
        return c;
    }

    // Reads what the widget displays, where labelText reads the label's stored text. A missing
    // widget gives a placeholder with its name, so a failed comparison explains itself.
    std::string visibleText(int c, const std::string& name) {
        engine::Widget* w = driver(c).findWidget(name);
        return w ? w->shownText() : "<nothing shown as " + name + ">";
    }

    // The name must belong to an object with an InputField. The object may be hidden: the lookup
    // includes inactive ones, which lets tests read the login inputs while another panel covers
    // the screen.
    std::string input(int c, const std::string& name) {
        return widget<engine::InputField>(world(c), name)->text;
    }

    bool waitShown(int c, const std::string& name) {
        return cluster().stepUntil([&] { return shown(world(c), name); });
    }

    // Leaves the quick registration panel open and nobody logged in; the caller has to press
    // btn_autoRegister_back before using the login panel. The account is read from the panel's
    // labels, since its name and password are not known to the test beforehand.
    Account quickRegister(int c) {
        EXPECT_TRUE(driver(c).click("btn_autoRegister"));
        EXPECT_TRUE(waitShown(c, "panel_autoRegister"));
        return {labelText(world(c), MenuLogin::kAutoUserNameLabel),
                labelText(world(c), MenuLogin::kAutoPasswordLabel)};
    }

    // Quick registration, then a login with the filled inputs; the main menu shows.
    Account logIn(int c) {
        Account account = quickRegister(c);
        EXPECT_TRUE(driver(c).click("btn_autoRegister_back"));
        EXPECT_TRUE(driver(c).click("btn_login"));
        EXPECT_TRUE(waitShown(c, "panel_start"));
        return account;
    }

    // Presses the button twice within one frame, as a quick double click would.
    void pressTwice(int c, const std::string& name) {
        // The handlers are raised directly, with no step of the cluster between them, so no reply
        // can clear the waiting flag before the second press.
        cluster().in(world(c), [&] {
            auto* button = widget<engine::Button>(world(c), name);
            button->onClick.raise();
            button->onClick.raise();
        });
    }

    // Counts the calls recorded in the client's outbox. Nothing in these tests clears it, so the
    // result is a running total, and a test that expects no further call compares with the earlier
    // count.
    int sent(int c, const std::string& call) {
        auto names = world(c).service<Outbox>().names();
        return static_cast<int>(std::count(names.begin(), names.end(), call));
    }

    // The timeLimit argument is the index in the button's name, not a number of minutes: 0 gives
    // TimeLimitType::NoLimit and 2 is the ten-minute limit. The single-mode toggle is set first,
    // while the main menu is still showing. A failed ASSERT leaves only this helper, and the
    // calling test continues.
    void chooseGame(int c, const std::string& game, bool single, int timeLimit) {
        ASSERT_TRUE(driver(c).setToggle("toggle_singleMode", single));
        ASSERT_TRUE(driver(c).click("btn_selectGame"));
        ASSERT_TRUE(driver(c).click(game));
        ASSERT_TRUE(shown(world(c), "panel_selectTimeLimit"));
        ASSERT_TRUE(driver(c).click("btn_timeModes_" + std::to_string(timeLimit)));
    }

    bool inScene(int c, const std::string& name) { return world(c).activeScene().name == name; }

    // Runs inside the client's world because ClientStores::current() depends on which world is
    // current. An absent key gives nullopt, which keeps "never stored" apart from a stored empty
    // name.
    std::optional<std::string> storedUserName(int c) {
        return cluster().in(world(c), [&]() -> std::optional<std::string> {
            auto& prefs = ClientStores::current().preferences();
            if (!prefs.hasKey(MenuLogin::kLastUserNameKey)) return std::nullopt;
            return prefs.getString(MenuLogin::kLastUserNameKey);
        });
    }

    // Asks the memory store directly, without going through the menu. Only clients made by this
    // fixture's addClient have an entry here.
    std::optional<std::string> storedPassword(int c) {
        return credentials_[c]->load(MenuLogin::kLastPasswordKey);
    }

    // Reads the raw file instead of asking the preference store, so a password written under any
    // key would be found.
    std::string preferenceFile(int c) {
        std::ifstream in(folders_[c]->path() / "preferences.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::optional<onlinetest::OnlineCluster> cluster_;
    // Held by pointer because TempFolder deletes its folder when destroyed; if the vector held the
    // objects themselves, growing it would copy them and delete folders still in use.
    std::vector<std::unique_ptr<TempFolder>> folders_;
    // Not owned: each store belongs to its client's ClientStores, so these pointers are valid only
    // while the cluster lives.
    std::vector<engine::store::MemoryCredentialStore*> credentials_;
};

TEST_F(MenuOnline, QuickRegistrationThenLoginThenASingleModeGameFromTheButtons) {
    int c = addClient();
    Account account = quickRegister(c);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(account.userName.rfind("V", 0), 0u);
    EXPECT_EQ(account.password.size(), 8u);
    EXPECT_EQ(labelText(world(c), MenuLogin::kAutoNameLabel), account.userName)
        << "the nickname is the user name";
    EXPECT_EQ(input(c, "input_userName"), account.userName);
    EXPECT_EQ(input(c, "input_password"), account.password);
    EXPECT_FALSE(shown(world(c), "panel_login"));
    // The local user is looked up per world, so the check has to run inside this client's.
    EXPECT_EQ(cluster().in(world(c), [] { return LocalUser::localUser(); }), nullptr)
        << "quick registration does not log in";

    ASSERT_TRUE(driver(c).click("btn_autoRegister_back"));
    ASSERT_TRUE(driver(c).click("btn_login"));
    ASSERT_TRUE(waitShown(c, "panel_start"));
    EXPECT_EQ(cluster().in(world(c), [] { return LocalUser::localUser()->UserName; }),
              account.userName);
    EXPECT_EQ(labelText(world(c), "txt_debug"), "已连接");

    chooseGame(c, kGameButton, true, 0);
    ASSERT_TRUE(cluster().stepUntil([&] { return inScene(c, kGameScene); }));
    // A single-mode game still goes through a room on the server; what sets it apart is the single
    // seat, which is taken at once, so the scene loads without an opponent.
    const RoomInfo* room = cluster().rooms(c).CurrentRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->maxPlayer, 1) << "single mode asks for one seat";
    EXPECT_EQ(room->roomUnique.type, ChessGameType::Loop_ChineseChess);
    EXPECT_EQ(room->roomUnique.timeLimitType, TimeLimitType::NoLimit);
    cluster().in(world(c), [] {
        EXPECT_TRUE(framework::GameManagerBase::offlineMode());
        EXPECT_EQ(Menu::typeCache(), ChessGameType::Loop_ChineseChess);
        EXPECT_EQ(Menu::roomUnique().type, ChessGameType::Loop_ChineseChess);
    });
}

// With knownUser set, the test types the name it has just registered; otherwise it types "nobody".
// The password is typed as given, so each case reaches a different refusal by the server.
struct RefusalCase {
    const char* what;
    bool knownUser;
    std::string password;
    std::string shownText;
};

class LoginRefusals : public MenuOnline, public ::testing::WithParamInterface<RefusalCase> {};

// Registration alone stores nothing and a refused login must not either, so both stores are still
// empty at the end. The waiting flag must be down again, or the login button would ignore the next
// try.
TEST_P(LoginRefusals, ShowTheServersTextAndKeepTheInputsAndTheStores) {
    const RefusalCase& r = GetParam();
    int c = addClient();
    Account account = quickRegister(c);
    ASSERT_TRUE(driver(c).click("btn_autoRegister_back"));
    std::string userName = r.knownUser ? account.userName : "nobody";
    driver(c).type("input_userName", userName);
    driver(c).type("input_password", r.password);
    ASSERT_TRUE(driver(c).click("btn_login"));
    ASSERT_TRUE(waitShown(c, "panel_info"));
    EXPECT_EQ(visibleText(c, "txt_info"), r.shownText);
    EXPECT_EQ(input(c, "input_userName"), userName);
    EXPECT_EQ(input(c, "input_password"), r.password);
    EXPECT_FALSE(storedUserName(c));
    EXPECT_FALSE(storedPassword(c));
    EXPECT_FALSE(world(c).findObjectOfType<MenuLogin>()->isWaitingServer);
}

// The case name becomes part of the test's name, so it has to be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginRefusals,
    ::testing::Values(RefusalCase{"WrongPassword", true, "wrong", "密码错误"},
                      RefusalCase{"UnknownUser", false, "whatever", "用户名不存在"}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.what); });

// The first press raises the waiting flag and the second is dropped because of it. The outbox is
// checked before any step, then the login is allowed to finish to show that a single answer came
// back.
TEST_F(MenuOnline, ALoginPressedTwiceSendsOneRequest) {
    int c = addClient();
    quickRegister(c);
    ASSERT_TRUE(driver(c).click("btn_autoRegister_back"));
    pressTwice(c, "btn_login");
    EXPECT_EQ(sent(c, "TryLoginServerRpc"), 1);
    ASSERT_TRUE(waitShown(c, "panel_start"));
    EXPECT_FALSE(shown(world(c), "panel_info")) << "no second answer such as 用户在线中 arrived";
}

// The three texts are what the same screen says in one system language: the refusal in the info
// panel, then the state label before and after the connection.
struct EarlyCase {
    const char* what;
    const char* language;
    std::string notConnected;
    std::string connecting;
    std::string connected;
};

class EarlyRequests : public MenuOnline, public ::testing::WithParamInterface<EarlyCase> {};

TEST_P(EarlyRequests, BeforeTheClientIdArrivesSayNotConnectedAndTheButtonsKeepWorking) {
    const EarlyCase& e = GetParam();
    int c = addClient(e.language, false);
    // Only the client runs its frames: the server reads nothing, so no id can arrive.
    engine::testing::Driver alone(world(c), [&] {
        cluster().clock().advance(onlinetest::OnlineCluster::kFrameSeconds);
        world(c).runFrame();
    });
    // Thirty frames give the menu time to start and to try connecting. The client id is still 0
    // afterwards, which is the value it has before the server assigns one.
    alone.frames(30);
    ASSERT_TRUE(shown(world(c), "panel_login"));
    ASSERT_EQ(cluster().clientId(c), 0u);
    EXPECT_EQ(labelText(world(c), "txt_connectionState"), e.connecting);
    // Drops the start-up lines, so the later search for "refused" sees only what the two presses
    // caused.
    engine::Log::clear();

    alone.type("input_userName", "someone");
    alone.type("input_password", "secret");
    for (const char* request : {"btn_login", "btn_autoRegister"}) {
        SCOPED_TRACE(request);
        ASSERT_TRUE(alone.click(request));
        ASSERT_TRUE(shown(world(c), "panel_info"));
        EXPECT_EQ(visibleText(c, "txt_info"), e.notConnected);
        // A request turned down on the client gets no reply, so nothing would ever lower the flag
        // if it were raised here; the second button in the loop and the later login would then do
        // nothing.
        EXPECT_FALSE(world(c).findObjectOfType<MenuLogin>()->isWaitingServer);
        ASSERT_TRUE(alone.click("btn_info_ok"));
    }
    EXPECT_EQ(sent(c, "TryLoginServerRpc") + sent(c, "AutoRegisterServerRpc"), 0);
    EXPECT_FALSE(engine::Log::contains("refused")) << "nothing reached the network layer";

    // From here the whole cluster steps again, so the server reads the waiting connection and the
    // id arrives. The extra step gives the menu a frame to update its label.
    ASSERT_TRUE(cluster().waitForClients());
    cluster().stepAll();
    EXPECT_EQ(labelText(world(c), "txt_connectionState"), e.connected);
    logIn(c);
    EXPECT_TRUE(shown(world(c), "panel_start")) << "the same buttons log in once connected";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, EarlyRequests,
    ::testing::Values(EarlyCase{"Chinese", "zh_CN.UTF-8", "未连接到服务器", "正在连接服务器",
                                "已连接"},
                      EarlyCase{"English", "en_US.UTF-8", "Not connected to the server",
                                "Connecting to the server", "Connected"}),
    [](const ::testing::TestParamInfo<EarlyCase>& p) { return std::string(p.param.what); });

// Builds its client by hand because the memory store from injectStores is replaced by a null one
// before the menu starts. credentials_ gets no entry, so storedPassword cannot be used in this
// test.
TEST_F(MenuOnline, WithoutACredentialStoreLoginsSayNothingMore) {
    int c = cluster().addClient([this](engine::World& w) {
        folders_.push_back(std::make_unique<TempFolder>());
        injectStores(w, folders_.back()->path());
        w.service<ClientStores>().setCredentials(
            std::make_unique<engine::store::NullCredentialStore>());
        w.service<engine::Input>().setSystemLanguage("zh_CN.UTF-8");
    });
    ASSERT_TRUE(cluster().waitForClients());
    engine::Log::clear();
    Account account = logIn(c);
    ASSERT_TRUE(driver(c).click("btn_exitLogin"));
    ASSERT_TRUE(waitShown(c, "panel_login"));
    EXPECT_EQ(input(c, "input_password"), "") << "nothing kept the password";
    driver(c).type("input_password", account.password);
    ASSERT_TRUE(driver(c).click("btn_login"));
    ASSERT_TRUE(waitShown(c, "panel_start"));
    // Covers a login, a log-out and a second login: keeping no password is normal with this store,
    // so the login screen must not log about it each time.
    for (const std::string& line : engine::Log::lines())
        EXPECT_EQ(line.find("[MenuLogin]"), std::string::npos) << line;
}

// The two halves of the login go to different places: the name to the preferences, the password to
// the credential store alone. After logging out, the inputs are filled from both.
TEST_F(MenuOnline, TheLoginIsStoredSafelyAndFillsTheScreenAfterLoggingOut) {
    int c = addClient();
    Account account = logIn(c);
    EXPECT_EQ(storedUserName(c), account.userName);
    EXPECT_EQ(storedPassword(c), account.password);
    EXPECT_EQ(preferenceFile(c).find(account.password), std::string::npos)
        << "never in the plain file";

    ASSERT_TRUE(driver(c).click("btn_exitLogin"));
    ASSERT_TRUE(waitShown(c, "panel_login"));
    EXPECT_EQ(cluster().in(world(c), [] { return LocalUser::localUser(); }), nullptr);
    EXPECT_EQ(input(c, "input_userName"), account.userName);
    EXPECT_EQ(input(c, "input_password"), account.password);

    ASSERT_TRUE(driver(c).click("btn_login"));
    ASSERT_TRUE(waitShown(c, "panel_start"))
        << "the server forgot the login, so it is not still online";
}

TEST_F(MenuOnline, TheMatchingPanelCountsWholeSecondsAndReportsAMinuteEverySixtySeconds) {
    int c = addClient();
    Account account = logIn(c);
    chooseGame(c, kGameButton, false, 0);
    ASSERT_TRUE(shown(world(c), "panel_matching"));
    EXPECT_EQ(labelText(world(c), "txt_matchingTimer"), "0");
    // The label drops the fraction, so 2.5 s shows 2. Another 57 s makes 59.5, still short of a
    // report; one more second makes 60.5, which shows 60 and sends the first one.
    cluster().advance(2.5);
    EXPECT_EQ(labelText(world(c), "txt_matchingTimer"), "2");
    cluster().advance(57.0);
    EXPECT_EQ(sent(c, "SingleModeTimerServerRpc"), 0);
    cluster().advance(1.0);
    EXPECT_EQ(labelText(world(c), "txt_matchingTimer"), "60");
    EXPECT_EQ(sent(c, "SingleModeTimerServerRpc"), 1);
    AccountDatabase& db = *cluster().serverAccounts().Database();
    // The call being recorded says only that the client sent it. The row changes once the server
    // has handled it, and may not exist before that, hence the check of row first.
    ASSERT_TRUE(cluster().stepUntil([&] {
        auto row = db.GetUserGameScore(ChessGameType::Loop_ChineseChess, account.userName);
        return row && row->singlePlayerModeMinutes == 1;
    }));

    ASSERT_TRUE(driver(c).click("btn_quitMatch"));
    EXPECT_TRUE(shown(world(c), "panel_start"));
    EXPECT_EQ(cluster().rooms(c).CurrentRoom(), nullptr);
    // Two more minutes would bring two more reports if the timer were still running.
    cluster().advance(120);
    EXPECT_EQ(sent(c, "SingleModeTimerServerRpc"), 1) << "leaving the match ends the reports";
}

TEST_F(MenuOnline, TwoPlayersMatchedFromTheMenuLoadTheSameGameScene) {
    int a = addClient();
    int b = addClient();
    logIn(a);
    logIn(b);
    chooseGame(a, kGameButton, false, 0);
    chooseGame(b, kGameButton, false, 0);
    // Each client loads the scene in its own time, so the test waits until both are there before
    // it compares their rooms.
    ASSERT_TRUE(
        cluster().stepUntil([&] { return inScene(a, kGameScene) && inScene(b, kGameScene); }));
    const RoomInfo* roomA = cluster().rooms(a).CurrentRoom();
    const RoomInfo* roomB = cluster().rooms(b).CurrentRoom();
    ASSERT_TRUE(roomA && roomB);
    EXPECT_EQ(roomA->roomID, roomB->roomID);
    EXPECT_EQ(roomA->maxPlayer, 2);
}

TEST_F(MenuOnline, TheTimeLimitButtonsShowTheServersCountForTheirKeys) {
    int c = addClient();
    logIn(c);
    ASSERT_TRUE(driver(c).click("btn_selectGame"));
    ASSERT_TRUE(driver(c).click("btn_game_Go_12"));
    // The count is the label on the button's second child; the order of the children in the menu
    // scene matters here.
    auto countText = [&](int i) {
        auto* button = widget<engine::Button>(world(c), "btn_timeModes_" + std::to_string(i));
        return button->transform().children()[1]->gameObject().getComponent<engine::Label>()->text;
    };
    // Counts read 0 until the server's first broadcast arrives, so waiting for the label to change
    // also makes sure the query below has data.
    ASSERT_TRUE(cluster().stepUntil([&] { return countText(2) != "0 人在线"; }));
    RoomUnique tenMinutes{ChessGameType::Go_12, false, false, 0, TimeLimitType::t_10min_60s};
    // The server's figure is not fixed, so it is checked against a range, and the label is then
    // compared with the same figure as the client holds it. The key must equal the button's in
    // each field, or the lookup would be for another entry.
    int n = world(c).findObjectOfType<OnlineUserQuery>()->GetCount(tenMinutes);
    EXPECT_GE(n, 23);
    EXPECT_LE(n, 37);
    EXPECT_EQ(countText(2), std::to_string(n) + " 人在线");
    EXPECT_EQ(countText(0), "0 人在线") << "a key the broadcast does not hold";
    EXPECT_NE(labelText(world(c), "txt_onlineCount"), "用户人数：0") << "the menu shows the total";
}

TEST_F(MenuOnline, DeletionAsksForConfirmationThenShowsTheServersText) {
    int c = addClient();
    Account account = quickRegister(c);
    ASSERT_TRUE(driver(c).click("btn_autoRegister_back"));
    ASSERT_TRUE(driver(c).click("btn_openDelete"));
    driver(c).type("input_delete_userName", account.userName);
    driver(c).type("input_delete_password", account.password);
    ASSERT_TRUE(driver(c).click("btn_delete_delete"));
    ASSERT_TRUE(shown(world(c), "panel_deleteConfirm"));
    EXPECT_EQ(sent(c, "DeleteUserServerRpc"), 0) << "nothing is sent before the confirmation";
    ASSERT_TRUE(driver(c).click("btn_deleteConfirm_ok"));
    ASSERT_TRUE(waitShown(c, "panel_info"));
    EXPECT_EQ(visibleText(c, "txt_info"), "删除成功");
    // Looks in the server's database itself, since the text alone would not prove that the row is
    // gone.
    EXPECT_FALSE(cluster().serverAccounts().Database()->GetUserInfo(account.userName));
}

// The request and the scene change happen in one go, with no step between them, so the reply is
// bound to arrive after the screen that asked for it has been destroyed.
TEST_F(MenuOnline, AReplyThatArrivesAfterTheScreenIsGoneReachesNothing) {
    int c = addClient();
    cluster().in(world(c), [&] {
        widget<engine::Button>(world(c), "btn_autoRegister")->onClick.raise();
        world(c).loadScene(1);  // as a lost connection or a log-out does
    });
    AccountDatabase& db = *cluster().serverAccounts().Database();
    // The new account in the database proves that the server handled the request. The half second
    // after it leaves time for the reply to travel back; without it the checks could pass merely
    // because nothing had arrived yet.
    ASSERT_TRUE(cluster().stepUntil([&] { return db.GetUserInfo("V10000001").has_value(); }));
    cluster().advance(0.5);
    EXPECT_TRUE(cluster().accounts(c).AutoRegisterCallback.empty());
    EXPECT_FALSE(shown(world(c), "panel_autoRegister"));
    // This finds the MenuLogin of the newly loaded scene, which must not inherit the old screen's
    // waiting flag or be filled by its reply.
    EXPECT_FALSE(world(c).findObjectOfType<MenuLogin>()->isWaitingServer);
    EXPECT_EQ(input(c, "input_userName"), "");
}

TEST_F(MenuOnline, AModeWithoutAGameSceneLogsAndStaysInTheMenu) {
    int c = addClient();
    // The first game button whose mode has no scene in this build, if any is left.
    const MenuGame* missing = nullptr;
    for (const MenuGame& g : MenuGames())
        if (!missing && !world(c).hasScene(chessGameTypeName(g.key.type))) missing = &g;
    if (!missing) GTEST_SKIP() << "every mode of the menu has its scene";
    std::string mode(chessGameTypeName(missing->key.type));
    logIn(c);
    engine::Log::clear();
    chooseGame(c, GameButtonName(missing->key), true, 0);
    // The message is awaited, not expected at once, because the missing scene is noticed only
    // after the room has been asked for.
    ASSERT_TRUE(
        cluster().stepUntil([&] { return engine::Log::contains("no game scene " + mode); }));
    // A late scene change would show up within this extra time; build index 1 is the menu.
    cluster().advance(0.5);
    EXPECT_EQ(world(c).activeScene().buildIndex, 1);
}

}  // namespace
}  // namespace online
