// The base of the loop Chinese chess search players: the limits and weights, the piece lists of
// both sides and the board operations every generation shares. A move choice loads the logical
// board into its own ring of 18 rows, makes and unmakes moves there in place (no scene object
// moves, nothing is allocated per node) and leaves it as it found it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "games/chinese_chess/loop/line_occupancy.h"
#include "games/chinese_chess/loop/list_tally.h"
#include "games/chinese_chess/loop/loop_board_state.h"
#include "platform/core/stopwatch.h"

namespace games::chinese_chess::loop {

struct LoopMove {
    GridCoord from;
    GridCoord to;

    auto operator<=>(const LoopMove&) const = default;
};

class LoopChineseChessAIBase {
public:
    // What the last choice did, for the benchmarks and the tests.
    struct SearchReport {
        bool tactical = false;  // a pre-pass answered without searching
        int depth = 0;          // deepest completed iteration
        int nodes = 0;          // search nodes entered over the whole choice
        int score = 0;          // the chosen move's score in that iteration, from the owner's side
    };

    static constexpr std::array<int, kChinesePieceTypeCount> PieceWeights{900,    400, 200, 200,
                                                                          100000, 450, 100};
    static constexpr int MateScore = 1000000;

    // A piece's weight with its file term as the shared evaluation counts them: four times the
    // centre bonus for a chariot, horse or cannon, once for the others.
    static constexpr int PlacedValue(ChinesePieceType kind, int square) {
        bool line = kind == ChinesePieceType::车 || kind == ChinesePieceType::马 ||
                    kind == ChinesePieceType::炮;
        int x = columnOf(square);
        return PieceWeights[static_cast<std::size_t>(kind)] +
               (line ? 4 : 1) * (4 - (x > 4 ? x - 4 : 4 - x));
    }

    // `stopwatch` times each choice; a steady one is used when none is given.
    LoopChineseChessAIBase(std::string owner, engine::Stopwatch* stopwatch);
    virtual ~LoopChineseChessAIBase() = default;
    LoopChineseChessAIBase(const LoopChineseChessAIBase&) = delete;
    LoopChineseChessAIBase& operator=(const LoopChineseChessAIBase&) = delete;

    // The move of the owner's seat in `board`, or nothing when it has none.
    virtual std::optional<LoopMove> AIBestMove(const LoopBoardState& board) = 0;
    // The general of a side is absent or attacked.
    virtual bool IsInCheck(bool aiSide) const;

    int MaxDepth() const { return maxDepth_; }
    int NodeLimit() const { return nodeLimit_; }
    int TimeLimitMs() const { return timeLimitMs_; }
    void setLimits(int maxDepth, int nodeLimit, int timeLimitMs);
    const std::string& owner() const { return owner_; }
    int nodesSearched() const { return nodesSearched_; }
    const SearchReport& lastReport() const { return report_; }

    // The ring the last choice worked on, as it stands now.
    LoopBoardState workingBoard() const;

protected:
    using PieceId = std::int16_t;
    static constexpr PieceId kNone = -1;

    struct SearchPiece {
        LoopPiece piece;
        std::int16_t square = 0;  // kept when captured, so it still names the capture point
        bool ai = false;
        bool inList = false;
    };

    // A side's pieces in generation order; make and unmake move a captured piece to the end.
    class PieceList {
    public:
        int size() const { return size_; }
        PieceId operator[](int i) const { return ids_[i]; }
        const PieceId* begin() const { return ids_.data(); }
        const PieceId* end() const { return ids_.data() + size_; }
        void clear() { size_ = 0; }
        void push_back(PieceId id) { ids_[size_++] = id; }
        void remove(PieceId id);
        int indexOf(PieceId id) const;
        // Moves the last piece to `index`, the pieces from there on moving up one.
        void moveLastTo(int index);

    private:
        std::array<PieceId, kSquares> ids_{};
        int size_ = 0;
    };

