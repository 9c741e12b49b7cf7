#include "games/chinese_chess/loop/loop_deepening_search.h"

#include <algorithm>
#include <bit>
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
    if (rules_.keptLists) refreshListSummaries();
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
            PieceId captured = makeSearchMove(m.Piece, m.From, m.To);
            int score = -Negamax(depth - 1, -MateScore, -alpha, false, 1);
            unmakeSearchMove(m.Piece, m.From, m.To, captured);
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

LoopChineseChessAIBase::PieceId LoopDeepeningSearch::makeSearchMove(PieceId piece, int from,
                                                                    int to) {
    PieceId captured = DoMove(piece, from, to);
    keepListsAfter(piece, from, to, captured);
    return captured;
}

bool LoopDeepeningSearch::makeIfLegal(const SearchMove& m, bool forAI, PieceId& captured) {
    PieceId held = pieceAt(m.To);
    int heldIndex = m.tested && held != kNone ? listIndex(held) : 0;
    captured = DoMove(m.Piece, m.From, m.To);
    if (m.tested && !sideSafe(forAI)) {
        UndoMove(m.Piece, m.From, m.To, captured);
        // The generation already reordered the lists for this capture; trying it does not again.
        if (captured != kNone) returnToListIndex(captured, heldIndex);
        return false;
    }
    keepListsAfter(m.Piece, m.From, m.To, captured);
    return true;
}

void LoopDeepeningSearch::keepListsAfter(PieceId piece, int from, int to, PieceId captured) {
    if (!rules_.keptLists) return;
    // Only the mover and the lists that see either square can change; a captured piece keeps its
    // summary for the unmaking.
    PieceSet touched;
    touched.insert(piece);
    addListsTouching(from, touched);
    addListsTouching(to, touched);
    tally_.startMove();
    if (captured != kNone) tally_.drop(captured);
    touched.forEach([&](int id) {
        ListSummary summary = listSummary(static_cast<PieceId>(id));
        tally_.change(id, summary, listTerm(static_cast<PieceId>(id), summary));
    });
}

void LoopDeepeningSearch::unmakeSearchMove(PieceId piece, int from, int to, PieceId captured) {
    UndoMove(piece, from, to, captured);
    if (rules_.keptLists) tally_.takeBack();
}

void LoopDeepeningSearch::refreshListSummaries() {
    tally_.clear();
    for (bool ai : {true, false}) {
        for (PieceId id : sideList(ai)) {
            ListSummary summary = listSummary(id);
            tally_.add(id, summary, listTerm(id, summary));
        }
    }
}

void LoopDeepeningSearch::GenerateSearchMoves(bool forAI, MoveList& moves) {
    moves.clear();
    forEachLegalMove(forAI, [&](PieceId id, int from, int to, PieceId captured) {
        moves.push_back({id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to),
                         MoveOrderScore(id, captured, from, to),
                         static_cast<std::int16_t>(moves.size()), false});
    });
}

void LoopDeepeningSearch::GenerateCandidates(bool forAI, MoveList& moves) {
    moves.clear();
    forEachCandidate(forAI, [&](PieceId id, int from, int to, PieceId held, bool tested) {
        if (held != kNone) moveToListEnd(held);
        moves.push_back({id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to),
                         MoveOrderScore(id, held, from, to),
                         static_cast<std::int16_t>(moves.size()), tested});
    });
}

void LoopDeepeningSearch::bringNext(MoveList& moves, std::size_t i) {
    constexpr std::size_t kPickedOneByOne = 2;
    if (i < kPickedOneByOne) {
        auto best = std::min_element(moves.begin() + static_cast<std::ptrdiff_t>(i), moves.end(),
                                     searchedBefore);
        std::iter_swap(moves.begin() + static_cast<std::ptrdiff_t>(i), best);
    } else if (i == kPickedOneByOne) {
        std::sort(moves.begin() + static_cast<std::ptrdiff_t>(i), moves.end(), searchedBefore);
    }
}

