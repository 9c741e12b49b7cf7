/*
 * Picks the owner's move by plain minimax. AIBestMove() loads the board into the base's working
 * position, then makes, scores and unmakes each root move, collecting those that share the best
 * score for a random draw. Minimax() alternates the sides down to depth 0, where EvaluateBoard()
 * sums weights and placement. All levels share one position, so each DoMove() needs its UndoMove()
 * before the next move is tried.
 */
#include "games/chinese_chess/loop/loop_chinese_chess_ai.h"

#include <algorithm>
#include <climits>

namespace games::chinese_chess::loop {
namespace {

constexpr int kLostGeneral = 999999;

}  // namespace

LoopChineseChessAI::LoopChineseChessAI(std::string owner, engine::RandomSource* random)
    : LoopChineseChessAI(std::move(owner), random, 2, Ordering::PieceByPiece) {}

LoopChineseChessAI::LoopChineseChessAI(std::string owner, engine::RandomSource* random,
                                       int maxDepth, Ordering ordering)
    : LoopChineseChessAIBase(std::move(owner), nullptr), ordering_(ordering), random_(random) {
    // A source passed in is not owned and has to outlive the player; ownRandom_ is filled just
    // when none is given.
    if (!random_) {
        ownRandom_ = std::make_unique<engine::Random>();
        random_ = ownRandom_.get();
    }
    setLimits(maxDepth, NodeLimit(), TimeLimitMs());
}

std::optional<LoopMove> LoopChineseChessAI::AIBestMove(const LoopBoardState& board) {
    report_ = {};
    nodesSearched_ = 0;
    InitialisePosition(board);
    depthMoves_.resize(static_cast<std::size_t>(std::max(MaxDepth(), 1)));
    // Buffer 0 is free for the root, because Minimax() returns at depth 0 before it takes a
    // buffer; inner nodes use 1 to MaxDepth() - 1.
    TripleList& root = depthMoves_[0];
    BuildOrderedMoves(true, true, root);
    int best = INT_MIN;
    std::vector<LoopMove> ties;
    for (const Triple& m : root) {
        PieceId captured = DoMove(m.piece, m.from, m.to);
        if (!IsGeneralsFacing()) {
            // One below the best so far, so that a reply meeting it exactly is an exact score and
            // a move that is only bounded by it never joins the tie.
            int alpha = best == INT_MIN ? INT_MIN : best - 1;
            // With best at 40, alpha is 39: a reply worth 40 leaves the window open and the move
            // ties, while a reply worth 39 cuts off and the move stays below the tie.
            int score = Minimax(MaxDepth() - 1, alpha, INT_MAX, false);
            LoopMove move{coordOf(m.from), coordOf(m.to)};
            if (score > best) {
                ties.assign(1, move);
                best = score;
            } else if (score == best) {
                ties.push_back(move);
            }
        }
        UndoMove(m.piece, m.from, m.to, captured);
    }
    report_.depth = MaxDepth();
    report_.nodes = nodesSearched_;
    report_.score = best;
    if (!ties.empty())
        return ties[static_cast<std::size_t>(random_->range(0, static_cast<int>(ties.size())))];
    // Reached when no root move passed the facing test; the fallback does not apply that test.
    return FirstTargetOfAnyPiece();
}

void LoopChineseChessAI::BuildOrderedMoves(bool ai, bool root, TripleList& moves) const {
    moves.clear();
    PieceList pieces = sideList(ai);
    bool reversed = ordering_ == Ordering::PieceByPiece && !root;
    for (int i = 0; i < pieces.size(); ++i) {
        PieceId id = pieces[reversed ? pieces.size() - 1 - i : i];
        int from = piece(id).square;
        if (pieceAt(from) != id) continue;
        forEachTargetOf(id, [&](int to) {
            PieceId held = pieceAt(to);
            if (to == from || (held != kNone && piece(held).ai == ai)) return;
            moves.push_back({id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to)});
        });
    }
    if (ordering_ == Ordering::CapturesFirst) {
        // Stable, so captures and quiet moves each keep the order of the side's list.
        std::stable_partition(moves.begin(), moves.end(),
                              [this](const Triple& m) { return pieceAt(m.to) != kNone; });
    }
}

