/*
 * Searches for the computer's move by deepening one ply at a time, making and unmaking moves on a
 * single shared board. A choice starts with BeginChoice, then rootMoves for the buffers, then
 * Deepen on a filled root list. Each make updates the board and the kept evaluation terms, and
 * each unmake rolls both back, so the two must stay strictly nested. An abort travels up through a
 * flag that callers test after every unmake.
 */
#include "games/international_chess/loop/loop_deepening_search.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace games::international_chess::loop {
namespace {

using enum InternationalChessPieceType;

// The stopwatch is read once per this many nodes: a read costs more than a node's own work.
constexpr int kClockNodes = 2048;

}  // namespace

LoopDeepeningSearch::LoopDeepeningSearch(std::string owner, engine::Stopwatch* stopwatch,
                                         DeepeningRules rules)
    : Loop_InternationalChessAIBase(std::move(owner), stopwatch), rules_(rules) {}

bool LoopDeepeningSearch::BeginChoice(const InternationalChessPosition& position) {
    restartStopwatch();
    report_ = {};
    nodesSearched_ = 0;
    aborted_ = false;
    completedDepth_ = 0;
    // The position is loaded before the terms are computed, because FreshTerms reads the board.
    InitialisePosition(position);
    terms_.clear();
    for (bool ai : {true, false}) {
        for (PieceId id : sideList(ai)) terms_.set(id, ai, FreshTerms(id));
    }
    return king(true) != kNone && king(false) != kNone;
}

AIRestlt LoopDeepeningSearch::FillResult(int from, int to, bool promotion) {
    AIRestlt r;
    r.from = {columnOf(from), rowOf(from)};
    r.to = {columnOf(to), rowOf(to)};
    r.promotion = promotion;
    r.promotionType = 后;
    return r;
}

LoopDeepeningSearch::MoveList& LoopDeepeningSearch::rootMoves() {
    // All buffers are sized before the search because Negamax holds a reference to its own ply's
    // list while deeper plies run, and a resize would invalidate it. For depth 4 there are five;
    // the nodes at ply 4 are leaves and leave theirs untouched.
    plyMoves_.resize(static_cast<std::size_t>(std::max(MaxDepth(), 0) + 1));
    plyRanks_.resize(plyMoves_.size());
    for (MoveList& list : plyMoves_) list.reserve(256);
    for (RankList& list : plyRanks_) list.reserve(256);
    return plyMoves_[0];
}

LoopDeepeningSearch::SearchMove LoopDeepeningSearch::Deepen(MoveList& root) {
    // The root list must not be empty. Its first move is the answer if no iteration completes.
    SearchMove best = root.front();
    // Reset once for the whole deepening, so the node limit covers all depths together.
    nodesSearched_ = 0;
    for (int depth = 1; depth <= MaxDepth(); ++depth) {
        if (IsTimeUp()) break;
        aborted_ = false;
        // A regenerated list starts with plain keys. A kept one carries the earlier 200000
        // bonuses, so moves that led before stay high.
        if (!rules_.keepRootList) GenerateSearchMoves(true, root);
        OrderMoves(root, best);
        int alpha = -rules_.bound;
        std::optional<SearchMove> iterationBest;
        for (const SearchMove& m : root) {
            MoveUndo undo = MakeSearchMove(m);
            int score = -Negamax(depth - 1, -rules_.bound, -alpha, false, 1);
            UnmakeSearchMove(m, undo);
            if (aborted_) break;
            // Strictly greater, so of two equal scores the move searched first stays.
            if (score > alpha) {
                iterationBest = m;
                alpha = score;
            }
        }
        // A cut-off iteration is thrown away whole, even if it had found a better move, because
        // its remaining moves were never compared.
        if (aborted_ || !iterationBest) break;
        best = *iterationBest;
        completedDepth_ = depth;
        report_.score = alpha;
        if (alpha > rules_.stopAbove || (rules_.stopOnLoss && alpha < -rules_.stopAbove)) break;
    }
    return best;
}

void LoopDeepeningSearch::GenerateSearchMoves(bool forAI, MoveList& moves) {
    moves.clear();
    forEachLegalMove(
        forAI, [&](PieceId id, int from, int to, const MoveUndo& undo, bool promotion) {
            // The list size before the push becomes `seq`, so it is also the move's index.
            // RankedMove relies on that, and Negamax therefore sorts the ranks and leaves the
            // moves in place.
            moves.push_back({id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to),
                             MoveOrderScore(id, undo, to, promotion), promotion,
                             static_cast<std::int16_t>(moves.size())});
        });
}