    void InitialisePosition(const LoopBoardState& board);
    bool IsAIControl(PieceId id) const { return id != kNone && pieces_[id].ai; }
    PieceId DoMove(PieceId piece, int from, int to);
    void UndoMove(PieceId piece, int from, int to, PieceId captured);
    bool IsGeneralsFacing() const;
    int GetPieceWeight(PieceId id) const;
    static constexpr int CentreBonus(int x) { return 4 - (x > 4 ? x - 4 : 4 - x); }
    // The sum of PlacedValue over a side's pieces, kept up to date by make and unmake.
    int placedTotal(bool ai) const { return placed_[ai]; }
    bool IsTimeUp() const { return stopwatch_->elapsedMilliseconds() > timeLimitMs_; }
    ChinesePieceType PieceKind(PieceId id) const { return pieces_[id].piece.kind; }

    // Whether a piece's move list, taken from the point it names, reaches a square.
    bool attacksSquare(PieceId attacker, int square) const;
    bool attackedBy(const PieceList& attackers, int square) const;
    // Whether a point shares a file or rank with the general or touches it diagonally: the
    // points whose change can open or close a line or a horse's leg towards it.
    bool nearGeneral(PieceId generalId, int square) const {
        int g = pieces_[generalId].square;
        int dx = columnOf(square) - columnOf(g);
        int dy = wrapNear(rowOf(square) - rowOf(g) + kRows);
        return dx == 0 || dy == 0 || ((dx == 1 || dx == -1) && (dy == 1 || dy == kRows - 1));
    }
    // Whether a piece of the other side reaches a side's general, looked for from the general
    // outward: the first two pieces on each line, and the few points a stepping piece can come
    // from.
    bool generalAttacked(bool aiSide) const;
    // The number of entries of a piece's move list; capture(square) is called for each entry
    // that takes a piece.
    template <class Capture>
    int countTargets(PieceId id, Capture&& capture) const {
        using enum ChinesePieceType;
        const SearchPiece& p = pieces_[id];
        const auto& steps = rules_detail::kFixedSteps;
        switch (p.piece.kind) {
            case 马:
                return countSteps(steps.horse[p.square], p.piece.seat, capture);
            case 象:
                return countSteps(steps.elephant[p.square], p.piece.seat, capture);
            case 士:
                return countSteps(steps.advisor[p.piece.blackPalace][p.square], p.piece.seat,
                                  capture);
            case 将:
                return countSteps(steps.general[p.piece.blackPalace][p.square], p.piece.seat,
                                  capture);
            case 卒:
                return countSteps(
                    steps.soldier[rules_detail::soldierDirClass(p.piece.allowedDir)]
                                 [rules_detail::soldierState(p.piece, rowOf(p.square))][p.square],
                    p.piece.seat, capture);
            case 车:
            case 炮:
                break;
        }
        return lines_.lineTargets(seats_, p.piece, columnOf(p.square), rowOf(p.square), capture);
    }
    // The same for a kind that moves by the fixed steps of a table row.
    template <std::size_t N, class Capture>
    int countSteps(const rules_detail::FixedStep (&row)[N], std::int8_t seat,
                   Capture& capture) const {
        int n = 0;
        for (const rules_detail::FixedStep& s : row) {
            if (s.target < 0 || (s.block >= 0 && seats_[s.block] != kNoSeat)) continue;
            std::int8_t held = seats_[s.target];
            if (held == seat) continue;
            ++n;
            if (held != kNoSeat) capture(s.target);
        }
        return n;
    }
    // A piece's list count and victims, walked afresh.
    ListSummary listSummary(PieceId id) const;
    // Adds the chariots and cannons whose move list can change when what stands on a square
    // changes: those that see it along a line.
    void addLinesTouching(int square, PieceSet& touched) const;
    // Calls emit(square) for each entry of a piece's move list.
    template <class Emit>
    void forEachTargetOf(PieceId id, Emit&& emit) const {
        const SearchPiece& p = pieces_[id];
        if (p.piece.kind == ChinesePieceType::车 || p.piece.kind == ChinesePieceType::炮) {
            return lines_.forEachLineTarget(seats_, p.piece, columnOf(p.square), rowOf(p.square),
                                            emit);
        }
        forEachTarget(seats_, p.piece, columnOf(p.square), rowOf(p.square),
                      [&emit](int square, int, int) { emit(square); });
    }
    // Calls fn(piece, from, to, held, tested) for each move of a side's lists that takes no piece
    // of its own, in list order; `tested` says whether its legality must still be tested, given
    // whether the side is safe (sideSafe) before the move. A capture of the other general is
    // always legal.
    template <class Fn>
    void forEachCandidate(bool forAI, bool safeBefore, Fn&& fn) const;
    // Calls fn(piece, from, to, captured) for each legal move of a side, after the move was made,
    // tested and unmade.
    template <class Fn>
    void forEachLegalMove(bool forAI, Fn&& fn);
    // Whether a side's general stands unattacked and does not face the other general.
    bool sideSafe(bool side) const { return !IsInCheck(side) && !IsGeneralsFacing(); }
    // The list order that making and unmaking a capture of the piece leaves: it goes to the end.
    void moveToListEnd(PieceId id);
    int listIndex(PieceId id) const;
    // Puts a piece that unmaking sent to the end of its list back at an earlier index.
    void returnToListIndex(PieceId id, int index);

