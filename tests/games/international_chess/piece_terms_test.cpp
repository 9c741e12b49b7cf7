// The evaluation terms the loop search keeps up to date through its make and unmake: along seeded
// random games (captures, promotion, moves across the ring's seam, kings that move), with side
// lines made and taken back at every ply as a search does, every kept term equals the one the
// board gives, the kept evaluation equals that of a player that loads the board afresh, and the
// king attack test and the legal moves, read from the kept lines, agree with the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "games/international_chess/loop/loop_international_chess_ai_v3.h"
#include "games/international_chess/loop/loop_international_chess_grid_init_config.h"
#include "ring_pictures.h"
#include "search_stopwatches.h"

namespace games::international_chess::loop {
namespace {

using testing::board;

// A player whose search moves the test chooses.
class TermsProbe : public Loop_InternationalChessAI_v3 {
public:
    using Loop_InternationalChessAI_v3::Loop_InternationalChessAI_v3;
    using Loop_InternationalChessAIBase::columnOf;
    using Loop_InternationalChessAIBase::rowOf;
    using LoopDeepeningSearch::SearchMove;

    bool load(const InternationalChessPosition& position) { return BeginChoice(position); }
    std::vector<SearchMove> moves(bool ai) {
        MoveList list;
        GenerateSearchMoves(ai, list);
        return list;
    }
    void make(const SearchMove& move) { made_.push_back({move, MakeSearchMove(move)}); }
    void unmake() {
        auto [move, undo] = made_.back();
        made_.pop_back();
        UnmakeSearchMove(move, undo);
    }
    bool capturesAt(int square) const { return pieceAt(square) != kNone; }
    bool isKing(PieceId id) const { return PieceKind(id) == InternationalChessPieceType::王; }
    bool takesKing(int square) const { return capturesAt(square) && isKing(pieceAt(square)); }
    bool bothKings() const { return piece(king(true)).inList && piece(king(false)).inList; }
    int evaluation() { return Evaluate(); }
    int kingSquare(bool ai) const { return piece(king(ai)).square; }

    // The length and threats of a piece's list as the rules list it.
    std::pair<int, IndexSet> listedByRules(PieceId id) const {
        int weight = Weight(id), moves = 0;
        IndexSet threats;
        forEachTarget(board(), piece(id).square, true, [&](int square, int, int) {
            ++moves;
            PieceId held = pieceAt(square);
            if (held != kNone && piece(held).ai != piece(id).ai && Weight(held) >= weight)
                threats.insert(held);
        });
        return {moves, threats};
    }

    // The cells of the pieces whose kept terms differ from the board's (or whose list length and
    // threats differ from the rules'), and whether the totals differ from the sum of the kept
    // terms.
    std::string drift() const {
        std::string out;
        int value = 0, moves = 0;
        for (bool ai : {true, false}) {
            for (PieceId id : sideList(ai)) {
                const PieceTerms::Terms& kept = keptTerms().of(id);
                if (kept != FreshTerms(id) ||
                    listedByRules(id) != std::pair{kept.moves, kept.threats}) {
                    int square = piece(id).square;
                    out += "(" + std::to_string(columnOf(square)) + "," +
                           std::to_string(rowOf(square)) + ") ";
                }
                value += (ai ? 1 : -1) * kept.value;
                moves += (ai ? 1 : -1) * kept.moves;
            }
        }
        if (value != keptTerms().valueTotal() || moves != keptTerms().movesTotal()) out += "totals";
        return out;
    }

private:
    std::vector<std::pair<SearchMove, MoveUndo>> made_;
};

// Whether any piece of another seat than `seat` lists the cell, by the rules alone.
bool listedByOthers(const InternationalChessPosition& position, std::int8_t seat, int target) {
    for (int square = 0; square < kLoopBoard.squares(); ++square) {
        if (position.seatAt(square) != kNoSeat && position.seatAt(square) != seat &&
            reachesSquare(position, square, target))
            return true;
    }
    return false;
}

// The moves of a seat that leave its king unlisted or take the other king, by the rules alone,
// as sorted (from, to) pairs.
std::vector<std::pair<int, int>> legalByRules(const InternationalChessPosition& position,
                                              std::int8_t seat) {
    std::vector<std::pair<int, int>> legal;
    for (int from = 0; from < kLoopBoard.squares(); ++from) {
        if (position.seatAt(from) != seat) continue;
        forEachTarget(position, from, true, [&](int to, int, int) {
            if (to == from || position.seatAt(to) == seat) return;
            bool takesKing = position.at(to) && position.at(to)->isKing();
            InternationalChessPosition after = position;
            after.put(to, *after.at(from));
            after.clear(from);
            int king = -1;
            for (int k = 0; k < kLoopBoard.squares(); ++k) {
                if (after.seatAt(k) == seat && after.at(k)->isKing()) king = k;
            }
            if (takesKing || (king >= 0 && !listedByOthers(after, seat, king)))
                legal.emplace_back(from, to);
        });
    }
    std::sort(legal.begin(), legal.end());
    return legal;
}

// What the random games went through, so that the test shows it covered each kind of change.
struct Seen {
    int captures = 0;
    int promotions = 0;
    int seamCrossings = 0;
    int kingMoves = 0;
    int kingCaptures = 0;
};

constexpr const char* kEndgame = R"(
    11  . . . . . P P .
    10  . . . . K . . R*
     9  . p+ . . . . . .
     8  . . . . . . n* .
     5  . P- . Q* . . . .
     4  . . . . . p . .
     3  . . . . k . . .
     2  . . . . . . p .
     0  . . . . b* . . .)";

constexpr const char* kSeam = R"(
    13  . . r* . . . . .
    12  . . . . . . P+ .
    10  . . . . K* . . .
     5  . . . q* . . . .
     3  . . . . k* . . .
     1  . N* . . . . . .
     0  . . . . . B* . p-)";

