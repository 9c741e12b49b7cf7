/*
 * Picks the computer's move by iterative deepening. AIBestMove sets up the search position,
 * settles the cases that need no search, and otherwise gives the root moves to the inherited
 * Deepen. The overrides supply the base search with move ordering and position scores. Scores are
 * from the searching side's view: its own pieces add and the opponent's subtract.
 */
#include "games/chinese_chess/loop/loop_chinese_chess_ai_v4.h"

#include <algorithm>

#include "platform/core/log.h"

namespace games::chinese_chess::loop {
namespace {

constexpr LoopDeepeningSearch::DeepeningRules kRules{
    .keepRootList = true,
    .stopAbove = LoopChineseChessAIBase::MateScore - 201,
    .stopOnLoss = false,
    .keptLists = false};

int distance(int a, int b) {
    return a > b ? a - b : b - a;
}

}  // namespace

LoopChineseChessAI_v4::LoopChineseChessAI_v4(std::string owner, engine::Stopwatch* stopwatch)
    : LoopDeepeningSearch(std::move(owner), stopwatch, kRules) {}

std::optional<LoopMove> LoopChineseChessAI_v4::AIBestMove(const LoopBoardState& board) {
    restartStopwatch();
    // Clears the previous call's results, so the depth, node count and abort flag logged below
    // belong to this move.
    report_ = {};
    nodesSearched_ = 0;
    aborted_ = false;
    InitialisePosition(board);
    if (general(true) == kNone || general(false) == kNone) return std::nullopt;
    MoveList& root = rootMoves();
    GenerateSearchMoves(true, root);
    if (root.empty()) return FallbackAnyMove();
    // A single candidate is played without searching; the score logged for it is its ordering
    // score, not an evaluation.
    if (root.size() == 1) {
        LogSearchResult(root.front().Order);
        return toMove(root.front().From, root.front().To);
    }
    SearchMove best = Deepen(root);
    // With no depth reported there is no search score to show, so -2000000 is logged.
    LogSearchResult(report_.depth > 0 ? report_.score : -Infinity);
    return toMove(best.From, best.To);
}

int LoopChineseChessAI_v4::GetPieceWeightStatic(ChinesePieceType kind) {
    return PieceWeights[static_cast<std::size_t>(kind)];
}

int LoopChineseChessAI_v4::MoveOrderScore(PieceId moving, PieceId captured, int, int to) {
    int score = 2 * CentreBonus(columnOf(to));
    if (captured == kNone) return score;
    // The captured piece's weight dominates: taking 500 with 900 gives 5000 - 900 + 10000 = 14100,
    // ahead of taking 400 with 100 at 13900, before the centre bonus.
    score += 10 * GetPieceWeightStatic(PieceKind(captured)) -
             GetPieceWeightStatic(PieceKind(moving)) + 10000;
    return PieceKind(captured) == ChinesePieceType::将 ? score + 500000 : score;
}

int LoopChineseChessAI_v4::Evaluate() {
    int score = 0;
    for (PieceId id : sideList(true)) score += EvaluatePieceFast(id);
    for (PieceId id : sideList(false)) score -= EvaluatePieceFast(id);
    return score + ApproachBonus(true) - ApproachBonus(false);
}

int LoopChineseChessAI_v4::EvaluatePieceFast(PieceId id) const {
    using enum ChinesePieceType;
    const SearchPiece& p = piece(id);
    // A side list can still hold an id whose square no longer carries it; such a piece must count
    // nothing.
    if (pieceAt(p.square) != id) return 0;
    int x = columnOf(p.square), y = rowOf(p.square);
    int w = GetPieceWeightStatic(p.piece.kind);
    int c = CentreBonus(x);
    switch (p.piece.kind) {
        case 车:
        case 炮: {
            PieceId opposing = general(!p.ai);
            // Only the column matters here, so pieces standing between do not cancel the 40
            // points.
            bool sameFile = opposing != kNone && pieceAt(piece(opposing).square) == opposing &&
                            columnOf(piece(opposing).square) == x;
            return w + 5 * c + (sameFile ? 40 : 0);
        }
        case 马:
            return w + 8 * c;
        case 卒:
            return w + 2 * c + (distance(y, 9) <= 4 ? 60 : 0);
        case 象:
        case 士:
        case 将:
            return w + 2 * c;
    }
    return w;
}

// The attackers' plain distance to the opposing general; rows are compared without the ring.
int LoopChineseChessAI_v4::ApproachBonus(bool mySide) const {
    using enum ChinesePieceType;
    PieceId target = general(!mySide);
    if (target == kNone || pieceAt(piece(target).square) != target) return 0;
    int tx = columnOf(piece(target).square), ty = rowOf(piece(target).square);
    int bonus = 0;
    for (PieceId id : sideList(mySide)) {
        const SearchPiece& p = piece(id);
        ChinesePieceType kind = p.piece.kind;
        if (pieceAt(p.square) != id || !(kind == 车 || kind == 马 || kind == 炮 || kind == 卒))
            continue;
        int d = distance(columnOf(p.square), tx) + distance(rowOf(p.square), ty);
        // An attacker 2 columns and 5 rows away has d = 7 and adds 3 * 11 = 33; from 18 steps on
        // it adds nothing.
        bonus += 3 * std::max(0, 18 - d);
    }
    return bonus;
}

void LoopChineseChessAI_v4::LogSearchResult(int bestScore) const {
    engine::Log::infof(
        "AI_v4",
        "搜索完成 | 深度: {}/{} | 节点数: {} | 耗时: {}ms | 评估分: {} | 节点限制: {} | "
        "时间限制: {}ms | 是否超时中止: {}",
        report_.depth, MaxDepth(), nodesSearched_, elapsedMilliseconds(), bestScore, NodeLimit(),
        TimeLimitMs(), aborted_ ? "True" : "False");
}

}  // namespace games::chinese_chess::loop
