// The list summaries the deepening search keeps through its own moves: after every make and every
// unmake, each piece's list count and victims, the evaluation and each side's safety read from
// them, equal a fresh walk of the board, both in drawn positions where one move changes a distant
// list and along seeded random games from both openings.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "games/chinese_chess/loop/board_picture.h"
#include "games/chinese_chess/loop/loop_deepening_search.h"
#include "games/chinese_chess/loop/loop_modes.h"
#include "loop_pictures.h"

namespace games::chinese_chess::loop {
namespace {

using testing::board;

// A generation that only opens the kept summaries, the search's moves and the shared evaluation.
class TallyProbe : public LoopDeepeningSearch {
public:
    struct Move {
        PieceId piece;
        int from;
        int to;
        PieceId captured;
    };

    explicit TallyProbe(std::string owner)
        : LoopDeepeningSearch(std::move(owner), nullptr, DeepeningRules{}) {}

    std::optional<LoopMove> AIBestMove(const LoopBoardState&) override { return std::nullopt; }

    void load(const LoopBoardState& position) {
        InitialisePosition(position);
        refreshListSummaries();
    }
    std::vector<Move> legalMoves(bool ai) {
        std::vector<Move> moves;
        forEachLegalMove(ai, [&](PieceId id, int from, int to, PieceId captured) {
            moves.push_back({id, from, to, captured});
        });
        return moves;
    }
    PieceId make(const Move& m, bool toLeaf = false) {
        return makeSearchMove(m.piece, m.from, m.to, toLeaf);
    }
    void unmake(const Move& m, bool toLeaf = false) {
        unmakeSearchMove(m.piece, m.from, m.to, m.captured, toLeaf);
    }
    bool hasBothGenerals() const {
        return piece(general(true)).inList && piece(general(false)).inList;
    }
    ChinesePieceType kindAt(int square) const { return PieceKind(pieceAt(square)); }
    // Each side's safety, the computer's first, read from the kept summaries and from the board.
    std::array<bool, 2> keptSafety() const { return {safeInSearch(true), safeInSearch(false)}; }
    std::array<bool, 2> boardSafety() const { return {sideSafe(true), sideSafe(false)}; }
    // The shared evaluation with the terms of the two generations that use it.
    std::pair<int, int> evaluations() {
        return {EvaluateWith({.alignedBonus = 20, .hangingPieces = true}),
                EvaluateWith({.alignedBonus = 18, .hangingPieces = false})};
    }

