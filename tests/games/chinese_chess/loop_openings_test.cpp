// The openings: the standard board's and both loop modes', their seat order, the soldiers'
// start state, and the move-tree counts from each loop opening as a regression of the rules.
#include <gtest/gtest.h>

#include "games/chinese_chess/loop/loop_init_config.h"
#include "games/chinese_chess/loop/loop_modes.h"
#include "games/chinese_chess/loop/perft.h"
#include "games/chinese_chess/model/chinese_chess_init_config.h"
#include "loop_pictures.h"
#include "platform/core/log.h"

namespace games::chinese_chess::loop {
namespace {

using testing::board;

// Red's half is black's lifted by nine rows: the soldiers of rows 2 and 8 stand again on 11 and
// 17, the cannons of 3 and 7 on 12 and 16, the back rank of 5 on 14.
constexpr const char* kNormalOpening = R"(
    17  P . P . P . P . P
    16  . C . . . . . C .
    14  R N B A K A B N R
    12  . C . . . . . C .
    11  P . P . P . P . P
     8  p . p . p . p . p
     7  . c . . . . . c .
     5  r n b a k a b n r
     3  . c . . . . . c .
     2  p . p . p . p . p)";

constexpr const char* kHorseAndChariotOpening = R"(
    17  P . P . P . P . P
    15  N . . . . . . . N
    14  R C B A K A B C R
    13  N . . . . . . . N
    11  P . P . P . P . P
     8  p . p . p . p . p
     6  n . . . . . . . n
     5  r c b a k a b c r
     4  n . . . . . . . n
     2  p . p . p . p . p)";

TEST(LoopOpenings, BothModesLayOutTheirPictures) {
    EXPECT_EQ(formatBoardPicture(loopModeByName("Loop_ChineseChess")->opening()),
              formatBoardPicture(board(kNormalOpening)));
    EXPECT_EQ(loopModeByName("Loop_ChineseChess")->opening(), board(kNormalOpening));
    EXPECT_EQ(loopModeByName("Loop_ChineseChess_MaChe_Ex")->opening(),
              board(kHorseAndChariotOpening));
    EXPECT_FALSE(loopModeByName("Loop_Go"));
}

TEST(LoopOpenings, TakeTheBlackSeatFirstAndMirrorItNineRowsOn) {
    LoopChineseChessInitConfig normal;
    LoopChineseChessMaCheExInitConfig horseAndChariot;
    for (const framework::ChessInitConfig<ChinesePieceType>* config :
         std::initializer_list<const framework::ChessInitConfig<ChinesePieceType>*>{
             &normal, &horseAndChariot}) {
        framework::ChessLayout<ChinesePieceType> layout = config->GetInitConfigs("first", "second");
        // Each seat has 23 pieces: ten soldiers, nine on the back rank and four more, which are
        // cannons in one opening and horses in the other.
        EXPECT_EQ(layout.size(), 46u);
        EXPECT_EQ(layout.at({4, 5}),
                  (framework::LayoutEntry<ChinesePieceType>{"first", ChinesePieceType::将}));
        for (const auto& [coord, entry] : layout) {
            // Only the lower half is walked, since nine rows on from the upper half would leave
            // the ring.
            if (coord.y >= 9) continue;
            EXPECT_EQ(layout.at({coord.x, coord.y + 9}).kind, entry.kind) << coord;
            EXPECT_EQ(layout.at({coord.x, coord.y + 9}).seatName, "second") << coord;
        }
    }
}

TEST(LoopOpenings, SoldiersStartFacingOutOfTheirHalf) {
    LoopBoardState opening = loopModeByName("Loop_ChineseChess")->opening();
    struct Start {
        int row, dir, maxY;
        const char* data;
    };
    // The data is direction, last row and start row. The soldier from row 2 walks down 1, 0, 17,
    // 16, 15 to 14, the one from row 8 up to 14, and each of the four reaches the other side's
    // back rank after six steps.
    for (Start s : {Start{2, -1, 14, "-1|14|2"}, Start{8, 1, 14, "1|14|8"},
                    Start{11, -1, 5, "-1|5|11"}, Start{17, 1, 5, "1|5|17"}}) {
        const LoopPiece* soldier = opening.at(GridCoord{4, s.row});
        ASSERT_TRUE(soldier);
        EXPECT_EQ(soldier->allowedDir, s.dir) << s.row;
        EXPECT_EQ(soldier->maxY, s.maxY) << s.row;
        EXPECT_EQ(GetPieceData(*soldier), s.data);
    }
    EXPECT_EQ(GetPieceData(*opening.at(GridCoord{4, 5})), "");
}

