// Loop Chinese chess played online as people play it: clients log in and pick the mode and a
// time limit from the menu's buttons, a real server over loopback TLS matches them, and every
// move is a tap on the board through the camera of the client whose turn it is. One game is
// between two clients to a captured general; the other is a lone client against the computer
// seat the server fills in, whose search runs on that client.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/game_state.h"
#include "games/chinese_chess/loop/loop_chinese_chess_game_manager.h"
#include "games/chinese_chess/model/chinese_piece_base.h"
#include "online/account_database.h"
#include "online/chess_game_type.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "online/password_hasher.h"
#include "online/room_info.h"
#include "online/user.h"
#include "online/user_game_score.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/testing/game_probe.h"
#include "support/online_cluster.h"

namespace {

using framework::GameState;
using games::chinese_chess::loop::LoopChineseChessGameManager;
using onlinetest::OnlineCluster;

constexpr int kThreeMinutes = 1;  // the menu's time-limit buttons in the order of the limits
constexpr int kTenMinutes = 2;
constexpr int kFramesPerSecond = 60;

struct Move {
    std::vector<int> from;
    std::vector<int> to;
};

// A mode and a short line from its opening in which red (moving first) takes the black general
// with a cannon: the cannon reaches file 4, takes the soldier behind its own, and black puts
// its advisor between, which makes the screen for the last jump.
struct ModeCase {
    const char* mode;
    online::ChessGameType type;
    std::vector<Move> line;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.mode;
}

const ModeCase kModes[] = {
    {"Loop_ChineseChess",
     online::ChessGameType::Loop_ChineseChess,
     {{{1, 12}, {4, 12}}, {{0, 2}, {0, 1}}, {{4, 12}, {4, 8}}, {{3, 5}, {4, 6}}, {{4, 8}, {4, 5}}}},
    // The cannons stand on the back rank here, so the first move brings one forward.
    {"Loop_ChineseChess_MaChe_Ex",
     online::ChessGameType::Loop_ChineseChess_MaChe_Ex,
     {{{1, 14}, {1, 12}},
      {{2, 2}, {2, 1}},
      {{1, 12}, {4, 12}},
      {{0, 2}, {0, 1}},
      {{4, 12}, {4, 8}},
      {{3, 5}, {4, 6}},
      {{4, 8}, {4, 5}}}},
};

class LoopChineseChessOnline : public ::testing::TestWithParam<ModeCase> {
protected:
    void start(int clients, const onlinetest::ClusterOptions& options = {}) {
        engine::Log::setQuiet(true);
        engine::Log::clear();
        onlinetest::ClusterOptions o = options;
        o.waitForClients = false;
        cluster_ = std::make_unique<OnlineCluster>(0, o);
        for (int i = 0; i < clients; ++i)
            cluster_->addClient(
                [](engine::World& w) { w.service<engine::Input>().setSystemLanguage("en_US"); });
        ASSERT_TRUE(cluster_->waitForClients());
        for (int i = 0; i < clients; ++i) ASSERT_NO_FATAL_FAILURE(logInFromTheMenu(i));
    }

    static std::string userName(int i) { return "player" + std::to_string(i); }

    // An account made on the server, then the login typed into the menu's login panel.
    void logInFromTheMenu(int i) {
        online::AccountDatabase* db = cluster_->serverAccounts().Database();
        ASSERT_TRUE(db);
        std::string hashed = online::PasswordHasher::hashNow(
            "pw-" + userName(i), online::PasswordHasher::Cost::minimum());
        ASSERT_TRUE(db->request("test account", [&] {
            db->addAccount(online::User(userName(i), hashed, "Nick" + std::to_string(i)), {});
        }));
        ASSERT_TRUE(driver(i).type("input_userName", userName(i)));
        ASSERT_TRUE(driver(i).type("input_password", "pw-" + userName(i)));
        ASSERT_TRUE(driver(i).click("btn_login"));
        ASSERT_TRUE(cluster_->stepUntil([&] { return driver(i).findWidget("btn_selectGame"); }))
            << "client " << i << " did not reach the main menu";
    }

    // The online game of the case's mode with that time limit, from the menu's buttons.
    void chooseGame(int i, int timeLimit) {
        ASSERT_TRUE(driver(i).setToggle("toggle_singleMode", false));
        ASSERT_TRUE(driver(i).click("btn_selectGame"));
        ASSERT_TRUE(driver(i).click(std::string("btn_game_") + GetParam().mode));
        ASSERT_TRUE(driver(i).click("btn_timeModes_" + std::to_string(timeLimit)));
    }