    // The pieces on the board whose kept summary differs from a fresh walk of their list.
    std::string staleSummaries() const {
        std::string stale;
        for (int square = 0; square < kSquares; ++square) {
            PieceId id = pieceAt(square);
            if (id == kNone || keptSummary(id) == listSummary(id)) continue;
            stale += "(" + std::to_string(columnOf(square)) + "," + std::to_string(rowOf(square)) +
                     ") kept " + std::to_string(keptSummary(id).count) + " entries, has " +
                     std::to_string(listSummary(id).count) + "; ";
        }
        return stale;
    }

private:
    int MoveOrderScore(PieceId, PieceId, int, int) override { return 0; }
    int Evaluate() override { return evaluations().first; }
};

// What the kept state gives against a probe loaded afresh from the same board; the search
// evaluates only while both generals stand.
void expectFresh(TallyProbe& kept, const std::string& seat, const std::string& where) {
    EXPECT_EQ(kept.staleSummaries(), "") << where;
    EXPECT_EQ(kept.keptSafety(), kept.boardSafety()) << where;
    if (!kept.hasBothGenerals()) return;
    TallyProbe fresh(seat);
    fresh.load(kept.workingBoard());
    EXPECT_EQ(kept.evaluations(), fresh.evaluations()) << where;
}

struct DrawnCase {
    const char* name;
    const char* seat;  // the computer's seat, which also moves
    const char* picture;
    GridCoord from;
    GridCoord to;
};

class LoopListTallyDrawn : public ::testing::TestWithParam<DrawnCase> {};

TEST_P(LoopListTallyDrawn, OneMoveAndItsUnmakingKeepEveryListTrue) {
    const DrawnCase& c = GetParam();
    LoopBoardState position = board(c.picture);
    TallyProbe probe(c.seat);
    probe.load(position);
    EXPECT_EQ(probe.keptSafety(), probe.boardSafety()) << c.name << " before the move";
    std::pair<int, int> before = probe.evaluations();
    std::optional<TallyProbe::Move> chosen;
    for (const TallyProbe::Move& m : probe.legalMoves(true)) {
        if (m.from == squareOf(c.from) && m.to == squareOf(c.to)) chosen = m;
    }
    ASSERT_TRUE(chosen) << c.name;
    probe.make(*chosen);
    expectFresh(probe, c.seat, std::string(c.name) + " after the move");
    probe.unmake(*chosen);
    EXPECT_EQ(probe.workingBoard(), position) << c.name;
    EXPECT_EQ(probe.staleSummaries(), "") << c.name;
    EXPECT_EQ(probe.evaluations(), before) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopListTallyDrawn,
    ::testing::Values(
        // The black cannon on row 1 sees both ways round the seam, over the red horse to the
        // red chariot and back; the chariot steps aside and the cannon loses both victims.
        DrawnCase{"a cannon's screen across the seam steps aside",
                  "红方",
                  R"(17  . . . . R . . . .
                     15  . . . . N . . . .
                     14  . . . K . . . . .
                      5  . . . . . k . . .
                      1  . . . . c . . . .)",
                  {4, 17},
                  {6, 17}},
        // The red chariot leaves the black horse's leg along the file, so the horse reaches two
        // more points though neither square of the move is one of its targets.
        DrawnCase{"a chariot leaves a horse's leg",
                  "红方",
                  R"(14  . . . K . . . . .
                      9  . . R . . . . . .
                      8  . . n . . . . . .
                      5  . . . . k . . . .)",
                  {2, 9},
                  {2, 12}},
        // The red horse steps onto the eye of the black elephant, which loses that step.
        DrawnCase{"a horse blocks an elephant's eye",
                  "红方",
                  R"(14  . . . K . . . . .
                      8  N . . . . . . . .
                      7  . . . . . . . . .
                      5  . . b . k . . . .)",
                  {0, 8},
                  {1, 6}},
        // The red chariot takes the black cannon that attacked it round the ring: the victim
        // leaves the board, and the black chariot behind it now sees the red chariot.
        DrawnCase{"a capture removes an attacker and opens a line",
                  "红方",
                  R"(14  . . . K . . . . .
                     10  . . . . . . . . R
                      7  . . . . . . . . c
                      5  . . . . k . . . .
                      3  . . . . . . . . r)",
                  {8, 10},
                  {8, 7}},
        // The red soldier crosses the river: its own list grows from one entry to three, which
        // makes it heavier as the attacker of the black horse beside it.
        DrawnCase{"a soldier over the river gains its side steps",
                  "红方",
                  R"(14  . . . K . . . . .
                     10  . . . . P- . . . .
                      9  . . . n . . . . .
                      5  . . . . . k . . .)",
                  {4, 10},
                  {4, 9}},
        // The black general steps off the red chariot's file: the chariot's file opens round the
        // ring and the aligned term moves with the general.
        DrawnCase{"a general steps off a chariot's file",
                  "黑方",
                  R"(14  . . . K . . . . .
                     12  . . . . R . . . .
                      4  . . . . k . . . .)",
                  {4, 4},
                  {5, 4}},
        // The generals face each other along an open file, which no list shows; the black general
        // steps aside.
        DrawnCase{"facing generals part",
                  "黑方",
                  R"(14  . . . . K . . . .
                     10  . . R . . . . . .
                      4  . . . . k . . . .)",
                  {4, 4},
                  {3, 4}},
        // The black general steps onto the file of a red cannon whose list sees neither square,
        // screened both ways round the ring: only the aligned term changes.
        DrawnCase{"a general's step lines up a distant cannon",
                  "黑方",
                  R"(17  . . . . . P . . .
                     15  . . . . . N . . .
                     14  . . . K . . . . .
                     12  . . . . . C . . .
                      6  . . . . . a . . .
                      5  . . . . . a . . .
                      4  . . . . k . . . .)",
                  {4, 4},
                  {5, 4}}),
    [](const auto& p) {
        std::string name = p.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// Along seeded random games the probe makes and unmakes the search's moves, captures preferred,
// now and then tries a move into a leaf and takes it back, and checks the kept state after each;
// the counts show the games reached what matters.
struct RandomGameCase {
    const char* mode;
    unsigned seed;
};

class LoopListTallyGames : public ::testing::TestWithParam<RandomGameCase> {};

TEST_P(LoopListTallyGames, KeepEveryListTrueThroughMakeAndUnmake) {
    const RandomGameCase& c = GetParam();
    LoopMode mode = *loopModeByName(c.mode);
    std::string seat(mode.seats[0]);
    TallyProbe probe(seat);
    probe.load(mode.opening());
    std::mt19937 random(c.seed);
    std::vector<TallyProbe::Move> played;
    int captures = 0, seamCrossings = 0, soldiersOverRiver = 0, onGeneralFiles = 0, checks = 0;
    for (int step = 0; step < 400; ++step) {
        bool aiToMove = played.size() % 2 == 0;
        std::vector<TallyProbe::Move> moves;
        if (probe.hasBothGenerals()) moves = probe.legalMoves(aiToMove);
        bool back = !played.empty() && (moves.empty() || random() % 4 == 0);
        if (back) {
            probe.unmake(played.back());
            played.pop_back();
            expectFresh(probe, seat, "unmaking at step " + std::to_string(step));
            continue;
        }
        if (moves.empty()) break;
        // A move into a leaf of the search, only evaluated and taken back.
        if (random() % 4 == 0) {
            const TallyProbe::Move& leaf = moves[random() % moves.size()];
            probe.make(leaf, true);
            expectFresh(probe, seat, "leaf move at step " + std::to_string(step));
            probe.unmake(leaf, true);
            expectFresh(probe, seat, "unmaking a leaf move at step " + std::to_string(step));
            // What the leaf move left behind shows in the lists any next move changes.
            for (const TallyProbe::Move& next : moves) {
                probe.make(next);
                EXPECT_EQ(probe.staleSummaries(), "") << "after a leaf move at step " << step;
                probe.unmake(next);
            }
        }
        std::vector<TallyProbe::Move> takes;
        for (const TallyProbe::Move& m : moves) {
            if (m.captured != -1) takes.push_back(m);
        }
        const std::vector<TallyProbe::Move>& pool = !takes.empty() && random() % 2 ? takes : moves;
        TallyProbe::Move m = pool[random() % pool.size()];
        int fromRow = rowOf(m.from), toRow = rowOf(m.to);
        captures += m.captured != -1;
        seamCrossings += (fromRow >= 15 && toRow <= 2) || (fromRow <= 2 && toRow >= 15);
        soldiersOverRiver +=
            probe.kindAt(m.from) == ChinesePieceType::卒 && CrossRiver(fromRow, toRow);
        onGeneralFiles += columnOf(m.to) == 4;
        probe.make(m);
        played.push_back(m);
        checks += !probe.boardSafety()[0] || !probe.boardSafety()[1];
        expectFresh(probe, seat, "move at step " + std::to_string(step));
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(captures, 10);
    EXPECT_GT(seamCrossings, 0);
    EXPECT_GT(soldiersOverRiver, 0);
    EXPECT_GT(onGeneralFiles, 10);
    EXPECT_GT(checks, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LoopListTallyGames,
                         ::testing::Values(RandomGameCase{"Loop_ChineseChess", 1},
                                           RandomGameCase{"Loop_ChineseChess", 2},
                                           RandomGameCase{"Loop_ChineseChess_MaChe_Ex", 3},
                                           RandomGameCase{"Loop_ChineseChess_MaChe_Ex", 4}),
                         [](const auto& p) {
                             return std::string(p.param.mode) + "_" + std::to_string(p.param.seed);
                         });

}  // namespace
}  // namespace games::chinese_chess::loop
