/*
 * Chooses a move by iterative deepening, starting each choice with an empty position table.
 * AIBestMove loads the board and hands over to the inherited search, which these overrides supply
 * with move ordering and table access. The working board is shared, so each trial move must be
 * unmade before scoring goes on.
 */
#include "games/chinese_chess/loop/loop_chinese_chess_ai_v2.h"

namespace games::chinese_chess::loop {
namespace {

constexpr int kSearchDepth = 5;
constexpr int kIterationNodes = 70000;
constexpr int kUnusedTimeLimitMs = 4000;
constexpr int kCheckOrderBonus = 4000;
constexpr std::uint64_t kAiToMoveSeed = 1469598103934665603ULL;
constexpr std::uint64_t kOtherToMoveSeed = 1099511628211ULL;
constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ULL;

constexpr LoopDeepeningSearch::DeepeningRules kRules{.budgetPerIteration = true, .timed = false};

}  // namespace

LoopChineseChessAI_v2::LoopChineseChessAI_v2(std::string owner, engine::Stopwatch* stopwatch)
    : LoopDeepeningSearch(std::move(owner), stopwatch, kRules) {
    setLimits(kSearchDepth, kIterationNodes, kUnusedTimeLimitMs);
}

std::optional<LoopMove> LoopChineseChessAI_v2::AIBestMove(const LoopBoardState& board) {
    report_ = {};
    InitialisePosition(board);
    if (general(true) == kNone || general(false) == kNone) return std::nullopt;
    transposition.clear();
    if (auto best = IterativeDeepeningSearch()) return toMove(best->From, best->To);
    return std::nullopt;
}

// sideSafe tests facing generals itself, so its answer is the same without this override. The
// difference shows where IsInCheck is asked alone, as in MoveOrderScore.
bool LoopChineseChessAI_v2::IsInCheck(bool aiSide) const {
    return LoopChineseChessAIBase::IsInCheck(aiSide) || IsGeneralsFacing();
}

int LoopChineseChessAI_v2::MoveOrderScore(PieceId moving, PieceId captured, int from, int to) {
    PieceId taken = DoMove(moving, from, to);
    bool givesCheck = IsInCheck(!IsAIControl(moving));
    UndoMove(moving, from, to, taken);
    // A checking move to column 4 adds 4000 + 3 * 4 = 4012 to its capture score; a non-checking
    // one to column 0 adds nothing.
    return CaptureOrderScore(moving, captured, from, to) + (givesCheck ? kCheckOrderBonus : 0) +
           3 * CentreBonus(columnOf(to));
}

std::optional<int> LoopChineseChessAI_v2::recall(bool aiToMove, int depth, int alpha,
                                                 std::uint64_t& key) {
    key = PositionKey(aiToMove);
    auto found = transposition.find(key);
    if (found == transposition.end() || found->second.Depth < depth) return std::nullopt;
    const TTEntry& entry = found->second;
    // An upper bound of 30 settles a window with alpha 50, but with alpha 10 the true score may
    // still lie between, so the node must be searched.
    if (entry.upperBound && entry.Score > alpha) return std::nullopt;
    return entry.Score;
}

void LoopChineseChessAI_v2::remember(std::uint64_t key, int depth, int alphaAtEntry, int result) {
    transposition[key] = TTEntry{depth, result, result <= alphaAtEntry};
}

std::uint64_t LoopChineseChessAI_v2::PositionKey(bool aiToMove) const {
    std::uint64_t key = aiToMove ? kAiToMoveSeed : kOtherToMoveSeed;
    AddPiecesToKey(sideList(true), 1, key);
    AddPiecesToKey(sideList(false), 2, key);
    return key;
}

void LoopChineseChessAI_v2::AddPiecesToKey(const PieceList& pieces, std::uint64_t side,
                                           std::uint64_t& key) const {
    for (PieceId id : pieces) {
        int square = piece(id).square;
        if (pieceAt(square) != id) continue;
        std::uint64_t v = side * 8 + static_cast<std::uint64_t>(PieceKind(id)) +
                          32 * static_cast<std::uint64_t>(columnOf(square)) +
                          512 * static_cast<std::uint64_t>(rowOf(square));
        // The shifts make the key depend on list order, so the same placement with its lists
        // ordered differently normally gets another key. Within v the fields do not overlap: side
        // 2, kind 3, column 4, row 5 give 16 + 3 + 128 + 2560 = 2707.
        key ^= (key << 6) + (key >> 2) + v + kGoldenRatio;
    }
}

}  // namespace games::chinese_chess::loop
