// Loop international chess played online by two clients matched by a real server over loopback
// TLS: a pawn that takes the king on its promotion row ends the game, and both clients and both
// replays are left with the same final board.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/game_state.h"
#include "games/international_chess/loop/board_picture.h"
#include "games/international_chess/loop/loop_international_chess_game_manager.h"
#include "games/international_chess/loop/loop_international_chess_game_ui.h"
#include "games/international_chess/model/international_chess_piece_base.h"
#include "online/chess_room_manager.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "support/online_cluster.h"

namespace {

using framework::GameState;
using games::international_chess::InternationalChessGrid;
using games::international_chess::loop::Loop_InternationalChessGameManager;
using onlinetest::OnlineCluster;

// White (upper case) has a pawn one row before black's back rank, diagonally before the black
// king.
constexpr const char* kPromotionCapture = R"(
    10  .  .  .  .  K  .  .  .
     4  .  .  .  .  P- .  .  .
     3  .  .  .  k  .  .  .  .)";

class LoopInternationalChessOnline : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        engine::Log::clear();
        onlinetest::ClusterOptions options;
        options.waitForClients = false;
        cluster_ = std::make_unique<OnlineCluster>(0, options);
        for (int i = 0; i < 2; ++i)
            cluster_->addClient(
                [](engine::World& w) { w.service<engine::Input>().setSystemLanguage("zh_CN"); });
        ASSERT_TRUE(cluster_->waitForClients());
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(cluster_->logIn(i, "player" + std::to_string(i)));
            // The menu passes a logged-in user straight to the main menu when it loads.
            cluster_->in(client(i), [&] { client(i).loadScene(1); });
            ASSERT_TRUE(
                cluster_->stepUntil([&] { return driver(i).findWidget("btn_selectGame"); }));
            ASSERT_TRUE(driver(i).setToggle("toggle_singleMode", false));
            ASSERT_TRUE(driver(i).click("btn_selectGame"));
            ASSERT_TRUE(driver(i).click("btn_game_Loop_InternationalChess"));
            ASSERT_TRUE(driver(i).click("btn_timeModes_0"));
        }
        ASSERT_TRUE(cluster_->stepUntil([&] { return inGame(0) && inGame(1); }));
    }

    engine::testing::Driver& driver(int i) { return cluster_->driver(i); }
    engine::World& client(int i) { return cluster_->client(i); }
    Loop_InternationalChessGameManager* game(int i) {
        return client(i).findObjectOfType<Loop_InternationalChessGameManager>();
    }
    bool inGame(int i) {
        return client(i).activeScene().name == "Loop_InternationalChess" && game(i) &&
               game(i)->state == GameState::InGame;
    }
    int mover() { return game(0)->currentPawnID == game(0)->myPawnID ? 0 : 1; }

    // Puts the picture's pieces on every copy of client i's board.
    void setUp(int i, const char* picture) {
        auto position = games::international_chess::loop::parseBoardPicture(picture);
        ASSERT_TRUE(position);
        cluster_->in(client(i), [&] {
            for (games::international_chess::InternationalChessboard* copy :
                 game(i)->Model()->Boards()) {
                for (const auto& cell : copy->Grids()) {
                    auto* g = static_cast<InternationalChessGrid*>(cell.get());
                    g->ClearChess();
                    const auto* p =
                        position->at(position->shape().squareOf(g->coord.x, g->coord.y));
                    if (!p) continue;
                    g->ClearAndCreateChess(position->seatName(p->seat), p->kind, copy->PieceScale())
                        ->RestorePieceData(games::international_chess::GetPieceData(*p));
                }
            }
        });
    }
    std::string board(int i) {
        return cluster_->in(client(i), [&] {
            return games::international_chess::loop::formatBoardPicture(
                game(i)->Model()->board->snapshot());
        });
    }
    // The last recorded step as client i's replay shows it.
    std::string lastReplayStep(int i) {
        cluster_->in(client(i), [&] {
            game(i)->ReplayStart();
            game(i)->ReplayProgressBarUpdated(1);
        });
        return board(i);
    }

    std::unique_ptr<OnlineCluster> cluster_;
};

TEST_F(LoopInternationalChessOnline, APawnTakingTheKingOnItsPromotionRowLeavesOneFinalBoard) {
    int m = mover();
    ASSERT_EQ(game(m)->allPawns[static_cast<std::size_t>(game(m)->myPawnID)].pawnName, "白方");
    for (int i : {0, 1}) ASSERT_NO_FATAL_FAILURE(setUp(i, kPromotionCapture));
    cluster_->in(client(m), [&] {
        auto* model = game(m)->Model();
        game(m)->ClickPoint(model->board->cell({4, 4}));
        game(m)->ClickPoint(model->board->cell({3, 3}));
    });
    ASSERT_TRUE(cluster_->stepUntil(
        [&] { return game(0)->state == GameState::Over && game(1)->state == GameState::Over; }));
    cluster_->advance(1);
    auto* panel =
        client(m)
            .findObjectOfType<games::international_chess::loop::Loop_InternationalChessGameUI>();
    EXPECT_FALSE(panel->choosing()) << "the game is over: nothing is left to choose";
    if (panel->choosing()) {
        // Offered a choice all the same, the winner takes a knight.
        ASSERT_TRUE(driver(m).click("btn_bing2"));
        cluster_->advance(1);
    }
    EXPECT_EQ(driver(m).text("txt_result"), "您胜利了！");
    EXPECT_EQ(driver(1 - m).text("txt_result"), "您失败了");
    std::string final = board(m);
    EXPECT_NE(final.find("P-"), std::string::npos) << final;
    EXPECT_EQ(board(1 - m), final) << "both players see the same final board";
    EXPECT_EQ(lastReplayStep(m), final);
    EXPECT_EQ(lastReplayStep(1 - m), final) << "and both replays end with it";
}

}  // namespace