// White's rook stands on the black king's file: the first move may take the king.
constexpr const char* kKingLeftOpen = R"(
    11  . . . . . P . .
    10  R . . . K . . R
     9  . . . . . . . .
     6  . . . . R* . . .
     4  . . . . . p . .
     3  r . b . k . . r
     2  . . . . p . . .)";

// Every one of the white king's eight lines holds a white piece with a black one sliding along
// that line behind it.
constexpr const char* kPinnedAllRound = R"(
     9  . . . r* . . . .
     8  . q* . . . b* . .
     7  . . Q* N* R* . . .
     6  r* . P- K* N* . q* .
     5  . . N* B* R* . . .
     4  . b* . . . . . .
     3  . . . q* . . b* .
     0  . . . . . . . k*)";

// White's pawn has just stepped two rows beside a black one, which may take it in passing.
InternationalChessPosition passantChance() {
    InternationalChessPosition position = board(R"(
    10  . . . . K . . .
     9  . . . . P . . .
     7  . . . p+ . . . .
     3  . . . . k . . .
     2  . . p . . p . .)");
    position.move(testing::sq(4, 9), testing::sq(4, 7));
    position.nextTurn();
    return position;
}

// Plays one seeded random game from `start` with the probe, checking the kept terms after every
// make and unmake, then takes every move back.
void playRandomGame(const InternationalChessPosition& start, unsigned seed, Seen& seen) {
    engine::ManualStopwatch clock;
    TermsProbe probe(std::string(kWhiteSeat), &clock);
    ASSERT_TRUE(probe.load(start));
    ASSERT_EQ(probe.drift(), "");
    std::mt19937 random(seed);
    auto check = [&](const std::string& when) {
        ASSERT_EQ(probe.drift(), "") << when << ", seed " << seed << "\n"
                                     << formatBoardPicture(probe.workingBoard());
        if (!probe.bothKings()) return;
        for (bool ai : {true, false}) {
            std::int8_t seat = *probe.workingBoard().findSeat(ai ? kWhiteSeat : kBlackSeat);
            ASSERT_EQ(probe.IsInCheck(ai),
                      listedByOthers(probe.workingBoard(), seat, probe.kingSquare(ai)))
                << when << ", seed " << seed;
        }
        TermsProbe fresh(std::string(kWhiteSeat), &clock);
        ASSERT_TRUE(fresh.load(probe.workingBoard()));
        ASSERT_EQ(probe.evaluation(), fresh.evaluation()) << when << ", seed " << seed;
    };
    int plies = 0;
    for (bool ai = true; plies < 80 && probe.bothKings(); ++plies, ai = !ai) {
        std::vector<TermsProbe::SearchMove> moves = probe.moves(ai);
        std::vector<std::pair<int, int>> generated;
        for (const auto& m : moves) generated.emplace_back(m.From, m.To);
        std::sort(generated.begin(), generated.end());
        std::int8_t seat = *probe.workingBoard().findSeat(ai ? kWhiteSeat : kBlackSeat);
        ASSERT_EQ(generated, legalByRules(probe.workingBoard(), seat))
            << "ply " << plies << ", seed " << seed << "\n"
            << formatBoardPicture(probe.workingBoard());
        if (moves.empty()) break;
        std::vector<TermsProbe::SearchMove> captures;
        for (const auto& m : moves) {
            if (probe.capturesAt(m.To)) captures.push_back(m);
        }
        // Side lines, as the search tries other moves before the one it keeps: every capture
        // and a few other moves.
        std::vector<TermsProbe::SearchMove> sideLines = captures;
        for (int tries = 0; tries < 3; ++tries) sideLines.push_back(moves[random() % moves.size()]);
        for (const auto& m : sideLines) {
            seen.kingCaptures += probe.takesKing(m.To);
            probe.make(m);
            check("after a side line's make at ply " + std::to_string(plies));
            probe.unmake();
            check("after a side line's unmake at ply " + std::to_string(plies));
        }
        // Captures are preferred, so that the games thin out and pawns get through.
        const auto& pool = captures.empty() || random() % 3 == 0 ? moves : captures;
        TermsProbe::SearchMove move = pool[random() % pool.size()];
        seen.captures += probe.capturesAt(move.To);
        seen.promotions += move.IsPromotion;
        seen.kingMoves += probe.isKing(move.Piece);
        int rows = std::abs(TermsProbe::rowOf(move.From) - TermsProbe::rowOf(move.To));
        seen.seamCrossings += rows > kRows / 2;
        probe.make(move);
        check("after the make at ply " + std::to_string(plies));
    }
    for (; plies > 0; --plies) {
        probe.unmake();
        check("after the unmake back to ply " + std::to_string(plies - 1));
    }
    EXPECT_EQ(probe.workingBoard(), start) << "seed " << seed;
}

TEST(KeptTerms, AgreeWithTheBoardAndTheRulesThroughRandomGames) {
    std::vector<InternationalChessPosition> starts{LoopOpening(),   board(kEndgame),
                                                   board(kSeam),    board(kKingLeftOpen),
                                                   passantChance(), board(kPinnedAllRound)};
    Seen seen;
    for (const InternationalChessPosition& start : starts) {
        for (unsigned seed = 1; seed <= 8; ++seed) {
            playRandomGame(start, seed, seen);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(seen.captures, 0);
    EXPECT_GT(seen.promotions, 0);
    EXPECT_GT(seen.seamCrossings, 0);
    EXPECT_GT(seen.kingMoves, 0);
    EXPECT_GT(seen.kingCaptures, 0);
}

}  // namespace
}  // namespace games::international_chess::loop
