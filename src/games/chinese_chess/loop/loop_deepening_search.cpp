/*
 * Searches for the computer's move by deepening one ply at a time over a negamax. Moves are made
 * and unmade on the single position held by the base class, while `tally_` and `watchers_` follow
 * along so that safety tests and the evaluation need not rebuild every list. Each make must
 * therefore be matched by an unmake with the same arguments, in reverse order, even when the
 * search is aborted. Deepen refreshes both structures first when the rules keep lists, and
 * rootMoves must have sized the ply buffers before Negamax runs.
 */
#include "games/chinese_chess/loop/loop_deepening_search.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <functional>

namespace games::chinese_chess::loop {
namespace {

// Greater than any weight, so the first attacker's weight replaces it in the minimum.
constexpr int kNoAttacker = INT_MAX;

}  // namespace

LoopDeepeningSearch::LoopDeepeningSearch(std::string owner, engine::Stopwatch* stopwatch,
                                         DeepeningRules rules)
    : LoopChineseChessAIBase(std::move(owner), stopwatch), rules_(rules) {}

LoopDeepeningSearch::MoveList& LoopDeepeningSearch::rootMoves() {
    // Ply plus remaining depth never exceeds MaxDepth, so MaxDepth + 1 buffers are enough. All
    // sizing happens here because Negamax holds references into these vectors, which a resize
    // during the search would leave dangling.
    plyMoves_.resize(static_cast<std::size_t>(std::max(MaxDepth(), 0) + 1));
    for (MoveList& list : plyMoves_) list.reserve(256);
    plyRanks_.resize(plyMoves_.size());
    for (std::vector<std::int64_t>& ranks : plyRanks_) ranks.reserve(256);
    return plyMoves_[0];
}

std::optional<LoopDeepeningSearch::SearchMove> LoopDeepeningSearch::IterativeDeepeningSearch() {
    MoveList& root = rootMoves();
    GenerateSearchMoves(true, root);
    if (root.empty()) return std::nullopt;
    return Deepen(root);
}

LoopDeepeningSearch::SearchMove LoopDeepeningSearch::Deepen(MoveList& root) {
    // A copy, so sorting the root list does not change it. It is the answer if no iteration
    // completes, and it also receives the ordering bonus in the first iteration.
    SearchMove best = root.front();
    nodesSearched_ = 0;
    if (rules_.keptLists) refreshListSummaries();
    if (MaxDepth() < 1) return best;
    for (int depth = 1; depth <= MaxDepth(); ++depth) {
        if (timeUp()) break;
        aborted_ = false;
        // With a budget per iteration, the finished count moves to the report and NodeLimit
        // applies afresh; otherwise one limit covers the whole deepening. The last iteration's
        // count is added after the loop in both cases.
        if (rules_.budgetPerIteration) {
            report_.nodes += nodesSearched_;
            nodesSearched_ = 0;
        }
        if (!rules_.keepRootList) GenerateSearchMoves(true, root);
        OrderMoves(root, &best);
        int alpha = -MateScore;
        std::optional<SearchMove> iterationBest;
        for (const SearchMove& m : root) {
            // At depth 1 the position after the move is only evaluated, hence the `toLeaf`
            // argument; the unmaking must be given the same value.
            PieceId captured = makeSearchMove(m.Piece, m.From, m.To, depth == 1);
            int score = -Negamax(depth - 1, -MateScore, -alpha, false, 1);
            unmakeSearchMove(m.Piece, m.From, m.To, captured, depth == 1);
            // Checked after the unmaking, so the position is restored, and before the score is
            // used, because an aborted Negamax returns a meaningless 0.
            if (aborted_) break;
            // The comparison is strict, so among equal scores the move searched first wins.
            if (score > alpha) {
                iterationBest = m;
                alpha = score;
            }
        }
        // An unfinished iteration is dropped entirely, including any better move it had found, as
        // the remaining moves were not compared with it.
        if (aborted_ || !iterationBest) break;
        best = *iterationBest;
        report_.depth = depth;
        report_.score = alpha;
        // With the default limit of MateScore - 101, a general taken at ply 3 scores MateScore - 3
        // and ends the deepening, as looking further could not change who wins.
        if (alpha > rules_.stopAbove || (rules_.stopOnLoss && alpha < -rules_.stopAbove)) break;
    }
    report_.nodes += nodesSearched_;
    return best;
}

LoopChineseChessAIBase::PieceId LoopDeepeningSearch::makeSearchMove(PieceId piece, int from, int to,
                                                                    bool toLeaf) {
    PieceId captured = DoMove(piece, from, to);
    // Must follow DoMove, because the summaries are read from the position after the move.
    keepListsAfter(piece, from, to, captured, toLeaf);
    return captured;
}

bool LoopDeepeningSearch::makeIfLegal(const SearchMove& m, bool forAI, bool toLeaf,
                                      PieceId& captured) {
    PieceId held = pieceAt(m.To);
    // Read before the move, since making and unmaking a capture changes the victim's place in its
    // list. The 0 is never used: the index matters only for a tested capture.
    int heldIndex = m.tested && held != kNone ? listIndex(held) : 0;
    captured = makeSearchMove(m.Piece, m.From, m.To, toLeaf);
    if (m.tested && !safeInSearch(forAI)) {
        unmakeSearchMove(m.Piece, m.From, m.To, captured, toLeaf);
        // The generation already reordered the lists for this capture; trying it does not again.
        if (captured != kNone) returnToListIndex(captured, heldIndex);
        return false;
    }
    return true;
}

bool LoopDeepeningSearch::safeInSearch(bool side) const {
    if (!rules_.keptLists) return sideSafe(side);
    PieceId g = general(side);
    // A general that is missing, out of its list or no longer on its square counts as unsafe,
    // which covers positions where it has just been captured.
    if (g == kNone || !piece(g).inList || pieceAt(piece(g).square) != g) return false;
    // The general is attacked when it stands on a capture entry of a list of the other side.
    bool attacked = false;
    tally_.attackers().forEach([&](int id) {
        attacked = attacked ||
                   (piece(static_cast<PieceId>(id)).ai != side && tally_[id].victims.contains(g));
    });
    return !attacked && !IsGeneralsFacing();
}

void LoopDeepeningSearch::keepListsAfter(PieceId piece, int from, int to, PieceId captured,
                                         bool toLeaf) {
    if (!rules_.keptLists) return;
    // Only the mover and the lists that see either square can change; a captured piece keeps its
    // summary for the unmaking.
    PieceSet touched;
    touched.insert(piece);
    addLinesTouching(from, touched);
    addLinesTouching(to, touched);
    // `watchers_` still describes the position before the move here, since moveWatchers runs last;
    // the mover itself was inserted above.
    touched |= watchers_.at(from);
    touched |= watchers_.at(to);
    if (captured != kNone) touched.erase(captured);
    // A general's step moves the file that the other side's chariots and cannons are aligned on.
    bool generalStep = PieceKind(piece) == ChinesePieceType::将;
    if (generalStep) {
        for (PieceId other : sideList(!this->piece(piece).ai)) {
            ChinesePieceType kind = PieceKind(other);
            if (kind == ChinesePieceType::车 || kind == ChinesePieceType::炮) touched.insert(other);
        }
    }
    // Opens the record that takeBack undoes, so there must be exactly one for every search move,
    // even when no list changes.
    tally_.startMove();
    if (captured != kNone) tally_.drop(captured);
    touched.forEach([&](int id) {
        ListSummary summary = listSummary(static_cast<PieceId>(id));
        // A piece that stayed put with its list unchanged keeps its terms, unless a general moved.
        if (id != piece && !generalStep && summary == tally_[id]) return;
        tally_.change(id, summary, listTerms(static_cast<PieceId>(id), summary));
    });
    // The watchers are read only when a further move is made, which does not happen from a leaf.
    if (!toLeaf) moveWatchers(piece, from, to, captured);
}

void LoopDeepeningSearch::moveWatchers(PieceId piece, int from, int to, PieceId captured) {
    // The piece stands on `to` when the move is made and on `from` when it is taken back.
    bool made = this->piece(piece).square == to;
    watchers_.unwatch(PieceKind(piece), made ? from : to, piece);
    watchers_.watch(PieceKind(piece), made ? to : from, piece);
    if (captured == kNone) return;
    if (made) {
        watchers_.unwatch(PieceKind(captured), to, captured);
    } else {
        watchers_.watch(PieceKind(captured), to, captured);
    }
}

void LoopDeepeningSearch::unmakeSearchMove(PieceId piece, int from, int to, PieceId captured,
                                           bool toLeaf) {
    UndoMove(piece, from, to, captured);
    if (!rules_.keptLists) return;
    tally_.takeBack();
    if (!toLeaf) moveWatchers(piece, from, to, captured);
}

void LoopDeepeningSearch::refreshListSummaries() {
    tally_.clear();
    watchers_.clear();
    for (bool ai : {true, false}) {
        for (PieceId id : sideList(ai)) {
            watchers_.watch(PieceKind(id), piece(id).square, id);
            ListSummary summary = listSummary(id);
            tally_.add(id, summary, listTerms(id, summary));
        }
    }
}

void LoopDeepeningSearch::GenerateSearchMoves(bool forAI, MoveList& moves) {
    moves.clear();
    forEachLegalMove(forAI, [&](PieceId id, int from, int to, PieceId captured) {
        // `seq` is the list size before the insertion, so it equals the move's index; `tested` is
        // false because these moves are already legal.
        moves.push_back({id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to),
                         MoveOrderScore(id, captured, from, to),
                         static_cast<std::int16_t>(moves.size()), false});
    });
}

