// Score and play-time reports, sent as a forger sends them: the server takes a result only for a
// seat of the caller's room, of that room's mode, while the game is on or just over, once per
// seat and game; and play time no faster than the room's clock runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "service_fixture.h"

namespace onlinetest {
namespace {

using online::ChessGameType;
using online::TimeLimitType;

class GameReportsTest : public ServiceTest {
protected:
    GameReportsTest() : ServiceTest({}, {"cpu1", "cpu2"}) {}

    void SetUp() override {
        ServiceTest::SetUp();
        ASSERT_TRUE(registerAccount(0, "ivy", "pw", "Ivy").success);
        ASSERT_TRUE(registerAccount(1, "jack", "pw", "Jack").success);
        ASSERT_TRUE(login(0, "ivy", "pw").success);
        ASSERT_TRUE(login(1, "jack", "pw").success);
    }

    // `count` reports of a won game (+2) for userName in type from client, a hundred a frame
    // (within the calls a connection may have waiting).
    void reportWins(int client, const std::string& userName, ChessGameType type, int count = 1) {
        inBursts(client, count, [&] {
            cluster().accounts(client).ScoreChangeServerRpc(userName, static_cast<int>(type), 2, 1,
                                                            0, 0);
        });
    }
    void reportMinutes(int client, ChessGameType type, int minutes, int count = 1) {
        inBursts(client, count, [&] {
            cluster().accounts(client).SingleModeTimerServerRpc(id(client), static_cast<int>(type),
                                                                minutes);
        });
    }
    template <typename Send>
    void inBursts(int client, int count, Send send) {
        for (int sent = 0; sent < count; sent += 100) {
            cluster().in(cluster().client(client), [&] {
                for (int i = sent; i < std::min(count, sent + 100); ++i) send();
            });
            settle(client);
        }
        ASSERT_TRUE(cluster().connected(client));
    }
    int minutes(ChessGameType type, const std::string& userName) {
        return db().findScore(type, userName)->singlePlayerModeMinutes;
    }
    void leave(int client) {
        cluster().in(cluster().client(client), [&] {
            cluster().rooms(client).LocalUserLeaveRoom(online::UserLeaveRoomReason::FinishGame);
        });
        ASSERT_TRUE(cluster().stepUntil([&] { return serverRoomOf(client) == nullptr; }));
    }
};

TEST_F(GameReportsTest, AClientInNoRoomChangesNothing) {
    reportWins(0, "ivy", ChessGameType::Go_3D, 1100);
    reportMinutes(0, ChessGameType::Go_3D, 5, 1100);
    EXPECT_EQ(score(ChessGameType::Go_3D, "ivy"), 0);
    EXPECT_EQ(db().findScore(ChessGameType::Go_3D, "ivy")->level, 0);
    EXPECT_EQ(minutes(ChessGameType::Go_3D, "ivy"), 0);
    EXPECT_TRUE(engine::Log::contains("score change for ivy from client " + std::to_string(id(0)) +
                                      ": not a seat it reports for"));
}

TEST_F(GameReportsTest, OneResultPerSeatAndGameOfTheRoomsModeForItsOwnPlayers) {
    playAlone(0, ChessGameType::Loop_Go);
    reportWins(0, "ivy", ChessGameType::Go_3D);     // not the room's mode
    reportWins(0, "jack", ChessGameType::Loop_Go);  // not a seat of the room
    reportWins(1, "jack", ChessGameType::Loop_Go);  // jack sits in no room
    EXPECT_EQ(score(ChessGameType::Go_3D, "ivy"), 0);
    EXPECT_EQ(score(ChessGameType::Loop_Go, "jack"), 0);

    reportWins(0, "ivy", ChessGameType::Loop_Go);
    reportWins(0, "ivy", ChessGameType::Loop_Go);
    EXPECT_EQ(score(ChessGameType::Loop_Go, "ivy"), 2) << "the second report of one seat counted";

    leave(0);
    reportWins(0, "ivy", ChessGameType::Loop_Go);
    EXPECT_EQ(score(ChessGameType::Loop_Go, "ivy"), 2) << "a report after the room closed";

    runFor(1.5);  // the room manager sends one join request a second
    playAlone(0, ChessGameType::Loop_Go);
    reportWins(0, "ivy", ChessGameType::Loop_Go);
    EXPECT_EQ(score(ChessGameType::Loop_Go, "ivy"), 4) << "the next game reports again";
}

// A ten-minute room that waits alone gets a computer player, which its human reports for.
TEST_F(GameReportsTest, TheHumanOfAComputerRoomReportsForItsComputerSeatOnce) {
    joinRoom(0, {ChessGameType::Go_12, false, false, 0, TimeLimitType::t_10min_60s}, 2);
    ASSERT_TRUE(cluster().stepUntil([&] { return serverRoomOf(0)->isAI; }));
    std::string computer = serverRoomOf(0)->GetName(1);
    std::string other = computer == "cpu1" ? "cpu2" : "cpu1";
    playAlone(1, ChessGameType::Go_12);

    reportWins(1, computer, ChessGameType::Go_12);  // a computer of another room
    reportWins(0, other, ChessGameType::Go_12);     // a computer of no room
    reportWins(0, computer, ChessGameType::Go_12);
    reportWins(0, computer, ChessGameType::Go_12);
    EXPECT_EQ(score(ChessGameType::Go_12, computer), 2);
    EXPECT_EQ(score(ChessGameType::Go_12, other), 0);
}

TEST_F(GameReportsTest, PlayTimeIsTakenNoFasterThanTheRoomsClock) {
    reportMinutes(0, ChessGameType::Loop_Go, 5);
    EXPECT_EQ(minutes(ChessGameType::Loop_Go, "ivy"), 0) << "in no room";

    playAlone(0, ChessGameType::Loop_Go);
    reportMinutes(0, ChessGameType::Loop_Go, 5);
    EXPECT_EQ(minutes(ChessGameType::Loop_Go, "ivy"), 0) << "five minutes in a new room";

    runFor(300);
    reportMinutes(0, ChessGameType::Loop_Go, 5, 1100);
    EXPECT_EQ(minutes(ChessGameType::Loop_Go, "ivy"), 5);
    reportMinutes(0, ChessGameType::Go_3D, 5);
    EXPECT_EQ(minutes(ChessGameType::Go_3D, "ivy"), 0) << "not the room's mode";
}

// The matching panel reports a minute a minute while its room waits for players.
TEST_F(GameReportsTest, AWaitingRoomEarnsItsMinutes) {
    joinRoom(0, {ChessGameType::Go_12, false, false, 0, TimeLimitType::NoLimit}, 2);
    for (int minute = 1; minute <= 3; ++minute) {
        runFor(60);
        reportMinutes(0, ChessGameType::Go_12, 1);
    }
    EXPECT_EQ(minutes(ChessGameType::Go_12, "ivy"), 3);
}

}  // namespace
}  // namespace onlinetest
