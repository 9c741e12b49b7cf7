// The four-seat end rule (who wins, loses or draws for one, two and four players) and the
// four-seat score rule of a room of four, each as a table of cases.
#include <gtest/gtest.h>

#include "framework/four_seat_rules.h"

namespace framework {
namespace {

// One call of the end rule. The flags in dead are indexed by seat. The counts otherDead and myDead
// matter in the rows for two players and are 0 elsewhere. An empty expected value means the game
// goes on.
struct EndCase {
    const char* name;
    int players;
    std::vector<bool> dead;
    int otherDead;
    int myDead;
    int myPawnID;
    FourSeatEndDecision expected;
};

TEST(V4PEndRule, WinDrawOrLoseByRoomSize) {
    const bool T = true, F = false;
    // With two players the local one holds seats 0 and 2 or seats 1 and 3; here it is 0 and 2. The
    // result then carries myPawnID, whereas with one or four players it carries the surviving
    // seat: {T, T, F, T} gives seat 2 although myPawnID is 1.
    const EndCase cases[] = {
        {"one player, three eliminated: the last seat wins",
         1,
         {F, T, T, T},
         0,
         0,
         0,
         {FourSeatEnd::Win, 0}},
        {"one player, the last seat standing is seat 2",
         1,
         {T, T, F, T},
         0,
         0,
         1,
         {FourSeatEnd::Win, 2}},
        {"one player, four eliminated: a draw", 1, {T, T, T, T}, 0, 0, 0, {FourSeatEnd::Draw, -1}},
        {"one player, two left: playing on", 1, {T, F, T, F}, 0, 0, 0, {}},
        {"four players, three eliminated", 4, {T, T, T, F}, 0, 0, 0, {FourSeatEnd::Win, 3}},
        {"four players, four eliminated", 4, {T, T, T, T}, 0, 0, 0, {FourSeatEnd::Draw, -1}},
        {"four players, one eliminated", 4, {F, T, F, F}, 0, 0, 0, {}},
        {"two players, both other seats eliminated: the local player wins",
         2,
         {F, T, F, T},
         2,
         0,
         0,
         {FourSeatEnd::Win, 0}},
        {"two players, both local seats eliminated: the local player loses",
         2,
         {T, F, T, F},
         0,
         2,
         2,
         {FourSeatEnd::Lose, 2}},
        {"two players, one seat each: playing on", 2, {T, T, F, F}, 1, 1, 0, {}},
        {"two players, all four at once: the other player's count comes first",
         2,
         {T, T, T, T},
         2,
         2,
         0,
         {FourSeatEnd::Win, 0}},
        {"three players are not provided for: no end", 3, {F, T, T, T}, 0, 0, 0, {}},
    };
    for (const EndCase& c : cases) {
        EXPECT_EQ(decideFourSeatEnd(c.players, c.dead, c.otherDead, c.myDead, c.myPawnID),
                  c.expected)
            << c.name;
    }
}

// The order in deadOrder is that of elimination, first out first. No value in expected means that
// no score is reported.
struct ScoreCase {
    const char* name;
    bool win;
    bool draw;
    bool surrender;
    std::vector<int> deadOrder;
    int myPawnID;
    std::optional<FourSeatScore> expected;
};

TEST(FourSeatScoreRule, RoomOfFour) {
    // The first number is the score change; the other three mark a win, a loss and a draw. In a
    // FourSeatScore the local user's report comes first and the opposing one second.
    const FourSeatScoreReport win{1, 1, 0, 0}, loss{-1, 0, 1, 0}, draw{0, 0, 0, 1};
    // Draw and surrender are settled without the elimination order, which is why an empty list
    // still scores. Otherwise the first two seats out lose: with {3, 1, 2}, seats 3 and 1 lose,
    // while seat 2 and the survivor, seat 0, win.
    const ScoreCase cases[] = {
        {"draw", true, true, false, {0, 1, 2, 3}, 0, FourSeatScore{draw, draw}},
        {"surrender, local user won", true, false, true, {}, 0, FourSeatScore{win, loss}},
        {"surrender, local user lost", false, false, true, {0}, 0, FourSeatScore{loss, win}},
        {"fewer than two eliminated: nothing", true, false, false, {2}, 0, std::nullopt},
        {"local seat eliminated first", true, false, false, {0, 1, 2}, 0, FourSeatScore{loss, win}},
        {"local seat eliminated second; the win flag is not used",
         true,
         false,
         false,
         {3, 1, 2},
         1,
         FourSeatScore{loss, win}},
        {"local seat eliminated third",
         false,
         false,
         false,
         {3, 1, 2},
         2,
         FourSeatScore{win, loss}},
        {"local seat survived", false, false, false, {3, 1, 2}, 0, FourSeatScore{win, loss}},
    };
    for (const ScoreCase& c : cases) {
        EXPECT_EQ(fourSeatScore(c.win, c.draw, c.surrender, c.deadOrder, c.myPawnID), c.expected)
            << c.name;
    }
}

}  // namespace
}  // namespace framework
