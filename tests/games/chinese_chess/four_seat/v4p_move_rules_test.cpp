// The four-seat move lists of every kind over the two joined boards, each case a drawn position
// and the list, in order, of the piece on one point ("board:x,y"); then the meeting generals and
// the check warning.
#include "games/chinese_chess/four_seat/v4p_move_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "games/chinese_chess/four_seat/perft.h"
#include "games/chinese_chess/four_seat/v4p_board_picture.h"
#include "games/chinese_chess/model/chinese_chess_init_config.h"

namespace games::chinese_chess::four_seat {
namespace {

// A picture that fails to parse records a non-fatal failure with the parser's reason and yields an
// empty position, so the empty optional is not dereferenced and the remaining cases of the table
// still run.
V4PBoardState board(const char* picture) {
    std::string error;
    auto state = parseBoardPicture(picture, &error);
    EXPECT_TRUE(state) << error;
    return state ? *state : V4PBoardState{};
}

// Joins the points with single spaces in list order, so comparing the text checks the order as
// well as the contents. An empty list gives "", which the cases use for "no target".
std::string text(const std::vector<V4PPoint>& list) {
    std::string out;
    for (V4PPoint p : list) out += (out.empty() ? "" : " ") + pointText(p);
    return out;
}

// Rows 4 and 5 are the river rows. A step over the river first gives the facing row on the same
// board, then the two river rows of the other board: the one with the target's row number, then
// the one with the starting row number. From 0:4,4 upwards that is 0:4,5, then 1:4,5, then 1:4,4.
TEST(V4PMoveRules, AStepAcrossTheRiverReachesTheThreeOtherHalves) {
    EXPECT_EQ(text(GetOffsetGrids({0, {4, 4}}, {0, 1})), "0:4,5 1:4,5 1:4,4");
    EXPECT_EQ(text(GetOffsetGrids({1, {4, 5}}, {0, -1})), "1:4,4 0:4,4 0:4,5");
    EXPECT_EQ(text(GetOffsetGrids({0, {4, 4}}, {1, 0})), "0:5,4")
        << "sideways steps stay on their board";
    EXPECT_EQ(text(GetOffsetGrids({0, {4, 3}}, {0, 1})), "0:4,4") << "a step within a half stays";
    // Crossing the river does not rescue a bad column: x becomes -1, which exists on neither
    // board, so none of the three branches gives a point.
    EXPECT_EQ(text(GetOffsetGrids({0, {0, 4}}, {-1, 1})), "") << "off every board";
    EXPECT_EQ(text(GetOffsetGrids({0, {4, 9}}, {0, 1})), "");
}

// In a picture each row starts with its y, the nine points left of the bar are board 0 and those
// on the right board 1. A letter is the kind of piece and the digit after it its seat; rows left
// out are empty.
struct MoveCase {
    const char* name;
    const char* picture;
    // A piece must stand here in the picture, since its kind and seat decide which moves are
    // listed.
    V4PPoint from;
    // Targets in the order they are generated; a reordering fails the case even when the set of
    // moves is the same.
    const char* expected;
};

// Sliding pieces look left, down, up, then right. At the river the three entry points are listed
// first, then the branches are followed outwards starting with the last. The chariot on 0:4,4
// lists 0:4,5 1:4,5 1:4,4, then runs down board 1 to capture n3 on 1:4,2, then up it to capture n1
// on 1:4,7, and last adds 0:4,6, stopping before its own n0.
const MoveCase kMoveCases[] = {
    {"chariot: its up ray branches into three rays across the river, each ending at its first "
     "piece",
     R"(7  .  .  .  .  n0 .  .  .  . | .  .  .  .  n1 .  .  .  .
        4  .  .  .  .  r0 .  .  .  . | .  .  .  .  .  .  .  .  .
        2  .  .  .  .  .  .  .  .  . | .  .  .  .  n3 .  .  .  .)",
     {0, {4, 4}},
     "0:3,4 0:2,4 0:1,4 0:0,4 0:4,3 0:4,2 0:4,1 0:4,0 0:4,5 1:4,5 1:4,4 1:4,3 1:4,2 1:4,6 1:4,7 "
     "0:4,6 "
     "0:5,4 0:6,4 0:7,4 0:8,4"},
    {"cannon: a screen on one branch screens only that branch",
     R"(7  .  .  .  .  .  .  .  .  . | k1 .  .  .  .  .  .  .  .
        4  .  .  .  .  .  .  .  .  . | n3 .  .  .  .  .  .  .  .
        3  c0 r0 .  .  .  .  .  .  . | .  .  .  .  .  .  .  .  .
        2  r0 .  .  .  .  .  .  .  . | a3 .  .  .  .  .  .  .  .)",
     {0, {0, 3}},
     "0:0,4 0:0,5 1:0,5 1:0,2 1:0,6 0:0,6 0:0,7 0:0,8 0:0,9"},
    {"horse: a jump whose second step crosses the river lands in three halves; legs block",
     R"(5  .  .  .  .  .  .  .  .  . | .  .  .  .  .  n2 .  .  .
        4  .  .  .  .  .  .  c0 .  . | .  .  .  .  .  .  .  .  .
        3  .  .  .  p0 n0 .  .  .  . | .  .  .  .  .  .  .  .  .)",
     {0, {4, 3}},
     "0:5,5 1:5,5 1:5,4 0:3,5 1:3,5 1:3,4 0:3,1 0:5,1 0:6,2"},
    {"horse: a leg across the river turns the second step away from it on the other board",
     R"(5  .  .  .  .  .  .  .  .  . | .  .  .  .  p1 .  .  .  .
        4  .  .  .  .  n0 .  .  .  . | .  .  .  .  .  .  .  .  .)",
     {0, {4, 4}},
     "0:5,6 1:5,3 0:6,5 1:6,5 1:6,4 0:3,6 1:3,3 0:2,5 1:2,5 1:2,4 0:3,2 0:2,3 0:5,2 0:6,3"},
    {"elephant on its river row never leaves its half, though the eyes across are empty",
     R"(4  .  .  b0 .  .  .  .  .  . | .  .  .  .  .  .  .  .  .)",
     {0, {2, 4}},
     "0:0,2 0:4,2"},
    {"elephant of the upper half of board 1, one eye blocked",
     R"(9  .  .  .  .  .  .  b1 .  . | .  .  .  .  .  .  b1 .  .
        8  .  .  .  .  .  .  .  .  . | .  .  .  .  .  .  .  n3 .)",
     {1, {6, 9}},
     "1:4,7"},
    {"advisor in the lower palace, its own piece excluded",
     R"(1  .  .  .  .  a0 .  .  .  . | .  .  .  .  .  .  .  .  .
        0  .  .  .  a0 .  .  .  .  . | .  .  .  .  .  .  .  .  .)",
     {0, {4, 1}},
     "0:3,2 0:5,2 0:5,0"},
    {"advisor in the upper palace of board 1",
     R"(7  .  .  .  .  .  .  .  .  . | .  .  .  a1 .  .  .  .  .)",
     {1, {3, 7}},
     "1:4,8"},
    {"general: left, right, up, down inside its palace; another seat's piece is a capture",
     R"(0  .  .  .  r1 k0 a0 .  .  . | .  .  .  .  .  .  .  .  .)",
     {0, {4, 0}},
     "0:3,0 0:4,1"},
    {"general in the upper palace of board 1",
     R"(9  .  .  .  .  .  .  .  .  . | .  .  .  .  .  k1 .  .  .)",
     {1, {5, 9}},
     "1:4,9 1:5,8"},
    {"soldier on its start row steps forward only",
     R"(3  .  .  p0 .  .  .  .  .  . | .  .  .  .  .  .  .  .  .)",
     {0, {2, 3}},
     "0:2,4"},
    {"soldier on its river row has three forward targets",
     R"(4  .  .  p0 .  .  .  .  .  . | .  .  .  .  .  .  .  .  .)",
     {0, {2, 4}},
     "0:2,5 1:2,5 1:2,4"},
    {"soldier on the other board has passed: down, away from the river, and sideways",
     R"(4  .  .  .  .  .  .  .  .  . | .  .  p0 .  .  .  .  .  .)",
     {1, {2, 4}},
     "1:2,3 1:1,4 1:3,4"},
    {"soldier across its own board's river goes on up and sideways, over an allied piece too",
     R"(5  .  .  p0 n2 .  .  .  .  . | .  .  .  .  .  .  .  .  .)",
     {0, {2, 5}},
     "0:2,6 0:1,5 0:3,5"},
    {"soldier of the upper seat of board 0 on its river row steps down into three halves",
     R"(5  .  .  .  .  p2 .  .  .  . | .  .  .  .  p2 .  .  .  .
        4  .  .  .  .  .  .  .  .  . | .  .  .  .  p1 .  .  .  .)",
     {0, {4, 5}},
     "0:4,4 1:4,4"},
};

