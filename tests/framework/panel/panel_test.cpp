// The in-game panel: clocks, results in both languages, the rank list with its waiting flag and
// the clear-negative-score request, and the replay controls driving a recorded game.
#include <gtest/gtest.h>

#include "framework/display_language.h"
#include "framework/rank_panel.h"
#include "panel_world.h"
#include "platform/assets/templates.h"
#include "platform/json/json_text.h"
#include "platform/json/record.h"
#include "platform/ui/widgets.h"

namespace framework::testing {
namespace {

using online::UserGameScore;

// The fraction is cut, not rounded: 59.9 shows as 59s and 179.99 as 179s, so a clock can read 0s
// with almost a second left.
TEST(PanelClock, ShowsWholeSecondsTruncated) {
    PanelWorld pw;
    struct Case {
        float total, current;
        const char* shownTotal;
        const char* shownCurrent;
    };
    for (const Case& c : {Case{59.9f, 0.4f, "59s", "0s"}, Case{600, 60, "600s", "60s"},
                          Case{0, 0, "0s", "0s"}, Case{179.99f, 29.5f, "179s", "29s"}}) {
        pw.ui->SetTime(c.total, c.current);
        EXPECT_EQ(pw.text("txt_timeTotal"), c.shownTotal);
        EXPECT_EQ(pw.text("txt_timeCurrentLoop"), c.shownCurrent);
    }
}

TEST(PanelResult, ShowsTheResultInTheDisplayLanguage) {
    PanelWorld pw;
    EXPECT_FALSE(pw.ui->panel_over->activeSelf());
    pw.ui->SetWin(true);
    EXPECT_TRUE(pw.ui->panel_over->activeSelf());
    EXPECT_EQ(pw.text("txt_result"), "您胜利了！");
    pw.ui->SetWin(false);
    EXPECT_EQ(pw.text("txt_result"), "您失败了");

    DisplayLanguage::current().toggle();
    pw.ui->SetWin(true);
    EXPECT_EQ(pw.text("txt_result"), "You win!");
    pw.ui->SetDraw();
    EXPECT_EQ(pw.text("txt_result"), "Draw");
    pw.ui->SetWin(false);  // no entry in this scene's table
    EXPECT_EQ(pw.text("txt_result"), "");
}

// The seat name and the verdict form one text: 黑方 and 胜 are joined directly in Chinese, while
// English translates both parts and puts a space between them.
TEST(PanelResult, NamesTheWinningOrLosingSeatWhereEverySeatIsLocal) {
    PanelWorld pw;
    pw.ui->SetWinner("黑方");
    EXPECT_EQ(pw.text("txt_result"), "黑方胜");
    pw.ui->SetLoser("黑方");
    EXPECT_EQ(pw.text("txt_result"), "黑方负");
    DisplayLanguage::current().toggle();
    pw.ui->SetWinner("黑方");
    EXPECT_EQ(pw.text("txt_result"), "Black wins");
    pw.ui->SetLoser("黑方");
    EXPECT_EQ(pw.text("txt_result"), "Black loses");
}

// play(0) passes the turn to 白方 and play(1) passes it back to 黑方, so the same label is seen
// without and with a dictionary entry.
TEST(PanelTurns, ShowTheSeatsThroughTheDictionary) {
    PanelWorld pw(true);
    pw.frames(1);
    EXPECT_EQ(pw.text("txt_current"), "黑方");
    DisplayLanguage::current().toggle();
    pw.game->play(0);
    EXPECT_EQ(pw.text("txt_current"), "");  // "白方" has no entry in this scene's table
    pw.game->play(1);
    EXPECT_EQ(pw.text("txt_current"), "Black");
    EXPECT_EQ(pw.text("txt_myChess"), "Black");
    EXPECT_EQ(pw.text("btn_rank100"), "Rank");
    EXPECT_EQ(pw.text("btn_lose"), "");  // a caption without an entry
}

TEST(PanelInfo, ShowsTheTextUnchangedOrNothingWithoutAnInfoPanel) {
    PanelWorld pw;
    // ShowInfo() must cope with a layout that has no info panel. The lines below build a hidden
    // one with a txt_info label, and the same call then opens it and writes the text untranslated.
    pw.ui->ShowInfo("还不到10步，不能结束对弈!");  // no info panel in the standard layout
    engine::GameObject* info = pw.world.createObject("panel_info", &pw.ui->gameObject());
    info->setActive(false);
    pw.world.createObject("txt_info", info)->addComponent<engine::Label>();
    pw.ui->panel_info = info;
    pw.ui->ShowInfo("被将军");
    EXPECT_TRUE(info->activeSelf());
    EXPECT_EQ(pw.text("txt_info"), "被将军");
}

// ---- rank rows

struct RowCase {
    // Counted from 0. Below 20 the text is 20 minus level in 级, so 5 gives 15级; from 20 on it is
    // level minus 19 in 段, so 28 gives 9段.
    int level;
    float winRate;
    const char* levelText;
    const char* winRateText;
};

class RankRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(RankRow, ShowsLevelTextAndWinRateWithOneDecimal) {
    PanelWorld pw;
    const RowCase& c = GetParam();
    UserGameScore s = UserGameScore::fresh("u1", "小明");
    s.level = c.level;
    s.winRate = c.winRate;
    s.score = -3;
    // Four different digits, so that one joined string, 3216, reveals a swapped or missing column.
    s.win = 3;
    s.lose = 2;
    s.draw = 1;
    s.total = 6;
    engine::GameObject* row = pw.world.service<engine::Templates>().instantiate(kRankRowTemplate);
    ASSERT_NE(row, nullptr);
    RankPanel* panel = row->getComponent<RankPanel>();
    panel->Set(s);
    EXPECT_EQ(panel->txt_username->text, "小明");
    EXPECT_EQ(panel->txt_score->text, "-3");
    EXPECT_EQ(panel->txt_level->text, c.levelText);
    EXPECT_EQ(panel->txt_winRate->text, c.winRateText);
    EXPECT_EQ(panel->txt_win->text + panel->txt_lose->text + panel->txt_draw->text +
                  panel->txt_total->text,
              "3216");
}

// The rate 0.0625 is 6.25 percent, an exact tie at one decimal. It has to come out as 6.3, while
// formatting that rounds ties to even would give 6.2.
INSTANTIATE_TEST_SUITE_P(Table, RankRow,
                         ::testing::Values(RowCase{0, 0.5f, "20级", "50.0%"},
                                           RowCase{19, 0, "1级", "0.0%"},
                                           RowCase{20, 1, "1段", "100.0%"},
                                           RowCase{28, 2.0f / 3, "9段", "66.7%"},
                                           RowCase{5, 0.0625f, "15级", "6.3%"}));

// ---- the rank list

std::string scoresText(const std::vector<UserGameScore>& rows) {
    return engine::json::toText(rows);
}

UserGameScore row(const std::string& name, int score) {
    UserGameScore s = UserGameScore::fresh(name, name);
    s.SetScore(score);
    return s;
}

class RankList : public ::testing::Test {
protected:
    std::vector<std::string> calls() { return pw.outbox().names(); }
    // Names on the list, top to bottom, and whether each row is red.
    std::vector<std::string> shownRows() {
        // Reads the widgets rather than the data: it walks the list's children in order, skips
        // those that are not rank rows and marks a red row with a star, as in me:20*.
        std::vector<std::string> out;
        for (engine::Transform* t : pw.ui->rank100Parent->children()) {
            RankPanel* r = t->gameObject().getComponent<RankPanel>();
            if (!r) continue;
            bool red = t->gameObject().getComponent<engine::Image>()->color == engine::Color::red();
            out.push_back(r->txt_username->text + ":" + r->txt_score->text + (red ? "*" : ""));
        }
        return out;
    }
    void answer(const std::vector<UserGameScore>& top, const UserGameScore& mine) {
        // Plays the server by calling the answer's Rpc directly, with the top list and the
        // player's own row each as JSON text.
        pw.db->Rank100ClientRpc(scoresText(top), engine::json::toText(mine));
    }