TEST(LoopOpenings, SoldierDataSurvivesReplayAndIgnoresGarbage) {
    LoopPiece soldier = makeLoopPiece(ChinesePieceType::卒, 0, "黑方");
    RestorePieceData(soldier, "1|14|8");
    EXPECT_EQ(GetPieceData(soldier), "1|14|8");
    engine::Log::setQuiet(true);
    // Among these are too few fields, too many, letters for numbers, an empty field, and three
    // numbers of which the first is no direction. Each must leave the piece untouched and be
    // logged.
    for (const char* bad : {"", "1|14", "1|14|8|9", "a|b|c", "1||8", "999|14|8"}) {
        // Cleared on each round, so that a message from an earlier string cannot stand in for this
        // one's.
        engine::Log::clear();
        LoopPiece copy = soldier;
        RestorePieceData(copy, bad);
        EXPECT_EQ(copy, soldier) << bad;
        EXPECT_TRUE(engine::Log::contains("LoopChineseChess")) << bad;
    }
}

TEST(StandardOpening, HasSixteenPiecesASeatAndMirrorBackRanks) {
    framework::ChessLayout<ChinesePieceType> layout =
        ChineseChessInitConfig().GetInitConfigs("down", "up");
    EXPECT_EQ(layout.size(), 32u);
    std::string rank0, rank9;
    for (int x = 0; x < 9; ++x) {
        rank0 += pieceCharacter(layout.at({x, 0}).kind);
        rank9 += pieceCharacter(layout.at({x, 9}).kind);
        EXPECT_EQ(layout.at({x, 0}).seatName, "down");
        EXPECT_EQ(layout.at({x, 9}).seatName, "up");
    }
    EXPECT_EQ(rank0, "车马象士将士象马车");
    EXPECT_EQ(rank9, rank0);
    EXPECT_EQ(layout.at({7, 2}).kind, ChinesePieceType::炮);
    EXPECT_EQ(layout.at({8, 6}).kind, ChinesePieceType::卒);
}

struct PerftCase {
    const char* mode;
    int depth;
    // Counts entries of the move lists, so a point listed twice, once for each way round, counts
    // as two moves.
    std::uint64_t leaves;
};

class LoopPerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(LoopPerft, CountsTheTreeOfMoveListEntries) {
    const PerftCase& c = GetParam();
    auto mode = loopModeByName(c.mode);
    LoopBoardState state = mode->opening();
    EXPECT_EQ(perft(state, {mode->seats[0], mode->seats[1]}, c.depth), c.leaves);
    // The count must hand the board back as it found it.
    EXPECT_EQ(state, mode->opening());
}

// The 88 can be checked by hand from the picture: 10 soldier steps, 12 moves for each of the four
// cannons, 4 for each chariot, horse and elephant, 2 for each advisor and 2 for the general make
// 10 + 48 + 24 + 4 + 2.
INSTANTIATE_TEST_SUITE_P(BothOpenings, LoopPerft,
                         ::testing::Values(PerftCase{"Loop_ChineseChess", 1, 88},
                                           PerftCase{"Loop_ChineseChess", 2, 7752},
                                           PerftCase{"Loop_ChineseChess", 3, 670292},
                                           PerftCase{"Loop_ChineseChess_MaChe_Ex", 1, 64},
                                           PerftCase{"Loop_ChineseChess_MaChe_Ex", 2, 4084},
                                           PerftCase{"Loop_ChineseChess_MaChe_Ex", 3, 273388}));

TEST(LoopBoardPicture, RoundTripsAndRejectsWhatItCannotShow) {
    LoopBoardState opening = loopModeByName("Loop_ChineseChess")->opening();
    // One step takes the soldier off its start row, so the picture has to carry its direction as a
    // sign for the board to come back equal.
    opening.move({4, 8}, {4, 9});
    EXPECT_EQ(board(formatBoardPicture(opening)), opening);
    // In turn: a row above 17, four points instead of nine, an unknown letter, a soldier without a
    // sign on a row where none starts, a sign on a chariot, and the same row twice.
    for (const char* bad :
         {"18  . . . . . . . . .", "3  . . . .", "3  . . . . x . . . .", "3  . . . . p . . . .",
          "3  . . . . r+ . . . .", "3 . . . . . . . . .\n3 . . . . . . . . ."}) {
        std::string error;
        EXPECT_FALSE(parseBoardPicture(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace games::chinese_chess::loop