void LoopDeepeningSearch::GenerateCandidates(bool forAI, MoveList& moves,
                                             std::vector<std::int64_t>& ranks) {
    moves.clear();
    ranks.clear();
    forEachCandidate(
        forAI, safeInSearch(forAI), [&](PieceId id, int from, int to, PieceId held, bool tested) {
            // Comes before the key is computed and the move is stored, so that the list order met
            // by later candidates is the one a made and unmade capture would leave.
            if (held != kNone) moveToListEnd(held);
            moves.push_back({id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to),
                             MoveOrderScore(id, held, from, to),
                             static_cast<std::int16_t>(moves.size()), tested});
            // Only `ranks` is reordered later; `moves` stays in generation order, which is what
            // allows a rank to be turned back into an index.
            ranks.push_back(rank(moves.back()));
        });
}

void LoopDeepeningSearch::bringNext(std::vector<std::int64_t>& ranks, std::size_t i) {
    auto at = ranks.begin() + static_cast<std::ptrdiff_t>(i);
    // Relies on being called with i = 0, 1, 2 and so on without gaps: step 0 brings the maximum to
    // the front, step 1 sorts the rest, and later steps find their rank in place.
    if (i == 0) {
        std::iter_swap(at, std::max_element(at, ranks.end()));
    } else if (i == 1) {
        std::sort(at, ranks.end(), std::greater<>());
    }
}