    PanelWorld pw{true};
};

// The request sets the waiting flag and the answer lowers it, even if the panel has been closed
// meanwhile. While the flag is set, the rank button does nothing. Rows are built only for an open
// panel, so an answer to a closed one leaves the list empty and the next opening asks again; once
// rows are there, opening sends no request.
TEST_F(RankList, SendsOneRequestUntilAnsweredAndShowsTheOwnRowFirstInRed) {
    pw.outbox().clear();
    ASSERT_TRUE(pw.click("btn_rank100"));
    EXPECT_TRUE(pw.ui->isWaitingServer());
    ASSERT_TRUE(pw.click("btn_closeRank"));
    ASSERT_TRUE(pw.click("btn_rank100"));  // ignored while waiting: the panel stays closed
    EXPECT_FALSE(pw.ui->panel_rank100->activeSelf());
    EXPECT_EQ(calls(), std::vector<std::string>{"Rank100RequestServerRpc"});
    auto args = pw.outbox().sent()[0].args;
    EXPECT_EQ(args.get<online::ChessGameType>(1), online::ChessGameType::Loop_Go);

    answer({row("a", 900), row("me", 20)}, row("me", 20));  // hidden panel: no rows
    EXPECT_FALSE(pw.ui->isWaitingServer());
    EXPECT_TRUE(shownRows().empty());

    ASSERT_TRUE(pw.click("btn_rank100"));
    answer({row("a", 900), row("me", 20)}, row("me", 20));
    // The own row comes from the second argument and goes on top; the player's plain row in the
    // top list stays as well.
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"me:20*", "a:900", "me:20"}));

    pw.outbox().clear();
    ASSERT_TRUE(pw.click("btn_closeRank"));
    ASSERT_TRUE(pw.click("btn_rank100"));  // filled already: shown again without a request
    EXPECT_TRUE(pw.ui->panel_rank100->activeSelf());
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(engine::Log::contains("Rank Parent child >1,return"));
}

