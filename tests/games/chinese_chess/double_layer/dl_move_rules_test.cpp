// The double-layer move lists of every kind, each case a drawn position (both layers of every
// point) and the list, in order, that the top piece on one point gives; "x" marks a capture.
#include "games/chinese_chess/double_layer/dl_move_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "games/chinese_chess/double_layer/dl_board_picture.h"
#include "games/chinese_chess/double_layer/perft.h"
#include "games/chinese_chess/model/chinese_chess_init_config.h"

namespace games::chinese_chess::double_layer {
namespace {

// Rows may be left out and stand in any order; those not drawn are empty. A bad picture is
// reported without stopping the test, and an empty board is returned so that the missing value is
// never dereferenced.
DLBoardState board(const char* picture) {
    std::string error;
    auto state = parseBoardPicture(picture, &error);
    EXPECT_TRUE(state) << error;
    return state ? *state : DLBoardState{};
}

// Keeps the order of the list, so comparing the text also checks the order in which targets are
// generated. A step to (0,1) and a capture on (6,0) give "0,1 6,0x".
std::string text(const std::vector<DLTarget>& list) {
    std::string out;
    for (const DLTarget& t : list) {
        if (!out.empty()) out += ' ';
        out += std::to_string(t.to.x) + "," + std::to_string(t.to.y) + (t.capture ? "x" : "");
    }
    return out;
}

// In a picture red pieces are capitals and black ones small letters, and a two-letter cell names
// the lower piece first: Nr is a black chariot on a red horse. The piece under test is the top one
// on the from point.
struct MoveCase {
    const char* name;
    const char* picture;
    GridCoord from;
    const char* expected;
};

// Chariots and cannons list their targets up, down, left, right, nearest first. In the third case
// the cannon on (4,2) goes up to (4,7), where it may stack on the single n, and down to the single
// P on (4,0). To the left it stops at (2,2) before the two-piece kk. To the right it stops at
// (6,2), then jumps the PP on (7,2) and takes the c on (8,2), giving "8,2x". A change in
// generation order breaks these strings even when the set of moves is the same.
const MoveCase kMoveCases[] = {
    {"chariot stacks on its own single piece, is blocked by its own stack, takes an enemy stack",
     R"(9  .  .  .  .  .  .  .  .  .
        5  nn .  .  .  .  .  .  .  .
        2  R  .  .  .  .  .  .  .  .
        1  .  .  .  .  .  .  .  .  .
        0  RR R  .  .  .  .  .  .  .)",
     {0, 0},
     "0,1 0,2 1,0"},
    {"chariot on a stack moves as the top piece and takes the top of a mixed stack",
     R"(6  .  .  .  .  Nr .  .  .  .
        3  .  .  .  .  .  .  .  .  .
        2  .  .  .  .  .  .  .  .  .
        1  .  .  .  .  rR .  .  PP .)",
     {4, 1},
     "4,2 4,3 4,4 4,5 4,6x 4,0 3,1 2,1 1,1 0,1 5,1 6,1"},
    {"cannon stacks on a single screen of either seat, never on a two-piece one, and jumps both",
     R"(7  .  .  .  .  n  .  .  .  .
        5  .  .  .  .  .  .  .  .  .
        4  .  .  .  .  .  .  .  .  .
        2  .  kk .  .  C  .  .  PP c
        0  .  .  .  .  P  .  .  .  .)",
     {4, 2},
     "4,3 4,4 4,5 4,6 4,7 4,1 4,0 3,2 2,2 5,2 6,2 8,2x"},
    {"cannon behind a screen takes the first piece of another seat, whatever its height",
     R"(9  .  .  .  .  kk .  .  .  .
        6  .  .  .  .  .  .  .  .  .
        5  .  .  .  .  P  .  .  .  .
        3  .  .  .  .  CC .  .  .  .
        0  .  .  .  .  R  .  .  .  .)",
     {4, 3},
     "4,4 4,5 4,9x 4,2 4,1 4,0 3,3 2,3 1,3 0,3 5,3 6,3 7,3 8,3"},
    {"cannon cannot take its own piece behind the screen",
     R"(8  .  C  .  .  .  .  .  .  .
        5  .  p  .  .  .  .  .  .  .
        2  .  C  .  .  .  .  .  .  .)",
     {1, 2},
     "1,3 1,4 1,5 1,1 1,0 0,2 2,2 3,2 4,2 5,2 6,2 7,2 8,2"},
    {"horse: a leg blocked by a stack, an own stack no target, an own single piece a target",
     R"(4  .  .  .  .  .  .  .  .  .
        3  .  .  .  .  NN .  r  .  .
        2  .  .  .  .  .  .  .  .  .
        1  .  .  .  .  .  N  .  .  .
        0  .  .  .  .  .  .  .  .  .
        8  .  .  .  .  .  .  .  .  .)",
     {5, 1},
     "6,3x 7,2 3,2 3,0 7,0"},
    {"horse leg is blocked by any stack, covered pieces included",
     R"(2  .  .  .  .  .  .  .  .  .
        1  .  pR .  .  .  .  .  .  .
        0  .  N  .  .  .  .  .  .  .)",
     {1, 0},
     "3,1"},
    {"elephant: an eye blocked by an enemy piece, an enemy stack a capture",
     R"(4  .  .  BB .  .  .  .  .  .
        3  .  .  .  p  .  .  .  .  .
        2  .  .  .  .  B  .  .  .  .
        0  .  .  .  .  .  .  nn .  .)",
     {4, 2},
     "2,0 6,4 6,0x"},
    {"elephant on the river bank: no crossing, an own stack no target",
     R"(4  .  .  B  .  .  .  .  .  .
        2  BB .  .  .  nn .  .  .  .)",
     {2, 4},
     "4,2x"},
    {"advisor inside the lower palace, a full own point left out",
     R"(2  .  .  .  .  .  AA .  .  .
        1  .  .  .  .  A  .  .  .  .
        0  .  .  .  r  .  .  .  .  .)",
     {4, 1},
     "3,2 3,0x 5,0"},
    {"general on its opening stack steps within the palace, the own stack beside it no target",
     R"(0  .  .  .  AA KK A  .  .  .)",
     {4, 0},
     "5,0 4,1"},
    {"upper general chooses the upper palace",
     R"(9  .  .  .  .  kk .  .  .  .
        8  .  .  .  .  A  .  .  .  .)",
     {4, 9},
     "3,9 5,9 4,8x"},
    {"red soldier before the river steps only up",
     R"(4  .  .  .  .  P  .  .  .  .)",
     {4, 4},
     "4,5"},
    {"red soldier across the river steps up and sideways, taking a black stack",
     R"(5  .  .  .  pp P  .  .  .  .)",
     {4, 5},
     "4,6 3,5x 5,5"},
    {"red soldier on the last row steps only sideways",
     R"(9  .  .  .  .  P  .  .  .  .)",
     {4, 9},
     "3,9 5,9"},
    {"black soldier mirrors the red one",
     R"(6  .  .  .  .  p  .  .  .  .
        4  .  .  .  .  .  .  .  .  .
        3  .  .  .  .  .  .  .  p  P)",
     {7, 3},
     "7,2 6,3 8,3x"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MoveCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