void LoopDeepeningSearch::OrderMoves(MoveList& moves, const SearchMove* hashMove) {
    if (hashMove) {
        for (SearchMove& m : moves) {
            // Start and target squares identify a move, since a square holds one piece. If the
            // root list is kept between iterations, the bonus adds up for a move that stays best.
            if (m.From == hashMove->From && m.To == hashMove->To) m.Order += 200000;
        }
    }
    std::sort(moves.begin(), moves.end(),
              [](const SearchMove& a, const SearchMove& b) { return rank(a) > rank(b); });
}

int LoopDeepeningSearch::captureKey(PieceId moving, PieceId captured, int from, int to) {
    // A soldier's weight follows its list, which the move changes; the victim's does not change,
    // as the point the mover leaves counts in its list whether empty or held by the mover.
    int moverWeight = GetPieceWeight(moving);
    if (PieceKind(moving) == ChinesePieceType::卒) {
        // Plain DoMove and UndoMove leave `tally_` and `watchers_` untouched, which is enough for
        // reading one weight.
        PieceId taken = DoMove(moving, from, to);
        moverWeight = GetPieceWeight(moving);
        UndoMove(moving, from, to, taken);
    }
    // A mover of weight 100 taking a victim of weight 400 gets 6400 - 100 + 10000 = 16300. The
    // factor 16 lets the victim's weight dominate, with the mover's weight favouring the cheaper
    // attacker.
    int score = 16 * GetPieceWeight(captured) - moverWeight + 10000;
    return PieceKind(captured) == ChinesePieceType::将 ? score + 500000 : score;
}

// Returns the score from the view of the side to move, hence the sign change and the swapped
// window at each recursion. It is fail-soft: the result may lie outside the window. After an abort
// the returned 0 must be ignored, and callers check `aborted_` for that.
int LoopDeepeningSearch::Negamax(int depth, int alpha, int beta, bool aiToMove, int ply) {
    if (++nodesSearched_ > NodeLimit() || (nodesSearched_ % ClockNodes == 0 && timeUp())) {
        aborted_ = true;
        return 0;
    }
    // Adding the ply makes a later loss less bad and an earlier win better: the computer to move
    // at ply 2 without its general scores 2 - MateScore, while the same at ply 4 scores 4 -
    // MateScore.
    if (!piece(general(true)).inList) return aiToMove ? ply - MateScore : MateScore - ply;
    if (!piece(general(false)).inList) return aiToMove ? MateScore - ply : ply - MateScore;
    std::uint64_t key = 0;
    if (std::optional<int> known = recall(aiToMove, depth, alpha, key)) return *known;
    if (depth <= 0) {
        int e = Evaluate();
        return aiToMove ? e : -e;
    }
    MoveList& moves = plyMoves_[static_cast<std::size_t>(ply)];
    std::vector<std::int64_t>& ranks = plyRanks_[static_cast<std::size_t>(ply)];
    GenerateCandidates(aiToMove, moves, ranks);
    int alphaAtEntry = alpha;
    int result = -MateScore;
    bool anyLegal = false;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        bringNext(ranks, i);
        // A rank made from key 10000 and seq 2 ends in 65535 - 2 = 65533 in its low 16 bits, which
        // gives index 2 again. The move is copied out of this ply's buffer; deeper calls fill the
        // buffers of later plies.
        SearchMove m = moves[indexOfRank(ranks[i])];
        PieceId captured = kNone;
        if (!makeIfLegal(m, aiToMove, depth == 1, captured)) continue;
        anyLegal = true;
        int v = -Negamax(depth - 1, -beta, -alpha, !aiToMove, ply + 1);
        unmakeSearchMove(m.Piece, m.From, m.To, captured, depth == 1);
        if (aborted_) return 0;
        result = std::max(result, v);
        alpha = std::max(alpha, v);
        // A cut-off leaves moves untried, so the result is only a lower bound and remember() is
        // skipped.
        if (alpha >= beta) return result;
    }
    // Having no legal move loses whether or not the general is attacked.
    if (!anyLegal) return ply - MateScore;
    // The entry value of alpha is passed because alpha has moved since: a result not above it is
    // only an upper bound on the node's score.
    remember(key, depth, alphaAtEntry, result);
    return result;
}