    engine::testing::Driver& driver(int i) { return cluster_->driver(i); }
    engine::World& client(int i) { return cluster_->client(i); }
    LoopChineseChessGameManager* game(int i) {
        return client(i).findObjectOfType<LoopChineseChessGameManager>();
    }
    bool inGame(int i) {
        return client(i).activeScene().name == GetParam().mode && game(i) &&
               game(i)->state == GameState::InGame;
    }
    bool myTurn(int i) { return inGame(i) && game(i)->currentPawnID == game(i)->myPawnID; }
    nlohmann::ordered_json board(int i) {
        auto& probe = client(i).service<engine::testing::GameProbe>();
        return probe.board ? probe.board() : nlohmann::ordered_json();
    }
    int steps(int i) { return game(i)->progressRecorder.totalSteps(); }
    std::optional<std::string> result(int i) { return driver(i).text("txt_result"); }

    // A tap on the point to move from, then on the point to move to.
    void play(int i, const Move& m) {
        ASSERT_TRUE(driver(i).tap(m.from));
        ASSERT_TRUE(driver(i).tap(m.to));
    }

    // A step of one of the human's soldiers off the file of the generals onto an empty point of
    // the logical board: it takes nothing and opens no file between the generals.
    std::optional<Move> quietSoldierMove() {
        return cluster_->in(client(0), [&]() -> std::optional<Move> {
            auto& model = *game(0)->Model();
            for (const auto& cell : model.ChessBoard()->Grids()) {
                auto* from = static_cast<games::chinese_chess::ChineseChessGrid*>(cell.get());
                games::chinese_chess::ChinesePieceBase* piece = from->chinesePiece();
                if (!piece || !piece->owner || piece->owner->index != game(0)->myPawnID ||
                    piece->type != games::chinese_chess::ChinesePieceType::卒 || from->coord.x == 4)
                    continue;
                for (games::chinese_chess::ChineseChessGrid* to : piece->GetMoveable())
                    if (!to->Piece() && model.GetBoardID(to) == 0)
                        return Move{{from->coord.x, from->coord.y}, {to->coord.x, to->coord.y}};
            }
            return std::nullopt;
        });
    }

    online::UserGameScore scoreRow(const std::string& name) {
        online::AccountDatabase* db = cluster_->serverAccounts().Database();
        std::optional<online::UserGameScore> row =
            db ? db->findScore(GetParam().type, name) : std::nullopt;
        return row.value_or(online::UserGameScore{});
    }