LoopDeepeningSearch::MoveUndo LoopDeepeningSearch::MakeSearchMove(const SearchMove& move) {
    // Opens the step that rollBack in UnmakeSearchMove closes.
    terms_.begin();
    bool moverAi = piece(move.Piece).ai;
    auto passantAt = [&](int square) {
        return board().seatAt(square) != kNoSeat &&
               canBePassant(*board().at(square), board().currentLoop());
    };
    // Tested before and after DoMove, since a pawn's state can change with the move: one may lose
    // the chance of being taken in passing, or a double step may create it.
    bool passant = passantAt(move.From) || passantAt(move.To);
    MoveUndo undo = DoMove(move.Piece, move.From, move.To);
    passant = passant || passantAt(move.To);
    if (undo.captured != kNone) terms_.drop(undo.captured, !moverAi);
    // The mover's value and list change; so do the lists that read either cell.
    IndexSet valued, reached;
    valued.insert(move.Piece);
    if (rules_.keepsReach) {
        reached.insert(move.Piece);
        addReadersOf({move.From, true, passant}, reached);
        // The cell left always becomes empty, but the target changes occupancy only when nothing
        // was captured there.
        addReadersOf({move.To, undo.captured == kNone, passant}, reached);
    }
    // A king that moves or falls changes the approach and file terms of the other side.
    if (move.Piece == king(moverAi)) {
        for (PieceId id : sideList(!moverAi)) valued.insert(id);
    }
    if (undo.captured != kNone && undo.captured == king(!moverAi)) {
        for (PieceId id : sideList(moverAi)) valued.insert(id);
    }
    IndexSet changed = reached;
    changed |= valued;
    changed.forEach([&](int changedId) {
        auto id = static_cast<PieceId>(changedId);
        // Starts from the kept terms, so a part that is not recomputed carries over.
        PieceTerms::Terms terms = keptTerms().of(id);
        if (valued.contains(id)) terms.value = FreshValue(id);
        if (reached.contains(id)) FreshReach(id, terms);
        terms_.replace(id, piece(id).ai, terms);
    });
    return undo;
}

void LoopDeepeningSearch::UnmakeSearchMove(const SearchMove& move, const MoveUndo& undo) {
    UndoMove(move.Piece, move.From, move.To, undo);
    terms_.rollBack();
}

void LoopDeepeningSearch::OrderMoves(MoveList& moves, const SearchMove& hashMove) {
    for (SearchMove& m : moves) {
        if (m.Piece == hashMove.Piece && m.From == hashMove.From && m.To == hashMove.To)
            m.Order += 200000;
    }
    // `seq` makes every rank distinct, so the order is repeatable although std::sort is not
    // stable.
    std::sort(moves.begin(), moves.end(),
              [](const SearchMove& a, const SearchMove& b) { return Rank(a) > Rank(b); });
}

void LoopDeepeningSearch::BringNextForward(RankList& ranks, std::size_t next) {
    auto at = ranks.begin() + static_cast<std::ptrdiff_t>(next);
    // The first call only scans for the maximum, which is enough when that move cuts off. The
    // second sorts the rest, and later calls find their place already filled.
    if (next == 0) std::iter_swap(at, std::max_element(at, ranks.end()));
    if (next == 1) std::sort(at, ranks.end(), std::greater<>());
}

int LoopDeepeningSearch::Negamax(int depth, int alpha, int beta, bool aiToMove, int ply) {
    // The score is from the view of the side to move. The 0 returned on abort means nothing and
    // must be discarded by the caller.
    if (++nodesSearched_ > NodeLimit() || (nodesSearched_ % kClockNodes == 0 && IsTimeUp())) {
        aborted_ = true;
        return 0;
    }
    // Kings are tested before depth, so a king taken at the last ply counts as lost rather than
    // evaluated. Counting plies favours the quicker win: MateScore - 3 beats MateScore - 5.
    if (!piece(king(true)).inList) return aiToMove ? ply - MateScore : MateScore - ply;
    if (!piece(king(false)).inList) return aiToMove ? MateScore - ply : ply - MateScore;
    if (depth <= 0) {
        int e = Evaluate();
        return aiToMove ? e : -e;
    }
    MoveList& moves = plyMoves_[static_cast<std::size_t>(ply)];
    GenerateSearchMoves(aiToMove, moves);
    if (moves.empty()) return ply - MateScore;  // no legal move loses: there is no stalemate
    RankList& ranks = plyRanks_[static_cast<std::size_t>(ply)];
    ranks.clear();
    for (const SearchMove& m : moves) ranks.push_back(Rank(m));
    int result = -rules_.bound;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        BringNextForward(ranks, i);
        // An order key of 3 with seq 2 ranks as 196608 + 65533 = 262141; the low sixteen bits then
        // give 65535 - 65533 = 2.
        const SearchMove& m = moves[RankedMove(ranks[i])];
        MoveUndo undo = MakeSearchMove(m);
        int v = -Negamax(depth - 1, -beta, -alpha, !aiToMove, ply + 1);
        UnmakeSearchMove(m, undo);
        // Tested only after the unmake, so an abort still leaves the board and terms as they were.
        if (aborted_) return 0;
        result = std::max(result, v);
        alpha = std::max(alpha, v);
        if (alpha >= beta) break;
    }
    return result;
}