void LoopDeepeningSearch::OrderMoves(MoveList& moves, const SearchMove* hashMove) {
    if (hashMove) {
        for (SearchMove& m : moves) {
            if (m.From == hashMove->From && m.To == hashMove->To) m.Order += 200000;
        }
    }
    std::sort(moves.begin(), moves.end(), searchedBefore);
}

int LoopDeepeningSearch::CaptureOrderScore(PieceId moving, PieceId captured, int from, int to) {
    if (captured == kNone) return 0;
    // A soldier's weight follows its list, which the move changes; the victim's does not change,
    // as the point the mover leaves counts in its list whether empty or held by the mover.
    int moverWeight = GetPieceWeight(moving);
    if (PieceKind(moving) == ChinesePieceType::卒) {
        PieceId taken = DoMove(moving, from, to);
        moverWeight = GetPieceWeight(moving);
        UndoMove(moving, from, to, taken);
    }
    int score = 16 * GetPieceWeight(captured) - moverWeight + 10000;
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
    GenerateCandidates(aiToMove, moves);
    int alphaAtEntry = alpha;
    int result = -MateScore;
    bool anyLegal = false;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        bringNext(moves, i);
        SearchMove m = moves[i];  // deeper plies use other buffers, but keep a copy all the same
        PieceId captured = kNone;
        if (!makeIfLegal(m, aiToMove, captured)) continue;
        anyLegal = true;
        int v = -Negamax(depth - 1, -beta, -alpha, !aiToMove, ply + 1);
        unmakeSearchMove(m.Piece, m.From, m.To, captured);
        if (aborted_) return 0;
        result = std::max(result, v);
        alpha = std::max(alpha, v);
        if (alpha >= beta) return result;
    }
    if (!anyLegal) return ply - MateScore;
    remember(key, depth, alphaAtEntry, result);
    return result;
}

// ---- the evaluation, from the computer's side ----

int LoopDeepeningSearch::EvaluateWith(const EvaluationTerms& terms) {
    // Weights and file terms are kept by make and unmake, the list terms by the search's moves.
    int score = placedTotal(true) - placedTotal(false) + tally_.total();
    for (bool ai : {true, false}) {
        // A chariot or cannon on the file of the other side's general.
        int file = columnOf(piece(general(!ai)).square);
        for (std::uint32_t rows = lineOccupancy().file(file); rows; rows &= rows - 1) {
            const SearchPiece& p = piece(pieceAt(squareOf(file, std::countr_zero(rows))));
            ChinesePieceType kind = p.piece.kind;
            if (p.ai == ai && (kind == ChinesePieceType::车 || kind == ChinesePieceType::炮))
                score += ai ? terms.alignedBonus : -terms.alignedBonus;
        }
    }
    if (!terms.hangingPieces) return score;
    // A piece attacked by one no heavier than itself hangs; a capture's victim is a piece of the
    // other side.
    PieceSet attacked;
    tally_.attackers().forEach([&](int id) { attacked |= tally_[id].victims; });
    attacked.forEach([&](int id) { attackMin_[id] = kNoAttacker; });
    tally_.attackers().forEach([&](int id) {
        int weight = listedWeight(static_cast<PieceId>(id));
        tally_[id].victims.forEach(
            [&](int victim) { attackMin_[victim] = std::min(attackMin_[victim], weight); });
    });
    if (attacked.contains(general(true))) score -= 30;
    attacked.forEach([&](int id) {
        int weight = listedWeight(static_cast<PieceId>(id));
        if (attackMin_[id] <= weight) score += (piece(id).ai ? -1 : 1) * (3 * weight / 4);
    });
    return score;
}

int LoopDeepeningSearch::listedWeight(PieceId id) const {
    ChinesePieceType kind = PieceKind(id);
    int weight = PieceWeights[static_cast<std::size_t>(kind)];
    return kind == ChinesePieceType::卒 && tally_[id].count > 1 ? weight + 80 : weight;
}

int LoopDeepeningSearch::listTerm(PieceId id, const ListSummary& summary) const {
    int listed = 3 * summary.count;
    if (PieceKind(id) == ChinesePieceType::卒 && summary.count > 1) listed += 80 + 65;
    return piece(id).ai ? listed : -listed;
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
