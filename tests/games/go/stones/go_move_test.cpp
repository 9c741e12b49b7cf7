// The Go move rule on board pictures: captures (across the board's joined edges too), the
// change list's order, simple ko, suicide refused silently, and the liberty counter.
#include <gtest/gtest.h>

#include "../stone_board_fixture.h"
#include "games/go/stones/go12_result_manager.h"

namespace games::go {
namespace {

using framework::ChessGridBase;
using framework::GridBWState;
using testing::normalised;
using testing::StoneBoard;

// A refused case leaves `after` null and sets `captured` to -1. The test then compares the board
// with `before`, so the picture need not be typed twice.
struct MoveCase {
    const char* name;
    const char* before;
    int x, y;
    GridBWState colour;
    const char* after;  // the board after the move; equal to `before` when refused
    int captured;       // -1 when refused
};

// Every picture is square, because the fixture takes the board's side from the number of rows and
// reads that many characters from each row. In the fourth case black at (2,1) has white on all
// four sides, but the white stone at (1,1) has black on its other three, so it is taken and its
// point becomes black's liberty.
const MoveCase kMoves[] = {
    {"single stone captured across the left edge",
     "OX...\n"
     "X....\n"
     ".....\n"
     ".....\n"
     "X....\n",
     4, 0, GridBWState::Black,  // the last liberty of (0,0) is (4,0), left of x = 0
     ".X..X\n"
     "X....\n"
     ".....\n"
     ".....\n"
     "X....\n",
     1},
    {"string of three captured",
     ".XXX.\n"
     "XOOOX\n"
     ".XX..\n"
     ".....\n"
     ".....\n",
     3, 2, GridBWState::Black,
     ".XXX.\n"
     "X...X\n"
     ".XXX.\n"
     ".....\n"
     ".....\n",
     3},
    {"two strings captured by one stone",
     ".X.X.\n"
     "XO.OX\n"
     ".X.X.\n"
     ".....\n"
     ".....\n",
     2, 1, GridBWState::Black,
     ".X.X.\n"
     "X.X.X\n"
     ".X.X.\n"
     ".....\n"
     ".....\n",
     2},
    {"no liberty but a capture is legal",
     ".XO..\n"
     "XO.O.\n"
     ".XO..\n"
     ".....\n"
     ".....\n",
     2, 1, GridBWState::Black,
     ".XO..\n"
     "X.XO.\n"
     ".XO..\n"
     ".....\n"
     ".....\n",
     1},
    {"suicide refused",
     ".X...\n"
     "X.X..\n"
     ".X...\n"
     ".....\n"
     ".....\n",
     1, 1, GridBWState::White, nullptr, -1},
    {"suicide of a string refused",
     "XXXX.\n"
     "OOOOX\n"
     "XXX.X\n"
     "OOOOX\n"
     "XXXX.\n",
     3, 2, GridBWState::White, nullptr, -1},
};

TEST(GoMove, PicturesBeforeAndAfter) {
    // Each case builds a board of its own, so a move made in one picture cannot reach the next.
    for (const MoveCase& c : kMoves) {
        StoneBoard board(c.before);
        auto changes = TryGoMove(board.view(), *board.at(c.x, c.y), c.colour, std::nullopt);
        std::string expected = normalised(c.after ? c.after : c.before);
        EXPECT_EQ(board.picture(), expected) << c.name << "\nExpected:\n"
                                             << expected << "Got:\n"
                                             << board.picture();
        // The change list holds the placed stone plus one entry per captured stone, so taking
        // three stones gives four entries and a result of 3. An empty list means refusal and maps
        // to -1, which keeps it apart from a legal move that takes nothing, whose result would be
        // 0.
        int got = changes.empty() ? -1 : static_cast<int>(changes.size()) - 1;
        EXPECT_EQ(got, c.captured) << c.name;
    }
}

TEST(GoMove, ChangeListHoldsThePlacementFirstThenTheCapturesInBoardOrder) {
    StoneBoard board(
        ".X.X.\n"
        "XO.OX\n"
        ".X.X.\n"
        ".....\n"
        ".....\n");
    auto changes = TryGoMove(board.view(), *board.at(2, 1), GridBWState::Black, std::nullopt);
    // This has to stop the test on failure, since the lines below index up to the third entry.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].target, board.at(2, 1));
    EXPECT_EQ(changes[0].newState, GridBWState::Black);
    EXPECT_EQ(changes[1].target, board.at(1, 1));  // x-major order: (1,1) before (3,1)
    EXPECT_EQ(changes[2].target, board.at(3, 1));
    EXPECT_EQ(changes[1].newState, GridBWState::Null);
}

// A ko: black at (2,1) takes the white stone at (1,1); white retaking at (1,1) would take (2,1).
const char* kKo =
    ".XO..\n"
    "XO.O.\n"
    ".XO..\n"
    ".....\n"
    ".....\n";

TEST(GoMove, SimpleKoRefusesTheImmediateRetakeUntilAnotherMove) {
    StoneBoard board(kKo);
    auto take = TryGoMove(board.view(), *board.at(2, 1), GridBWState::Black, std::nullopt);
    ASSERT_EQ(take.size(), 2u);
    // The memory pairs the stone just placed with what it took. It is built by hand because
    // TryGoMove reads a ko memory but returns just the list of changes.
    KoMemory ko = MakeKoMemory(board.at(2, 1), {board.at(1, 1)});
    std::string afterTake = board.picture();
    // White at (1,1) has no empty neighbour, but it would take the stone at (2,1), so the suicide
    // rule does not refuse it. The ko memory is what makes this list empty.
    EXPECT_TRUE(TryGoMove(board.view(), *board.at(1, 1), GridBWState::White, ko).empty());
    EXPECT_EQ(board.picture(), afterTake) << "the refused retake is undone";
    // Any other stone in between, by either player, lifts the refusal.
    KoMemory other = MakeKoMemory(board.at(4, 4), {});
    // The same retake on the same board now passes with two changes, the placement and one
    // capture. No stone is really put on (4,4); the changed memory alone lifts the refusal.
    EXPECT_EQ(TryGoMove(board.view(), *board.at(1, 1), GridBWState::White, other).size(), 2u);
}

TEST(GoMove, TakingTwoStonesInAKoShapeIsNeverKo) {
    StoneBoard board(
        ".XOO.\n"
        "XO..O\n"
        ".XOO.\n"
        ".....\n"
        ".....\n");
    // White took two stones at (2,1),(3,1) by its last move at (1,1) — not a single capture.
    KoMemory ko = MakeKoMemory(board.at(1, 1), {board.at(2, 1), board.at(3, 1)});
    // Black at (2,1) takes back the single stone at (1,1), which looks like a ko. The memory lists
    // two captured stones, so the retake stands.
    EXPECT_FALSE(TryGoMove(board.view(), *board.at(2, 1), GridBWState::Black, ko).empty());
}

TEST(GoMove, FirstMoveOfAGameIsNeverKo) {
    StoneBoard board(kKo);
    // This is the move that opens the ko in the picture, played with no memory at all.
    EXPECT_FALSE(
        TryGoMove(board.view(), *board.at(2, 1), GridBWState::Black, std::nullopt).empty());
}

struct LibertyCase {
    const char* name;
    const char* picture;
    int x, y;
    int liberties;
};

// In the last case the stones (0,0), (1,0) and (0,1) touch seven different empty points. (1,1)
// borders two of them and is counted once.
const LibertyCase kLiberties[] = {
    {"lone stone in a corner has four, wrapping", "X...\n....\n....\n....\n", 0, 0, 4},
    {"string across the edge shares its liberties", "X..X\n....\n....\n....\n", 0, 0, 6},
    {"neighbouring enemy stones take liberties", "XO..\nO...\n....\n....\n", 0, 0, 2},
    {"holes are no liberties", "X#..\n#...\n....\n....\n", 0, 0, 2},
    {"a full string has none", "XXXX\nXXXX\nXXXX\nXXXX\n", 2, 2, 0},
    {"liberty next to two stones counts once", "XX..\nX...\n....\n....\n", 1, 0, 7},
};

TEST(GoMove, LibertyCounterOnPictures) {
    for (const LibertyCase& c : kLiberties) {
        StoneBoard board(c.picture);
        // Both sets are declared inside the loop so that each count starts from empty ones. GetQi
        // collects the stones of the string in the first.
        Go12_ResultManager::GridSet string, liberties;
        EXPECT_EQ(
            Go12_ResultManager::GetQi(board.neighbors(), board.at(c.x, c.y), string, liberties),
            c.liberties)
            << c.name << "\n"
            << board.picture();
        // Neither an enemy stone nor an empty point may slip into the collected string.
        for (ChessGridBase* s : string)
            EXPECT_EQ(s->State(), board.at(c.x, c.y)->State()) << c.name;
    }
}

}  // namespace
}  // namespace games::go