int LoopDeepeningSearch::EvaluatePiece(PieceId id) const {
    const SearchPiece& p = piece(id);
    // A captured piece no longer stands on its recorded square and counts for nothing.
    if (pieceAt(p.square) != id) return 0;
    int x = columnOf(p.square), y = rowOf(p.square);
    int weight = Weight(id);
    int c = CentreBonus(x);
    bool backRank = y == 3 || y == 10;
    switch (PieceKind(id)) {
        case 王:
            return weight + (backRank ? 25 : 0);
        case 后:
        case 马:
            return weight + 5 * c;
        case 象:
            return weight + 3 * c;
        case 车: {
            PieceId opposing = king(!p.ai);
            bool sameFile = opposing != kNone && pieceAt(piece(opposing).square) == opposing &&
                            columnOf(piece(opposing).square) == x;
            return weight + 5 * c + (sameFile ? 30 : 0);
        }
        case 兵: {
            // Both bonuses can apply: a pawn in the other half on row 3 or 10 gains 80 + 60 = 140.
            bool abroad = board().halfOwner(p.square) != board().at(p.square)->seat;
            return weight + (abroad ? 80 : 0) + (backRank ? 60 : 0);
        }
    }
    return weight;
}

int LoopDeepeningSearch::ApproachTerm(PieceId id) const {
    PieceId targetKing = king(!piece(id).ai);
    InternationalChessPieceType kind = PieceKind(id);
    if (targetKing == kNone || !piece(targetKing).inList || kind == 王 || kind == 兵) return 0;
    int dx = std::abs(columnOf(piece(id).square) - columnOf(piece(targetKing).square));
    int dy = std::abs(rowOf(piece(id).square) - rowOf(piece(targetKing).square));
    // Rows go the shorter way round: 10 apart counts as 4. With two columns between, the term is 3
    // * (14 - 2 - 4) = 24.
    int d = dy < 8 ? dy : kRows - dy;
    return 3 * std::max(0, 14 - dx - d);
}

PieceTerms::Terms LoopDeepeningSearch::FreshTerms(PieceId id) const {
    PieceTerms::Terms terms;
    terms.value = FreshValue(id);
    if (rules_.keepsReach) FreshReach(id, terms);
    return terms;
}

void LoopDeepeningSearch::FreshReach(PieceId id, PieceTerms::Terms& terms) const {
    int weight = Weight(id);
    // Cleared first because MakeSearchMove passes in terms still holding the old threats. Pieces
    // of equal weight count as threats too.
    terms.threats = {};
    terms.moves = countTargets(id, [&](int square) {
        if (Weight(pieceAt(square)) >= weight) terms.threats.insert(pieceAt(square));
    });
}

std::optional<AIRestlt> LoopDeepeningSearch::FallbackAnyMove() const {
    for (PieceId id : sideList(true)) {
        int from = piece(id).square;
        if (pieceAt(from) != id) continue;
        std::optional<AIRestlt> found;
        bool pawn = PieceKind(id) == 兵;
        forEachTargetOf(id, [&](int square) {
            // The visit goes on after a hit, so `!found` keeps the first target from being
            // overwritten.
            if (!found && square != from && !IsAIControl(pieceAt(square))) {
                found = FillResult(from, square, pawn && CanPromoteAt(square, id));
            }
        });
        if (found) return found;
    }
    return std::nullopt;
}

std::string LoopDeepeningSearch::SearchSummary(std::optional<int> score) {
    // The report's depth, nodes and abort flag are filled only here, so they stay at their
    // defaults until a summary is asked for.
    report_.depth = completedDepth_;
    report_.nodes = nodesSearched_;
    report_.aborted = aborted_;
    return fmt::format(
        "搜索完成 | 深度: {}/{} | 节点数: {} | 耗时: {}ms | {}节点限制: {} | 时间限制: {}ms | "
        "是否超时中止: {}",
        completedDepth_, MaxDepth(), nodesSearched_, elapsedMs(),
        score ? fmt::format("评估分: {} | ", *score) : std::string(), NodeLimit(), TimeLimitMs(),
        aborted_ ? "True" : "False");
}

}  // namespace games::international_chess::loop
