#include "games/chinese_chess/loop/loop_deepening_search.h"

#include <algorithm>
#include <climits>

namespace games::chinese_chess::loop {
namespace {

constexpr int kNoAttacker = INT_MAX;

}  // namespace

LoopDeepeningSearch::LoopDeepeningSearch(std::string owner, engine::Stopwatch* stopwatch,
                                         DeepeningRules rules)
    : LoopChineseChessAIBase(std::move(owner), stopwatch), rules_(rules) {}

LoopDeepeningSearch::MoveList& LoopDeepeningSearch::rootMoves() {
    plyMoves_.resize(static_cast<std::size_t>(std::max(MaxDepth(), 0) + 1));
    for (MoveList& list : plyMoves_) list.reserve(256);
    return plyMoves_[0];
}

std::optional<LoopDeepeningSearch::SearchMove> LoopDeepeningSearch::IterativeDeepeningSearch() {
    MoveList& root = rootMoves();
    GenerateSearchMoves(true, root);
    if (root.empty()) return std::nullopt;
    return Deepen(root);
}

LoopDeepeningSearch::SearchMove LoopDeepeningSearch::Deepen(MoveList& root) {
    SearchMove best = root.front();
    nodesSearched_ = 0;
    if (MaxDepth() < 1) return best;
    for (int depth = 1; depth <= MaxDepth(); ++depth) {
        if (timeUp()) break;
        aborted_ = false;
        if (rules_.budgetPerIteration) {
            report_.nodes += nodesSearched_;
            nodesSearched_ = 0;
        }
        if (!rules_.keepRootList) GenerateSearchMoves(true, root);
        OrderMoves(root, &best);
        int alpha = -MateScore;
        std::optional<SearchMove> iterationBest;
        for (const SearchMove& m : root) {
            PieceId captured = DoMove(m.Piece, m.From, m.To);
            int score = -Negamax(depth - 1, -MateScore, -alpha, false, 1);
            UndoMove(m.Piece, m.From, m.To, captured);
            if (aborted_) break;
            if (score > alpha) {
                iterationBest = m;
                alpha = score;
            }
        }
        if (aborted_ || !iterationBest) break;
        best = *iterationBest;
        report_.depth = depth;
        report_.score = alpha;
        if (alpha > rules_.stopAbove || (rules_.stopOnLoss && alpha < -rules_.stopAbove)) break;
    }
    report_.nodes += nodesSearched_;
    return best;
}

void LoopDeepeningSearch::GenerateSearchMoves(bool forAI, MoveList& moves) {
    moves.clear();
    forEachLegalMove(forAI, [&](PieceId id, int from, int to, PieceId captured) {
        moves.push_back({id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to),
                         MoveOrderScore(id, captured, to),
                         static_cast<std::int16_t>(moves.size())});
    });
}

void LoopDeepeningSearch::OrderMoves(MoveList& moves, const SearchMove* hashMove) {
    if (hashMove) {
        for (SearchMove& m : moves) {
            if (m.From == hashMove->From && m.To == hashMove->To) m.Order += 200000;
        }
    }
    std::sort(moves.begin(), moves.end(), [](const SearchMove& a, const SearchMove& b) {
        return a.Order != b.Order ? a.Order > b.Order : a.seq < b.seq;
    });
}

int LoopDeepeningSearch::CaptureOrderScore(PieceId moving, PieceId captured) const {
    if (captured == kNone) return 0;
    int score = 16 * GetPieceWeight(captured) - GetPieceWeight(moving) + 10000;
    return PieceKind(captured) == ChinesePieceType::将 ? score + 500000 : score;
}

int LoopDeepeningSearch::Negamax(int depth, int alpha, int beta, bool aiToMove, int ply) {
    if (++nodesSearched_ > NodeLimit() || (nodesSearched_ % ClockNodes == 0 && timeUp())) {
        aborted_ = true;
        return 0;
    }
    if (!piece(general(true)).inList) return aiToMove ? ply - MateScore : MateScore - ply;
    if (!piece(general(false)).inList) return aiToMove ? MateScore - ply : ply - MateScore;
    std::uint64_t key = 0;
    if (std::optional<int> known = recall(aiToMove, depth, alpha, key)) return *known;
    if (depth <= 0) {
        int e = Evaluate();
        return aiToMove ? e : -e;
    }
    MoveList& moves = plyMoves_[static_cast<std::size_t>(ply)];
    GenerateSearchMoves(aiToMove, moves);
    if (moves.empty()) return ply - MateScore;
    OrderMoves(moves, nullptr);
    int alphaAtEntry = alpha;
    int result = -MateScore;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SearchMove m = moves[i];  // deeper plies use other buffers, but keep a copy all the same
        PieceId captured = DoMove(m.Piece, m.From, m.To);
        int v = -Negamax(depth - 1, -beta, -alpha, !aiToMove, ply + 1);
        UndoMove(m.Piece, m.From, m.To, captured);
        if (aborted_) return 0;
        result = std::max(result, v);
        alpha = std::max(alpha, v);
        if (alpha >= beta) return result;
    }
    remember(key, depth, alphaAtEntry, result);
    return result;
}

// ---- the evaluation, from the computer's side ----

int LoopDeepeningSearch::EvaluateWith(const EvaluationTerms& terms) {
    if (terms.hangingPieces) {
        for (bool ai : {true, false}) {
            for (PieceId id : sideList(ai)) attackMin_[id] = kNoAttacker;
        }
    }
    // Weights and file terms are kept by make and unmake; what depends on the lists is added.
    int score = placedTotal(true) - placedTotal(false);
    for (bool ai : {true, false}) {
        int sign = ai ? 1 : -1;
        int opposingFile = columnOf(piece(general(!ai)).square);
        for (PieceId id : sideList(ai)) {
            // A capture's victim is a piece of the other side: its lightest attacker is noted.
            std::array<PieceId, kMaxTargetsPerPiece> victims;
            int taken = 0;
            int moves = countTargets(id, [&](int square) { victims[taken++] = pieceAt(square); });
            ChinesePieceType kind = PieceKind(id);
            int weight = PieceWeights[static_cast<std::size_t>(kind)];
            int listed = 3 * moves;
            if (kind == ChinesePieceType::卒 && moves > 1) {
                weight += 80;
                listed += 80 + 65;
            } else if ((kind == ChinesePieceType::车 || kind == ChinesePieceType::炮) &&
                       columnOf(piece(id).square) == opposingFile) {
                listed += terms.alignedBonus;
            }
            if (terms.hangingPieces) {
                for (int i = 0; i < taken; ++i)
                    attackMin_[victims[i]] = std::min(attackMin_[victims[i]], weight);
            }
            weightOf_[id] = weight;
            score += sign * listed;
        }
    }
    if (!terms.hangingPieces) return score;
    if (attackMin_[general(true)] != kNoAttacker) score -= 30;
    for (bool ai : {true, false}) {
        int sign = ai ? -1 : 1;
        for (PieceId id : sideList(ai)) {
            int weight = weightOf_[id];
            if (attackMin_[id] <= weight) score += sign * (3 * weight / 4);
        }
    }
    return score;
}

std::optional<LoopMove> LoopDeepeningSearch::FallbackAnyMove() const {
    for (PieceId id : sideList(true)) {
        int from = piece(id).square;
        if (pieceAt(from) != id) continue;
        std::optional<LoopMove> found;
        forEachTargetOf(id, [&](int square) {
            if (!found && square != from && !IsAIControl(pieceAt(square)))
                found = toMove(from, square);
        });
        if (found) return found;
    }
    return std::nullopt;
}

}  // namespace games::chinese_chess::loop