// True both for a side that started without a general and for one whose general has been captured,
// which DoMove() marks by clearing inList.
bool LoopChineseChessAI::lacksGeneral(bool ai) const {
    PieceId g = general(ai);
    return g == kNone || !piece(g).inList;
}

int LoopChineseChessAI::Minimax(int depth, int alpha, int beta, bool isMaximizing) {
    ++nodesSearched_;
    if (lacksGeneral(true)) return -kLostGeneral;
    if (lacksGeneral(false)) return kLostGeneral;
    if (depth <= 0) return EvaluateBoard();
    // The reference stays valid through the recursion: deeper calls fill buffers with lower
    // indices, and the outer vector is not resized during a search.
    TripleList& moves = depthMoves_[static_cast<std::size_t>(depth)];
    BuildOrderedMoves(isMaximizing, false, moves);
    std::optional<int> result;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        Triple m = moves[i];
        PieceId captured = DoMove(m.piece, m.from, m.to);
        if (IsGeneralsFacing()) {
            UndoMove(m.piece, m.from, m.to, captured);
            continue;
        }
        int child = Minimax(depth - 1, alpha, beta, !isMaximizing);
        UndoMove(m.piece, m.from, m.to, captured);
        if (isMaximizing) {
            alpha = std::max(alpha, child);
            result = std::max(result.value_or(INT_MIN), child);
        } else {
            beta = std::min(beta, child);
            result = std::min(result.value_or(INT_MAX), child);
        }
        // Once alpha reaches beta the window stays closed for this node. Captures-first ordering
        // then leaves the node; piece by piece, the rest of this piece's targets are skipped, and
        // each later piece gets one move searched that passes the facing test before its own rest
        // is skipped.
        if (alpha < beta) continue;
        if (ordering_ == Ordering::CapturesFirst) break;
        while (i + 1 < moves.size() && moves[i + 1].piece == m.piece) ++i;
    }
    // Without a move that passes the facing test, the side to move is scored as having lost its
    // general.
    return result.value_or(isMaximizing ? -kLostGeneral : kLostGeneral);
}

// Scored from the owner's side whoever is to move, so Minimax() maximizes or minimizes instead of
// negating.
int LoopChineseChessAI::EvaluateBoard() const {
    int score = 0;
    for (PieceId id : sideList(true)) score += GetPieceWeight(id) + GetPositionalBonus(id);
    for (PieceId id : sideList(false)) score -= GetPieceWeight(id) + GetPositionalBonus(id);
    return score;
}

int LoopChineseChessAI::GetPositionalBonus(PieceId id) const {
    using enum ChinesePieceType;
    const SearchPiece& p = piece(id);
    if (pieceAt(p.square) != id) return 0;
    int x = columnOf(p.square);
    PieceId opposing = general(!p.ai);
    bool onGeneralFile = (p.piece.kind == 车 || p.piece.kind == 炮) && opposing != kNone &&
                         piece(opposing).inList && columnOf(piece(opposing).square) == x;
    // Two points are lost per file away from the middle file 4. A chariot on file 2 with the
    // opposing general on that file gets 23 - 4 = 19; a soldier on file 4 gets 8, and 13 with the
    // addition below.
    int bonus = (onGeneralFile ? 23 : 8) - 2 * (x > 4 ? x - 4 : 4 - x);
    return p.piece.kind == 卒 ? bonus + 5 : bonus;
}

std::optional<LoopMove> LoopChineseChessAI::FirstTargetOfAnyPiece() const {
    for (PieceId id : sideList(true)) {
        int from = piece(id).square;
        if (pieceAt(from) != id) continue;
        std::optional<LoopMove> first;
        forEachTargetOf(id, [&](int to) {
            if (!first) first = LoopMove{coordOf(from), coordOf(to)};
        });
        if (first) return first;
    }
    return std::nullopt;
}

}  // namespace games::chinese_chess::loop