// In the second horse case the leg on 1:4,5 is blocked by p1, but those on 0:4,5 and 1:4,4 are
// free. The jump therefore goes on up board 0 to 0:5,6 and down board 1 to 1:5,3, each away from
// the river.
TEST(V4PMoveRules, MoveListsOfEveryKindAcrossTheJoin) {
    for (const MoveCase& c : kMoveCases) {
        V4PBoardState state = board(c.picture);
        EXPECT_EQ(text(moveTargets(state, c.from)), c.expected) << c.name;
    }
}

TEST(V4PMoveRules, TheOpeningGivesEachSeatItsHalfAndOnlyTheUsualFirstMoves) {
    ChineseChessInitConfig config;
    std::vector<std::string> names{"s0", "s1", "s2", "s3"};
    // Each pair names the lower seat first and the upper one second, and the position of a name in
    // the list is its seat number. Board 0 thus holds seats 0 and 2, board 1 seats 3 and 1.
    V4PBoardState state = V4PBoardState::fromLayouts(
        {config.GetInitConfigs("s0", "s2"), config.GetInitConfigs("s3", "s1")}, names);
    EXPECT_EQ(formatBoardPicture(state),
              "9  r2 n2 b2 a2 k2 a2 b2 n2 r2 | r1 n1 b1 a1 k1 a1 b1 n1 r1\n"
              "8  .  .  .  .  .  .  .  .  .  | .  .  .  .  .  .  .  .  .\n"
              "7  .  c2 .  .  .  .  .  c2 .  | .  c1 .  .  .  .  .  c1 .\n"
              "6  p2 .  p2 .  p2 .  p2 .  p2 | p1 .  p1 .  p1 .  p1 .  p1\n"
              "5  .  .  .  .  .  .  .  .  .  | .  .  .  .  .  .  .  .  .\n"
              "4  .  .  .  .  .  .  .  .  .  | .  .  .  .  .  .  .  .  .\n"
              "3  p0 .  p0 .  p0 .  p0 .  p0 | p3 .  p3 .  p3 .  p3 .  p3\n"
              "2  .  c0 .  .  .  .  .  c0 .  | .  c3 .  .  .  .  .  c3 .\n"
              "1  .  .  .  .  .  .  .  .  .  | .  .  .  .  .  .  .  .  .\n"
              "0  r0 n0 b0 a0 k0 a0 b0 n0 r0 | r3 n3 b3 a3 k3 a3 b3 n3 r3\n");
    EXPECT_EQ(parseBoardPicture(formatBoardPicture(state)), state)
        << "soldiers start on their opening rows";
    // Going down, the cannon splits at the river into 1:1,4 0:1,4 0:1,5. Each branch then meets
    // another cannon as its screen and captures the horse behind it: 0:1,7 screens 0:1,9, 0:1,2
    // screens 0:1,0, and 1:1,2 screens 1:1,0.
    EXPECT_EQ(text(moveTargets(state, {1, {1, 7}})),
              "1:0,7 1:1,6 1:1,5 1:1,4 0:1,4 0:1,5 0:1,6 0:1,9 0:1,3 0:1,0 1:1,3 1:1,0 1:1,8 1:2,7 "
              "1:3,7 1:4,7 1:5,7 1:6,7")
        << "a cannon's opening shots reach across the join";
    // All four generals stand on file 4, and the soldiers on rows 3 and 6 of both boards keep them
    // apart.
    EXPECT_TRUE(CheckWangMeet(state).empty());
    EXPECT_EQ(CheckWangDanger(state), WangDanger{});
}