// ---- the evaluation, from the computer's side ----

int LoopDeepeningSearch::EvaluateWith(const EvaluationTerms& terms) {
    // Weights and file terms are kept by make and unmake, the list and aligned terms by the
    // search's moves.
    int score = placedTotal(true) - placedTotal(false) + tally_.listed() +
                tally_.aligned() * terms.alignedBonus;
    if (!terms.hangingPieces) return score;
    // A piece attacked by one no heavier than itself hangs; a capture's victim is a piece of the
    // other side.
    PieceSet attacked;
    tally_.attackers().forEach([&](int id) { attacked |= tally_[id].victims; });
    // Only the attacked pieces are reset; other entries may hold values from earlier leaves and
    // are not read.
    attacked.forEach([&](int id) { attackMin_[id] = kNoAttacker; });
    tally_.attackers().forEach([&](int id) {
        int weight = listedWeight(static_cast<PieceId>(id));
        tally_[id].victims.forEach(
            [&](int victim) { attackMin_[victim] = std::min(attackMin_[victim], weight); });
    });
    if (attacked.contains(general(true))) score -= 30;
    attacked.forEach([&](int id) {
        int weight = listedWeight(static_cast<PieceId>(id));
        // A computer's piece of weight 400 whose lightest attacker weighs 200 costs 3 * 400 / 4 =
        // 300, and the same piece of the other side gains 300. An attacker of equal weight counts
        // too.
        if (attackMin_[id] <= weight) score += (piece(id).ai ? -1 : 1) * (3 * weight / 4);
    });
    return score;
}

int LoopDeepeningSearch::listedWeight(PieceId id) const {
    ChinesePieceType kind = PieceKind(id);
    // The 80 for a soldier with more than one entry matches the 80 added in listTerms, so the two
    // must be changed together.
    int weight = PieceWeights[static_cast<std::size_t>(kind)];
    return kind == ChinesePieceType::卒 && tally_[id].count > 1 ? weight + 80 : weight;
}

ListTerms LoopDeepeningSearch::listTerms(PieceId id, const ListSummary& summary) const {
    using enum ChinesePieceType;
    ChinesePieceType kind = PieceKind(id);
    int sign = piece(id).ai ? 1 : -1;
    // A computer's soldier with 3 entries gives 9 + 145 = 154, and the other side's gives -154.
    int listed = 3 * summary.count;
    if (kind == 卒 && summary.count > 1) listed += 80 + 65;
    // A chariot or cannon on the file of the other side's general.
    bool aligned = (kind == 车 || kind == 炮) &&
                   columnOf(piece(id).square) == columnOf(piece(general(!piece(id).ai)).square);
    // The aligned share is kept as a bare sign, apart from the listed sum, because EvaluateWith
    // multiplies it by a bonus that differs between generations.
    return {sign * listed, aligned ? sign : 0};
}

std::optional<LoopMove> LoopDeepeningSearch::FallbackAnyMove() const {
    for (PieceId id : sideList(true)) {
        int from = piece(id).square;
        if (pieceAt(from) != id) continue;
        std::optional<LoopMove> found;
        forEachTargetOf(id, [&](int square) {
            // The walk over targets is not stopped, so `found` keeps the first match. The piece's
            // own square and squares held by the computer's pieces are passed over.
            if (!found && square != from && !IsAIControl(pieceAt(square)))
                found = toMove(from, square);
        });
        if (found) return found;
    }
    return std::nullopt;
}

}  // namespace games::chinese_chess::loop