    const SearchPiece& piece(PieceId id) const { return pieces_[id]; }
    PieceId pieceAt(int square) const { return pieceAt_[square]; }
    const SeatGrid& seatGrid() const { return seats_; }
    const PieceList& sideList(bool ai) const { return ai ? aiPieces_ : enemyPieces_; }
    PieceId general(bool ai) const { return ai ? aiGeneral_ : enemyGeneral_; }
    void restartStopwatch() { stopwatch_->restart(); }
    std::int64_t elapsedMilliseconds() const { return stopwatch_->elapsedMilliseconds(); }

    int nodesSearched_ = 0;
    bool aborted_ = false;
    SearchReport report_;

private:
    int maxDepth_ = 4;
    int nodeLimit_ = 80000;
    int timeLimitMs_ = 4000;
    std::string owner_;
    std::unique_ptr<engine::Stopwatch> ownStopwatch_;
    engine::Stopwatch* stopwatch_;

    LoopBoardState source_;
    std::array<SearchPiece, kSquares> pieces_{};
    int pieceCount_ = 0;
    std::array<PieceId, kSquares> pieceAt_{};
    // The kind on each occupied point, beside pieceAt_ so that a walk along the lines reads it
    // without going through the piece; an empty point keeps whatever stood there last.
    std::array<ChinesePieceType, kSquares> kindAt_{};
    SeatGrid seats_{};
    LineOccupancy lines_;
    PieceList aiPieces_;
    PieceList enemyPieces_;
    std::array<int, 2> placed_{};  // [1] the computer's
    PieceId aiGeneral_ = kNone;
    PieceId enemyGeneral_ = kNone;
};

template <class Fn>
void LoopChineseChessAIBase::forEachCandidate(bool forAI, bool safeBefore, Fn&& fn) const {
    PieceList snapshot = forAI ? aiPieces_ : enemyPieces_;
    // A side safe before the move stays safe after one that leaves its general's lines and
    // diagonal neighbours alone, so only the other moves are tested.
    PieceId ownGeneral = general(forAI);
    PieceId otherGeneral = general(!forAI);
    for (PieceId id : snapshot) {
        int from = pieces_[id].square;
        if (pieceAt_[from] != id) continue;
        std::array<std::int16_t, kMaxTargetsPerPiece> targets;
        int n = 0;
        forEachTargetOf(id, [&](int square) { targets[n++] = static_cast<std::int16_t>(square); });
        bool testAll = !safeBefore || id == ownGeneral || nearGeneral(ownGeneral, from);
        for (int i = 0; i < n; ++i) {
            int to = targets[i];
            PieceId held = pieceAt_[to];
            if (to == from || (held != kNone && pieces_[held].ai == forAI)) continue;
            // Taking the other general ends the game, whatever it leaves attacked.
            bool tested = held != otherGeneral && (testAll || nearGeneral(ownGeneral, to));
            fn(id, from, to, held, tested);
        }
    }
}

template <class Fn>
void LoopChineseChessAIBase::forEachLegalMove(bool forAI, Fn&& fn) {
    forEachCandidate(forAI, sideSafe(forAI),
                     [&](PieceId id, int from, int to, PieceId, bool tested) {
                         PieceId captured = DoMove(id, from, to);
                         bool legal = !tested || sideSafe(forAI);
                         UndoMove(id, from, to, captured);
                         if (legal) fn(id, from, to, captured);
                     });
}

}  // namespace games::chinese_chess::loop