TEST(V4PMoveRules, PerftFromTheOpening) {
    // Seat 0 opens with the 44 usual first moves and 6 more per cannon, whose file crosses the
    // river into the three other halves.
    ChineseChessInitConfig config;
    std::vector<std::string> names{"s0", "s1", "s2", "s3"};
    const V4PBoardState opening = V4PBoardState::fromLayouts(
        {config.GetInitConfigs("s0", "s2"), config.GetInitConfigs("s3", "s1")}, names);
    // The extra six for the cannon on 0:1,2 are 1:1,5 1:1,6 1:1,9 and 1:1,4 1:1,3 1:1,0, so depth
    // 1 gives 44 + 2 * 6 = 56. Deeper counts also cover the replies, so a change to the move rules
    // is likely to show here.
    const std::pair<int, std::uint64_t> expected[] = {{1, 56}, {2, 3110}, {3, 171250}};
    for (auto [depth, leaves] : expected) {
        // A fresh copy for each depth keeps one count from affecting the next and leaves the
        // opening untouched for the comparison below.
        V4PBoardState state = opening;
        EXPECT_EQ(perft(state, 0, depth), leaves) << "depth " << depth;
        EXPECT_EQ(state, opening) << "counting leaves the position as it was";
    }
}

TEST(V4PMoveRules, MalformedPicturesAreRefusedWithTheirReason) {
    std::string error;
    EXPECT_FALSE(parseBoardPicture("4  .  .  p0", &error));
    EXPECT_NE(error.find("nine points"), std::string::npos);
    EXPECT_FALSE(
        parseBoardPicture("4  .  .  .  .  x0 .  .  .  . | .  .  .  .  .  .  .  .  .", &error));
    // The reason has to quote the piece it could not read, so that a typing error in a picture can
    // be found.
    EXPECT_NE(error.find("x0"), std::string::npos);
    // Seats run from 0 to 3, so a well-formed soldier of seat 4 is refused too; the next picture
    // fails because rows end at 9.
    EXPECT_FALSE(
        parseBoardPicture("4  .  .  .  .  p4 .  .  .  . | .  .  .  .  .  .  .  .  .", &error));
    EXPECT_FALSE(
        parseBoardPicture("12 .  .  .  .  .  .  .  .  . | .  .  .  .  .  .  .  .  .", &error));
}