    std::unique_ptr<OnlineCluster> cluster_;
};

TEST_P(LoopChineseChessOnline, TwoClientsPlayByTapsToACapturedGeneralAndTheScoresAreKept) {
    ASSERT_NO_FATAL_FAILURE(start(2));
    ASSERT_NO_FATAL_FAILURE(chooseGame(0, kThreeMinutes));
    ASSERT_NO_FATAL_FAILURE(chooseGame(1, kThreeMinutes));
    ASSERT_TRUE(cluster_->stepUntil([&] { return inGame(0) && inGame(1); }));
    const online::RoomInfo* room0 = cluster_->rooms(0).CurrentRoom();
    const online::RoomInfo* room1 = cluster_->rooms(1).CurrentRoom();
    ASSERT_TRUE(room0 && room1);
    EXPECT_EQ(room0->roomID, room1->roomID);
    EXPECT_FALSE(room0->isAI);
    // The seat draw gave the clients different seats, and both agree whose turn it is.
    EXPECT_NE(game(0)->myPawnID, game(1)->myPawnID);
    EXPECT_EQ(game(0)->currentPawnID, game(1)->currentPawnID);
    EXPECT_NE(myTurn(0), myTurn(1));
    ASSERT_EQ(board(0), board(1));

    const std::vector<Move>& line = GetParam().line;
    int winner = myTurn(0) ? 0 : 1;  // red moves first and makes the last, capturing move
    for (std::size_t n = 0; n < line.size(); ++n) {
        int mover = myTurn(0) ? 0 : 1;
        ASSERT_TRUE(myTurn(mover)) << "nobody's turn before move " << n;
        nlohmann::ordered_json before = board(mover);
        ASSERT_NO_FATAL_FAILURE(play(mover, line[n]));
        int expected = static_cast<int>(n) + 2;  // the opening is step 1
        ASSERT_TRUE(cluster_->stepUntil([&] {
            return steps(0) == expected && steps(1) == expected;
        })) << "move "
            << n << " did not reach both clients";
        EXPECT_NE(board(mover), before) << "move " << n << " was not played";
        EXPECT_EQ(board(0), board(1)) << "after move " << n;
    }
    int loser = 1 - winner;
    ASSERT_TRUE(cluster_->stepUntil(
        [&] { return game(0)->state == GameState::Over && game(1)->state == GameState::Over; }));
    EXPECT_EQ(result(winner), "You win!");
    EXPECT_EQ(result(loser), "You lose");

    ASSERT_TRUE(cluster_->stepUntil([&] {
        return scoreRow(userName(winner)).total == 1 && scoreRow(userName(loser)).total == 1;
    })) << "the score change did not reach the database";
    online::UserGameScore won = scoreRow(userName(winner));
    online::UserGameScore lost = scoreRow(userName(loser));
    EXPECT_EQ(won.win, 1);
    EXPECT_EQ(won.lose, 0);
    EXPECT_EQ(won.score, 1);
    EXPECT_EQ(lost.win, 0);
    EXPECT_EQ(lost.lose, 1);
    EXPECT_EQ(lost.score, -1);

    // The loser replays from the result panel to the last step: the capture is in it.
    nlohmann::ordered_json final = board(winner);
    ASSERT_TRUE(driver(loser).click("btn_replay"));
    EXPECT_EQ(game(loser)->state, GameState::Replay);
    EXPECT_NE(board(loser), final);
    for (std::size_t n = 0; n < line.size(); ++n) ASSERT_TRUE(driver(loser).click("btn_forward"));
    EXPECT_EQ(board(loser), final);
}

TEST_P(LoopChineseChessOnline, ALoneClientGetsAComputerSeatThatAnswersWithinItsThinkTime) {
    onlinetest::ClusterOptions options;
    options.computerAccounts = {"Computer1"};
    ASSERT_NO_FATAL_FAILURE(start(1, options));
    double asked = cluster_->clock().nowSeconds();
    ASSERT_NO_FATAL_FAILURE(chooseGame(0, kTenMinutes));
    // The server fills the room in once it has waited five seconds.
    ASSERT_TRUE(cluster_->stepUntil([&] { return inGame(0); }, 7 * kFramesPerSecond));
    EXPECT_GE(cluster_->clock().nowSeconds() - asked, 5.0) << "filled in before five seconds";
    const online::RoomInfo* room = cluster_->rooms(0).CurrentRoom();
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->isAI);
    EXPECT_EQ(room->GetName(1), "Computer1");
    ASSERT_NE(game(0)->ai(), nullptr) << "the search player runs on the human's client";
    EXPECT_EQ(cluster_->server().findObjectOfType<LoopChineseChessGameManager>(), nullptr);

    constexpr int kComputerMoves = 3;
    const int maxThinkFrames = 4 * kFramesPerSecond + 2;  // think time is at most four seconds
    int computerMoves = 0;
    for (int turn = 0; turn < 2 * kComputerMoves + 1 && computerMoves < kComputerMoves; ++turn) {
        ASSERT_TRUE(inGame(0)) << "the game ended after " << computerMoves << " computer moves";
        int before = steps(0);
        if (myTurn(0)) {
            std::optional<Move> m = quietSoldierMove();
            ASSERT_TRUE(m) << "no soldier of the human can step";
            ASSERT_NO_FATAL_FAILURE(play(0, *m));
            ASSERT_EQ(steps(0), before + 1) << "the human's move was not played";
            continue;
        }
        nlohmann::ordered_json position = board(0);
        ASSERT_TRUE(cluster_->stepUntil([&] { return steps(0) > before; }, maxThinkFrames))
            << "the computer seat did not move within its think time";
        EXPECT_NE(board(0), position);
        ++computerMoves;
    }
    EXPECT_EQ(computerMoves, kComputerMoves);
    EXPECT_TRUE(inGame(0));
}

INSTANTIATE_TEST_SUITE_P(Modes, LoopChineseChessOnline, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeCase>& c) {
                             return std::string(c.param.mode);
                         });

}  // namespace