// Has no state of its own; it exists so that TEST_P can reach the current row through GetParam.
class DLMoveLists : public ::testing::TestWithParam<MoveCase> {};

TEST_P(DLMoveLists, ListTheTargetsInRuleOrder) {
    const MoveCase& c = GetParam();
    // The expected text is the complete list, so an extra target fails the case just as a missing
    // one does.
    EXPECT_EQ(text(moveTargets(board(c.picture), c.from)), c.expected) << c.name;
}

// Turns each row into a test of its own, named by index, such as
// EveryKind/DLMoveLists.ListTheTargetsInRuleOrder/0. Inserting a row in the middle therefore
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(EveryKind, DLMoveLists, ::testing::ValuesIn(kMoveCases));

// One move from classification to the board that results. For None the after picture is not
// compared, since nothing is played.
struct PlayCase {
    const char* name;
    const char* before;
    GridCoord from, to;
    DLMoveKind kind;
    const char* after;  // the rows of the picture that changed, as drawn
};

// A capture removes just the top piece: R onto Nr gives NR, with the red horse still beneath. A
// stack removes nothing: C onto p gives pC, even though the lower piece is an enemy. The kind thus
// decides what happens on an occupied point, not the owner of the piece there.
const PlayCase kPlayCases[] = {
    {"a capture on a two-piece point leaves the mover on the former bottom piece",
     "5  .  .  .  .  Nr .  .  .  .\n0  .  .  .  .  R  .  .  .  .",
     {4, 0},
     {4, 5},
     DLMoveKind::Capture,
     "5  .  .  .  .  NR .  .  .  .\n0  .  .  .  .  .  .  .  .  ."},
    {"a move onto an own single piece stacks it",
     "1  .  .  .  .  .  .  .  .  .\n0  R  N  .  .  .  .  .  .  .",
     {0, 0},
     {0, 1},
     DLMoveKind::Stack,
     "1  R  .  .  .  .  .  .  .  .\n0  .  N  .  .  .  .  .  .  ."},
    {"a cannon stacks on a single enemy screen without taking it",
     "3  .  p  .  .  .  .  .  .  .\n2  .  C  .  .  .  .  .  .  .",
     {1, 2},
     {1, 3},
     DLMoveKind::Stack,
     "3  .  pC .  .  .  .  .  .  .\n2  .  .  .  .  .  .  .  .  ."},
    {"a point outside the list is no move",
     "2  .  C  .  .  .  .  .  .  .",
     {1, 2},
     {2, 3},
     DLMoveKind::None,
     "2  .  C  .  .  .  .  .  .  ."},
};

class DLPlays : public ::testing::TestWithParam<PlayCase> {};

