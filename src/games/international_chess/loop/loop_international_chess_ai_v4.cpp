/*
 * Chooses a computer seat's move by way of the deepening base class: BeginChoice must accept the
 * position first, then the root list is filled, and Deepen picks the move that FillResult turns
 * into the answer. MoveOrderScore and Evaluate override the base's hooks for ordering and valuing.
 * The final score goes both to the log and to report_.
 */
#include "games/international_chess/loop/loop_international_chess_ai_v4.h"

#include "platform/core/log.h"

namespace games::international_chess::loop {
namespace {

using enum InternationalChessPieceType;

constexpr LoopDeepeningSearch::DeepeningRules kRules{
    .bound = Loop_InternationalChessAI_v4::Infinity,
    .keepRootList = true,
    .stopAbove = Loop_InternationalChessAIBase::MateScore - 201,
    .stopOnLoss = false,
    .keepsReach = false};

int weightOf(InternationalChessPieceType kind) {
    return Loop_InternationalChessAIBase::PieceWeights[static_cast<std::size_t>(kind)];
}

}  // namespace

Loop_InternationalChessAI_v4::Loop_InternationalChessAI_v4(std::string owner,
                                                           engine::Stopwatch* stopwatch)
    : LoopDeepeningSearch(std::move(owner), stopwatch, kRules) {}

std::optional<AIRestlt> Loop_InternationalChessAI_v4::AIBestMove(
    const InternationalChessPosition& position) {
    if (!BeginChoice(position)) return std::nullopt;
    MoveList& root = rootMoves();
    GenerateSearchMoves(true, root);
    if (root.empty()) return FallbackAnyMove();
    // A lone move is returned without a search, so the number logged for it is its ordering key,
    // not a searched score.
    if (root.size() == 1) {
        LogSearchResult(root.front().Order);
        return FillResult(root.front());
    }
    SearchMove best = Deepen(root);
    // Without a completed depth there is no score to report, and -2000000 is logged instead.
    LogSearchResult(completedDepth_ > 0 ? report_.score : -Infinity);
    return FillResult(best);
}

int Loop_InternationalChessAI_v4::MoveOrderScore(PieceId moving, const MoveUndo& undo, int to,
                                                 bool isPromotion) const {
    int score = 2 * CentreBonus(columnOf(to)) + (isPromotion ? 8000 : 0);
    if (undo.captured == kNone) return score;
    // The victim counts ten times and the mover once, so of two pieces taking the same victim the
    // lighter one scores higher.
    score += 10 * weightOf(undo.capturedPiece.kind) - weightOf(PieceKind(moving)) + 10000;
    return undo.capturedPiece.kind == 王 ? score + 500000 : score;
}

int Loop_InternationalChessAI_v4::Evaluate() {
    return keptTerms().valueTotal();
}

void Loop_InternationalChessAI_v4::LogSearchResult(int bestScore) {
    std::string summary = SearchSummary(bestScore);
    report_.logLine = "[IntChessAI_v4] " + summary;
    engine::Log::info("IntChessAI_v4", summary);
}

}  // namespace games::international_chess::loop