TEST_F(RankList, ClearSendsTheClearBeforeTheRequestAndRefills) {
    ASSERT_TRUE(pw.click("btn_rank100"));
    answer({row("a", 900)}, row("me", -5));
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"me:-5*", "a:900"}));

    pw.outbox().clear();
    // The clear leaves before the new request so that the answer can already reflect it. The old
    // rows go at once, and the list stays empty until that answer arrives.
    ASSERT_TRUE(pw.click("btn_clearNegScore"));
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"ClearNegScoreServerRpc", "Rank100RequestServerRpc"}));
    EXPECT_TRUE(shownRows().empty());
    answer({row("a", 900), row("me", 0)}, row("me", 0));
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"me:0*", "a:900", "me:0"}));
}

// The clear does not wait for request A, so two answers are due. Nothing in them tells which
// request they belong to, only their order: the first is A's and still holds -5, so it is dropped,
// and the waiting flag stays up until the second arrives.
TEST_F(RankList, AClearWhileARequestIsOutstandingShowsTheAnswerSentAfterIt) {
    ASSERT_TRUE(pw.click("btn_rank100"));  // request A, before the clear
    pw.outbox().clear();
    ASSERT_TRUE(pw.click("btn_clearNegScore"));
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"ClearNegScoreServerRpc", "Rank100RequestServerRpc"}));

    answer({row("me", -5)}, row("me", -5));  // A: made before the clear
    EXPECT_TRUE(shownRows().empty());
    EXPECT_TRUE(pw.ui->isWaitingServer());
    answer({row("me", 0)}, row("me", 0));
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"me:0*", "me:0"}));
    EXPECT_FALSE(pw.ui->isWaitingServer());
}

TEST_F(RankList, AnUnreadableAnswerChangesNothing) {
    ASSERT_TRUE(pw.click("btn_rank100"));
    // userName is a number where text is expected, so the answer cannot be read. The waiting flag
    // stays up, as no usable answer has come.
    pw.db->Rank100ClientRpc("[{\"userName\":1}]", "{}");
    EXPECT_TRUE(pw.ui->isWaitingServer());
    EXPECT_TRUE(shownRows().empty());
    EXPECT_TRUE(engine::Log::contains("[DBManager]"));
}

TEST_F(RankList, HoldingAScrollControlScrollsATenthPerSecond) {
    ASSERT_TRUE(pw.click("btn_rank100"));
    auto* view = pw.ui->panel_rank100->getComponentInChildren<engine::ScrollView>();
    view->verticalNormalizedPosition = 0.5f;
    engine::Widget* down = pw.driver.findWidget("scroll_down");
    pw.input().movePointer(down->screenRect().center());
    pw.input().pressMouse(0);
    // The press takes effect in a frame. One second at 0.1 per second then takes the position from
    // 0.5 to 0.4; the tolerance leaves room for this extra frame.
    pw.frames(1);
    EXPECT_EQ(pw.ui->rankPanelScrollDir(), -1);
    pw.driver.runFor(1.0);
    EXPECT_NEAR(view->verticalNormalizedPosition, 0.4f, 0.01f);
    pw.input().releaseMouse(0);
    pw.frames(1);
    EXPECT_EQ(pw.ui->rankPanelScrollDir(), 0);
}

// ---- replay through the panel

class PanelReplay : public ::testing::Test {
protected:
    void SetUp() override {
        // The first frame starts the game. The start position and four moves give a record of five
        // steps, numbered 0 to 4; the pictures noted below are steps 1 to 4.
        pw.frames(1);
        ASSERT_EQ(pw.game->state, GameState::InGame);
        pw.game->play(0);  // B--
        pw.game->play(2);  // B-W
        pw.game->play(1);  // BBW
        pw.game->play(1);  // BWW (an overwrite, to tell the steps apart)
        pw.game->GameOver(0, true);
    }
    engine::Slider* slider() {
        // The argument true includes inactive objects, so the slider is found even while it is
        // hidden.
        return pw.ui->slider_replayProgress->gameObject().getComponentInChildren<engine::Slider>(
            true);
    }

