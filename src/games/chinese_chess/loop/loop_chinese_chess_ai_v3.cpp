/*
 * Answers with a quick capture or rescue where one qualifies, and otherwise searches. AIBestMove
 * loads the board, then tries the tactical pass, the deepening search and a fallback move in that
 * order. The tactical pass lists the owner's legal moves once and tries them on the shared working
 * board. Each trial must be undone before the next, since the lists and the threatened pieces
 * describe the position as loaded.
 */
#include "games/chinese_chess/loop/loop_chinese_chess_ai_v3.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace games::chinese_chess::loop {
namespace {

constexpr int kSearchDepth = 5;
constexpr int kSearchNodes = 150000;
constexpr int kSearchMs = 4000;

bool contains(const std::vector<std::int16_t>& ids, std::int16_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

LoopChineseChessAI_v3::LoopChineseChessAI_v3(std::string owner, engine::Stopwatch* stopwatch)
    : LoopDeepeningSearch(std::move(owner), stopwatch, DeepeningRules{}) {
    setLimits(kSearchDepth, kSearchNodes, kSearchMs);
}

std::optional<LoopMove> LoopChineseChessAI_v3::AIBestMove(const LoopBoardState& board) {
    // Restarted before the pre-pass, so the time spent there counts towards the limit too.
    restartStopwatch();
    report_ = {};
    InitialisePosition(board);
    if (general(true) == kNone || general(false) == kNone) return std::nullopt;
    if (auto tactical = TryTacticalResponse()) {
        report_.tactical = true;
        return toMove(tactical->From, tactical->To);
    }
    if (auto searched = IterativeDeepeningSearch()) return toMove(searched->From, searched->To);
    return FallbackAnyMove();
}

// ---- the tactical pre-pass ----

std::optional<LoopChineseChessAI_v3::TacticalMove> LoopChineseChessAI_v3::TryTacticalResponse() {
    TacticalList captures, quiet;
    GenerateTacticalMoves(captures, quiet);
    // With no legal move there is nothing to answer with, and the caller goes on to the search.
    if (captures.empty() && quiet.empty()) return std::nullopt;
    std::vector<PieceId> threatened = FindThreatenedPieces();
    if (auto capture = FindBestSafeCapture(captures, threatened)) return capture;
    if (threatened.empty()) return std::nullopt;
    return FindBestEvasion(threatened, captures, quiet);
}

void LoopChineseChessAI_v3::GenerateTacticalMoves(TacticalList& captures, TacticalList& quiet) {
    // The callback runs after the move has been unmade, so both lists hold moves that start from
    // the loaded position. Their generation order later decides between equal scores.
    forEachLegalMove(true, [&](PieceId id, int from, int to, PieceId captured) {
        TacticalMove move{id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to)};
        (captured != kNone && !IsAIControl(captured) ? captures : quiet).push_back(move);
    });
}

// Walks the other side's move lists without testing legality, so a piece counts as threatened even
// if taking it would expose the attacker's own general. A piece reached by several attackers is
// entered once, at its first discovery.
std::vector<LoopChineseChessAIBase::PieceId> LoopChineseChessAI_v3::FindThreatenedPieces() const {
    std::vector<PieceId> threatened;
    for (PieceId enemy : sideList(false)) {
        forEachTargetOf(enemy, [&](int square) {
            PieceId held = pieceAt(square);
            if (IsAIControl(held) && !contains(threatened, held)) threatened.push_back(held);
        });
    }
    return threatened;
}

std::vector<LoopChineseChessAIBase::PieceId> LoopChineseChessAI_v3::FindAttackers(
    int square) const {
    std::vector<PieceId> attackers;
    for (PieceId enemy : sideList(false)) {
        if (attacksSquare(enemy, square)) attackers.push_back(enemy);
    }
    return attackers;
}

bool LoopChineseChessAI_v3::IsAttackerOfThreatened(PieceId id,
                                                   const std::vector<PieceId>& threatened) const {
    bool found = false;
    forEachTargetOf(id, [&](int square) {
        PieceId held = pieceAt(square);
        if (held != kNone && contains(threatened, held)) found = true;
    });
    return found;
}

// Scores each capture as the victim's weight minus the mover's, and keeps the best that reaches
// CaptureThreshold. Nothing needs to be threatened for a capture to be chosen here.
std::optional<LoopChineseChessAI_v3::TacticalMove> LoopChineseChessAI_v3::FindBestSafeCapture(
    const TacticalList& captures, const std::vector<PieceId>& threatened) {
    std::optional<TacticalMove> best;
    int bestScore = INT_MIN;
    for (const TacticalMove& c : captures) {
        PieceId victim = pieceAt(c.To);
        if (victim == kNone) continue;
        int gain = GetPieceWeight(victim) - GetPieceWeight(c.Piece);
        PieceId taken = DoMove(c.Piece, c.From, c.To);
        bool attacked = IsSquareAttackedByEnemy(c.To);
        int moverAfter = GetPieceWeight(c.Piece);
        // The victim still names the capture point, so its reach is taken from there.
        bool defends = !threatened.empty() && IsAttackerOfThreatened(victim, threatened);
        UndoMove(c.Piece, c.From, c.To, taken);
        // If the landing point can be retaken, the gain must exceed the mover's weight, unless the
        // victim was attacking a threatened piece. With weights of 400 taking 900, the gain of 500
        // passes; with 450 taking 900, the gain of 450 does not.
        if (attacked && moverAfter >= gain && !defends) continue;
        // Asked again after the undo because the mover is back on its old point, so a victim that
        // was attacking the mover itself now counts. The bonus can turn a small loss into an
        // acceptable capture: 400 - 450 + 200 = 150.
        if (!threatened.empty() && IsAttackerOfThreatened(victim, threatened)) gain += 200;
        int score = gain + (PieceKind(victim) == ChinesePieceType::将 ? MateScore : 0);
        // The strict comparison keeps the earliest of equal captures. With the threshold at 0 an
        // even exchange qualifies, while a negative score is passed over.
        if (score > bestScore && score >= CaptureThreshold) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

// Tries to remove an attacker first, taking the threatened pieces in the order they were found,
// and returns the first acceptable capture without comparing it with others. Only when none is
// found does it look for a piece that can move away.
std::optional<LoopChineseChessAI_v3::TacticalMove> LoopChineseChessAI_v3::FindBestEvasion(
    const std::vector<PieceId>& threatened, const TacticalList& captures,
    const TacticalList& quiet) {
    for (PieceId t : threatened) {
        if (pieceAt(piece(t).square) != t) continue;
        std::vector<PieceId> attackers = FindAttackers(piece(t).square);
        for (const TacticalMove& c : captures) {
            PieceId victim = pieceAt(c.To);
            if (!contains(attackers, victim)) continue;
            PieceId taken = DoMove(c.Piece, c.From, c.To);
            bool attacked = IsSquareAttackedByEnemy(c.To);
            UndoMove(c.Piece, c.From, c.To, taken);
            // Refused only when the mover is the heavier piece and can be retaken: 450 for 400 on
            // an attacked point is refused, 400 for 400 is accepted.
            if (!(GetPieceWeight(victim) < GetPieceWeight(c.Piece) && attacked)) return c;
        }
    }
    std::vector<PieceId> byWeight = threatened;
    // The heaviest piece gets the first chance to flee, and the stable sort leaves equal weights
    // in the order they were found.
    std::stable_sort(byWeight.begin(), byWeight.end(), [this](PieceId a, PieceId b) {
        return GetPieceWeight(a) > GetPieceWeight(b);
    });
    if (quiet.empty()) return std::nullopt;
    for (PieceId t : byWeight) {
        if (pieceAt(piece(t).square) != t) continue;
        std::optional<TacticalMove> flight;
        int bestValue = 0;
        for (const TacticalMove& q : quiet) {
            if (q.Piece != t) continue;
            PieceId taken = DoMove(q.Piece, q.From, q.To);
            bool unsafe = IsSquareAttackedByEnemy(q.To) || IsGeneralsFacing();
            UndoMove(q.Piece, q.From, q.To, taken);
            int value = 2 * CentreBonus(columnOf(q.To));
            // The test for an empty flight lets the first safe move in even when its value is 0,
            // as on column 0; column 4 gives 2 * 4 = 8. Later moves must be strictly more central
            // to replace it.
            if (!unsafe && (!flight || value > bestValue)) {
                flight = q;
                bestValue = value;
            }
        }
        // A lighter piece is considered only if the heavier ones have no safe quiet move. If no
        // piece has one, the empty result sends the choice on to the search.
        if (flight) return flight;
    }
    return std::nullopt;
}

// Scores a move without making it, so giving check earns nothing here. Centrality adds from 0 on
// column 0 up to 12 on column 4.
int LoopChineseChessAI_v3::MoveOrderScore(PieceId moving, PieceId captured, int from, int to) {
    return CaptureOrderScore(moving, captured, from, to) + 3 * CentreBonus(columnOf(to));
}

}  // namespace games::chinese_chess::loop