// Pictures are written as for the move cases. The expected text is the flat list of generals that
// meet, not pairs, and is empty when none do.
struct MeetCase {
    const char* name;
    const char* picture;
    const char* expected;
};

// In the third case k0 looks up file 4 and the river splits its view: down board 1 it finds k3, up
// board 0 it finds k2. It is listed first, followed by both in the branch order of the sliding
// pieces.
const MeetCase kMeetCases[] = {
    {"generals of two boards on one open file across the river meet",
     R"(1  .  .  .  .  k0 .  .  .  . | .  .  .  .  .  .  .  .  .
        0  .  .  .  .  .  .  .  .  . | .  .  .  .  k3 .  .  .  .)",
     "0:4,1 1:4,0"},
    {"a piece between them blocks the file",
     R"(3  .  .  .  .  p0 .  .  .  . | .  .  .  .  .  .  .  .  .
        1  .  .  .  .  k0 .  .  .  . | .  .  .  .  .  .  .  .  .
        0  .  .  .  .  .  .  .  .  . | .  .  .  .  k3 .  .  .  .)",
     ""},
    {"one general sees two others on two branches; allies meet too",
     R"(9  .  .  .  .  k2 .  .  .  . | .  .  .  .  .  .  .  .  .
        0  .  .  .  .  k0 .  .  .  . | .  .  .  .  k3 .  .  .  .)",
     "0:4,0 1:4,0 0:4,9"},
    {"generals of one seat never meet",
     R"(9  .  .  .  .  k0 .  .  .  . | .  .  .  .  .  .  .  .  .
        0  .  .  .  .  k0 .  .  .  . | .  .  .  .  .  .  .  .  .)",
     ""},
    {"generals on different files do not meet",
     R"(9  .  .  .  k2 .  .  .  .  . | .  .  .  .  .  .  .  .  .
        0  .  .  .  .  k0 .  .  .  . | .  .  .  .  .  .  .  .  .)",
     ""},
};

// Generals see each other from both ends of a file, yet each point is expected just once.
TEST(V4PMoveRules, MeetingGenerals) {
    for (const MeetCase& c : kMeetCases)
        EXPECT_EQ(text(CheckWangMeet(board(c.picture))), c.expected) << c.name;
}

// Seat 0's general is attacked twice, by r3 along row 0 and by the r1 on 0:4,5 down the file, but
// only r3, the first found, is named. That same r1 also looks up the file at k2, while the r1 on
// 1:8,3 threatens nobody.
TEST(V4PMoveRules, TheCheckWarningNamesEachThreatenedSeatOnceWithTheFirstAttacker) {
    V4PBoardState state = board(R"(
        9  .  .  .  .  k2 .  .  .  . | .  .  .  .  .  .  .  .  .
        5  .  .  .  .  r1 .  .  .  . | .  .  .  .  .  .  .  .  .
        3  .  .  .  .  .  .  .  .  . | .  .  .  .  .  .  .  .  r1
        0  r3 .  .  .  k0 .  .  .  . | .  .  .  .  .  .  .  .  .)");
    // The first list holds the attackers and the second the threatened seats, matched by index:
    // seat 3 threatens seat 0, and seat 1 threatens seat 2.
    EXPECT_EQ(CheckWangDanger(state), (WangDanger{{3, 1}, {0, 2}}));
}

}  // namespace
}  // namespace games::chinese_chess::four_seat