    PanelWorld pw{true};
};

TEST_F(PanelReplay, ReplayButtonShowsTheFirstStepThenTheButtonsStepThroughTheRecord) {
    ASSERT_EQ(pw.game->progressRecorder.totalSteps(), 5);
    EXPECT_TRUE(pw.ui->panel_over->activeSelf());
    ASSERT_TRUE(pw.click("btn_replay"));
    EXPECT_FALSE(pw.ui->panel_over->activeSelf());
    EXPECT_TRUE(pw.ui->slider_replayProgress->gameObject().activeSelf());
    EXPECT_EQ(pw.game->state, GameState::Replay);
    EXPECT_EQ(pw.game->picture(), "---");
    EXPECT_EQ(pw.game->currentPawnID, 0);

    // Both ends hold: backward on step 0 stays on ---, and forward on the last step repeats BWW.
    // Five steps leave four intervals on the slider, so step 3 puts it at 0.75.
    const std::vector<std::pair<const char*, std::string>> presses = {
        {"btn_backward", "---"}, {"btn_forward", "B--"}, {"btn_forward", "B-W"},
        {"btn_forward", "BBW"},  {"btn_forward", "BWW"}, {"btn_forward", "BWW"},
        {"btn_backward", "BBW"}};
    for (const auto& [button, picture] : presses) {
        ASSERT_TRUE(pw.click(button));
        EXPECT_EQ(pw.game->picture(), picture) << "after " << button;
        EXPECT_FLOAT_EQ(slider()->value(), float(pw.game->lastProgressStep) / 4);
    }
    // Step 3 is the position after Black, White and Black have moved, so White, seat 1, is next.
    EXPECT_EQ(pw.game->currentPawnID, 1);
}

// The step is the slider value times 4, rounded: 0.1 gives 0.4 and step 0, 0.375 gives 1.5 and
// step 2, 0.625 gives 2.5 and again step 2. Rounding halves up would make the last one step 3 and
// cause a second restore.
TEST_F(PanelReplay, TheSliderShowsTheNearestStepAndRestoresOnlyOnAChange) {
    ASSERT_TRUE(pw.click("btn_replay"));
    int restores = pw.game->restores;
    slider()->setValue(0.1f);  // still step 0
    EXPECT_EQ(pw.game->restores, restores);
    slider()->setValue(0.375f);  // 1.5 -> 2
    EXPECT_EQ(pw.game->picture(), "B-W");
    slider()->setValue(0.625f);  // 2.5 -> 2: no restore
    EXPECT_EQ(pw.game->restores, restores + 1);
    slider()->setValue(1.0f);
    EXPECT_EQ(pw.game->picture(), "BWW");
}

TEST_F(PanelReplay, SurrenderInReplayReturnsToTheMenu) {
    ASSERT_TRUE(pw.click("btn_replay"));
    ASSERT_TRUE(pw.click("btn_lose"));
    // The scene change is checked only after a frame has run; build index 1 is the menu.
    pw.frames(1);
    EXPECT_EQ(pw.world.activeScene().buildIndex, 1);
}

// With a single step the last step number is 0, and dividing the current step by it would be 0/0,
// a NaN that fails the comparison. The slider must read 0, and neither button may leave step 0.
TEST(PanelReplayOneStep, StepButtonsStayOnTheOnlyStep) {
    PanelWorld pw(true);
    pw.frames(1);
    pw.game->GameOver(0, true);
    ASSERT_TRUE(pw.click("btn_replay"));
    for (const char* button : {"btn_forward", "btn_backward"}) {
        ASSERT_TRUE(pw.click(button));
        EXPECT_EQ(pw.game->lastProgressStep, 0);
        EXPECT_FLOAT_EQ(pw.ui->slider_replayProgress->gameObject()
                            .getComponentInChildren<engine::Slider>()
                            ->value(),
                        0);
        EXPECT_EQ(pw.game->picture(), "---");
    }
}

TEST(PanelButtons, BackButtonOfTheGameOverPanelLoadsTheMenu) {
    PanelWorld pw(true);
    pw.game->GameOver(0, true);
    ASSERT_TRUE(pw.click("btn_back"));
    pw.frames(1);
    EXPECT_EQ(pw.world.activeScene().buildIndex, 1);
}

}  // namespace
}  // namespace framework::testing