TEST_P(DLPlays, ClassifyAndPlayTheChosenTarget) {
    const PlayCase& c = GetParam();
    DLBoardState state = board(c.before);
    // Kept apart because play changes the state in place, and undo is judged against this copy.
    DLBoardState original = state;
    DLMoveKind kind = classifyMove(state, c.from, c.to);
    ASSERT_EQ(kind, c.kind) << c.name;
    // A refused move has nothing to play or undo, so the classification is the whole check.
    if (kind == DLMoveKind::None) return;
    // The flag tells play whether to take the top piece off the target. What it returns has to be
    // handed to undo with the same two points, or the taken piece could not be put back.
    auto captured = state.play(c.from, c.to, kind == DLMoveKind::Capture);
    // The expected rows are parsed and formatted again, so rows left out of the table appear as
    // empty ones on both sides.
    EXPECT_EQ(formatBoardPicture(state), formatBoardPicture(board(c.after))) << c.name;
    state.undo(c.from, c.to, captured);
    EXPECT_EQ(state, original) << c.name << ": undo restores the position";
}

INSTANTIATE_TEST_SUITE_P(StackingAndCaptures, DLPlays, ::testing::ValuesIn(kPlayCases));

TEST(DLOpening, EveryStandardPieceStartsAsATwoPieceStack) {
    // The layout comes from the ordinary opening configuration, and fromLayout doubles each of its
    // pieces into a stack of the same kind and seat.
    DLBoardState opening = DLBoardState::fromLayout(
        ChineseChessInitConfig().GetInitConfigs(std::string(kLowerSeat), std::string(kUpperSeat)));
    EXPECT_EQ(formatBoardPicture(opening),
              "9  rr nn bb aa kk aa bb nn rr\n"
              "8  .  .  .  .  .  .  .  .  .\n"
              "7  .  cc .  .  .  .  .  cc .\n"
              "6  pp .  pp .  pp .  pp .  pp\n"
              "5  .  .  .  .  .  .  .  .  .\n"
              "4  .  .  .  .  .  .  .  .  .\n"
              "3  PP .  PP .  PP .  PP .  PP\n"
              "2  .  CC .  .  .  .  .  CC .\n"
              "1  .  .  .  .  .  .  .  .  .\n"
              "0  RR NN BB AA KK AA BB NN RR\n");
    EXPECT_EQ(opening.count(0, ChinesePieceType::将), 2);
    // Pieces are counted, not points: five soldier points of two pieces make 10.
    EXPECT_EQ(opening.count(1, ChinesePieceType::卒), 10);
    // Red's 44 first moves: full own stacks block as single pieces would, and each cannon also
    // takes the top horse behind the black cannon stack.
    EXPECT_EQ(perft(opening, 0, 1), 44u);
    // The deeper counts run on a copy, so that comparing it with the opening at the end shows
    // whether each move tried was taken back.
    DLBoardState copy = opening;
    // Two plies, red then black. If each of red's 44 moves left black 44 replies, the count would
    // be 1936; the real figure differs because some first moves change what black can do.
    EXPECT_EQ(perft(copy, 0, 2), 1938u);
    EXPECT_EQ(perft(copy, 0, 3), 93694u);
    EXPECT_EQ(copy, opening) << "counting leaves the position as it was";
}

struct FacingCase {
    const char* name;
    const char* picture;
    bool facing;
};

// What matters is the top piece of each point. KK still faces, as its upper piece is a general,
// while KR does not. In the fourth case the kp on (4,7) stands between the k on (4,9) and the K on
// (4,0), and its hidden general does not count as one that faces.
const FacingCase kFacingCases[] = {
    {"open file", "9  .  .  .  .  k  .  .  .  .\n0  .  .  .  .  KK .  .  .  .", true},
    {"a piece between",
     "9  .  .  .  .  k  .  .  .  .\n5  .  .  .  .  p  .  .  .  .\n0  .  .  .  .  K  .  .  .  .",
     false},
    {"a general covered by a stacked piece neither faces nor lets the line through",
     "9  .  .  .  .  k  .  .  .  .\n0  .  .  .  .  KR .  .  .  .", false},
    {"a covered general blocks the file",
     "9  .  .  .  .  k  .  .  .  .\n7  .  .  .  .  kp .  .  .  .\n0  .  .  .  .  K  .  .  .  .",
     false},
    {"different files", "9  .  .  .  k  .  .  .  .  .\n0  .  .  .  .  K  .  .  .  .", false},
};

TEST(DLGeneralsFacing, OnlyTopGeneralsOnAnOpenFileFace) {
    for (const FacingCase& c : kFacingCases)
        EXPECT_EQ(generalsFacing(board(c.picture)), c.facing) << c.name;
}

TEST(DLBoardPicture, MalformedPicturesAreRefusedWithAReason) {
    // In order: a row label beyond 9, a row of two cells where nine are needed, a cell of three
    // pieces where a point holds two, and a letter that names no piece.
    for (const char* bad : {"10  .  .  .  .  .  .  .  .  .", "3  .  .",
                            "3  RRR .  .  .  .  .  .  .  .", "3  x  .  .  .  .  .  .  .  ."}) {
        std::string error;
        EXPECT_FALSE(parseBoardPicture(bad, &error)) << bad;
        // A refusal without a reason would leave the board helper above with nothing to print.
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace games::chinese_chess::double_layer
