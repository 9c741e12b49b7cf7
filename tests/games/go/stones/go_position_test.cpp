// The plain copy of a stone board that the computer reads on a worker: on every empty point, for
// both colours, its rule agrees with the scene's Go move rule (captures in the same order, ko,
// suicide, strings left without a liberty), and the random players skip refused points.
#include "games/go/stones/go_position.h"

#include <gtest/gtest.h>

#include "../stone_board_fixture.h"
#include "games/go/stones/random_go_player.h"

namespace games::go {
namespace {

using framework::ChessGridBase;
using framework::ChessGridChange;
using framework::GridBWState;
using testing::StoneBoard;

// The four coordinates default to -1, so a picture without a ko leaves them out.
struct PositionCase {
    const char* name;
    const char* picture;
    // The ko memory: the last stone placed and the single stone it took, when set.
    int koX = -1, koY = -1, takenX = -1, takenY = -1;
};

// Each picture needs at least one point that some colour is refused, because the test checks for
// it at the end. In the ko picture white at (2,1) has just taken (3,1), so black's retake there is
// refused. In the last picture the white stone at (1,1) starts with no liberty, a position that
// captures would normally clear away.
const PositionCase kPositions[] = {
    {"one-point eyes of both colours",
     ".X.X.O.O\n"
     "X.X.O.O.\n"
     ".X.X.O.O\n"
     "X.X.O.O.\n"
     ".X.X.O.O\n"
     "X.X.O.O.\n"
     ".X.X.O.O\n"
     "X.X.O.O.\n"},
    {"strings in atari, across the joined edges",
     "OX....XO\n"
     "X.OOO..X\n"
     "..XXO...\n"
     "...XO...\n"
     "....X.X.\n"
     ".....X.X\n"
     "X.....XX\n"
     "OX....XO\n"},
    {"holes beside strings",
     ".X#.O...\n"
     "XO#OXO..\n"
     ".X#.O...\n"
     "..#.....\n"
     "######X.\n"
     ".....X.X\n"
     "..XO..X.\n"
     ".XO.O...\n"},
    {"a ko just taken",
     "..XO....\n"
     ".XO.O...\n"
     "..XO....\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n",
     2, 1, 3, 1},
    {"a string already without a liberty",
     "XXX.....\n"
     "XOX.O...\n"
     "XXX.X...\n"
     "...OXO..\n"
     "....O.X.\n"
     ".....X.X\n"
     "......X.\n"
     "........\n"},
};

class GoPositionRule : public ::testing::TestWithParam<PositionCase> {};

// For each colour and empty point the move is made on the scene board, compared with the copy's
// answer, undone, made again through MakeGoPlay, and undone once more. Each trial must restore the
// board, because the copy is taken just once.
TEST_P(GoPositionRule, AgreesWithTheSceneRuleOnEveryEmptyPoint) {
    const PositionCase& c = GetParam();
    StoneBoard board(c.picture);
    KoMemory ko;
    if (c.koX >= 0) {
        ChessGridBase* placed = board.at(c.koX, c.koY);
        ChessGridBase* taken = board.at(c.takenX, c.takenY);
        ko = MakeKoMemory(placed, {taken});
    }
    // Index i of the copy is used below as index i of the board's cell list, so both must list the
    // points in the same order and agree in size.
    GoPosition position = GoPosition::Copy(board.view(), ko);
    std::vector<ChessGridBase*> points = board.cells();
    ASSERT_EQ(position.size(), static_cast<int>(points.size()));
    int refused = 0;
    for (GridBWState colour : {GridBWState::Black, GridBWState::White}) {
        for (int i = 0; i < position.size(); ++i) {
            ChessGridBase* point = points[static_cast<std::size_t>(i)];
            if (point->State() != GridBWState::Null) continue;
            // A legal move stays on the scene board after this call, so its changes have to be
            // undone before the next point is tried.
            std::vector<ChessGridChange> changes = TryGoMove(board.view(), *point, colour, ko);
            std::optional<GoPlay> play = position.Play(i, colour);
            SCOPED_TRACE(::testing::Message() << "point " << point->coord.x << "," << point->coord.y
                                              << " colour " << static_cast<int>(colour));
            // Both rules must accept or both refuse. Stopping here also keeps the code below from
            // reading a play that does not exist.
            ASSERT_EQ(play.has_value(), !changes.empty());
            if (changes.empty()) {
                ++refused;
                continue;
            }
            // Targets are compared in order as well as by membership, so the same captures listed
            // in another order would fail.
            std::vector<ChessGridBase*> expected, made;
            for (const ChessGridChange& change : changes) expected.push_back(change.target);
            // The board goes back to the position before the move, so that MakeGoPlay starts from
            // the same stones as TryGoMove did.
            for (const ChessGridChange& change : changes) change.UnDo();
            for (const ChessGridChange& change : MakeGoPlay(points, *play, colour))
                made.push_back(change.target);
            EXPECT_EQ(made, expected) << "the placement, then the captures in board order";
            // The first list serves to undo the second move too, since the two were just compared
            // and touch the same points.
            for (auto it = changes.rbegin(); it != changes.rend(); ++it) it->UnDo();
        }
    }
    // Without a refused point the run would have exercised just the accepting side of the rules.
    EXPECT_GT(refused, 0) << "every picture refuses some point";
    EXPECT_EQ(board.picture(), testing::normalised(c.picture)) << "the board is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Pictures, GoPositionRule, ::testing::ValuesIn(kPositions),
                         [](const ::testing::TestParamInfo<PositionCase>& c) {
                             // GoogleTest builds the test's name from this string and does not
                             // accept spaces or punctuation in it, so "one-point eyes of both
                             // colours" becomes "one_point_eyes_of_both_colours". The names must
                             // also stay different from each other after the replacement.
                             std::string name = c.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The first board has four empty points inside one black string. A white stone on any of them has
// no liberty and takes nothing, as black still has the other three. Black may fill one for the
// same reason: its string keeps three liberties.
TEST(RandomGoPlayers, SkipEveryRefusedPointAndFindNoneWhenNothingIsLegal) {
    StoneBoard board(
        "XXXXXX\n"
        "X.XX.X\n"
        "XXXXXX\n"
        "X.XX.X\n"
        "XXXXXX\n"
        "XXXXXX\n");
    GoPosition position = GoPosition::Copy(board.view(), std::nullopt);
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        // Both choosers have to satisfy the same expectations, over several seeds so that they try
        // the points in different orders.
        for (StoneChooser choose : {ChooseDrawnStone, ChooseShuffledStone}) {
            engine::Random random(seed);
            std::optional<GoPlay> white = choose(position, GridBWState::White, random);
            EXPECT_FALSE(white) << "every empty point is a suicide for white";
            // Black gets a fresh generator with the same seed, so its choice does not depend on
            // how many draws white used up.
            engine::Random again(seed);
            std::optional<GoPlay> black = choose(position, GridBWState::Black, again);
            ASSERT_TRUE(black) << "black may fill an eye of its own";
            EXPECT_TRUE(black->captured.empty());
        }
    }
    StoneBoard eyes(
        "OOOOOO\n"
        "O.OO.O\n"
        "OOOOOO\n"
        "O.OO.O\n"
        "OOOOOO\n"
        "OOOOOX\n");
    // Here the roles are turned round: the white string has four eyes, and the black stone at
    // (5,5) has white on all four sides across the joined edges. Filling one eye leaves white
    // three liberties, so black captures nothing.
    GoPosition one = GoPosition::Copy(eyes.view(), std::nullopt);
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        engine::Random random(seed);
        std::optional<GoPlay> black = ChooseDrawnStone(one, GridBWState::Black, random);
        EXPECT_FALSE(black) << "no eye of white is open to black, whose lone stone has no liberty";
    }
}

}  // namespace
}  // namespace games::go
