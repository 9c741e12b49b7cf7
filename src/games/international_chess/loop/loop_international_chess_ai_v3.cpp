/*
 * Chooses the computer's move in stages, each tried only when the one before gives nothing: a
 * tactical pass over the legal moves, an iterative deepening search, then a fallback move. The
 * tactical pass prefers a capture that gains enough, and otherwise answers threats by taking an
 * attacker or moving the threatened piece away. Its trial moves are made on the shared ring and
 * undone before the next is tried. The search takes its move ordering scores and its static
 * evaluation from here.
 */
#include "games/international_chess/loop/loop_international_chess_ai_v3.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/core/log.h"

namespace games::international_chess::loop {
namespace {

using enum InternationalChessPieceType;

constexpr int kSearchDepth = 5;
constexpr int kSearchNodes = 150000;
constexpr int kSearchMs = 4000;
constexpr LoopDeepeningSearch::DeepeningRules kRules{
    .bound = Loop_InternationalChessAIBase::MateScore,
    .keepRootList = false,
    .stopAbove = Loop_InternationalChessAIBase::MateScore - 101,
    .stopOnLoss = true,
    .keepsReach = true};

bool contains(const std::vector<std::int16_t>& ids, std::int16_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

Loop_InternationalChessAI_v3::Loop_InternationalChessAI_v3(std::string owner,
                                                           engine::Stopwatch* stopwatch)
    : LoopDeepeningSearch(std::move(owner), stopwatch, kRules) {
    // Replaces the base's defaults of depth 4 and 80000 nodes; the time limit stays at 4000 ms.
    setLimits(kSearchDepth, kSearchNodes, kSearchMs);
}

std::optional<AIRestlt> Loop_InternationalChessAI_v3::AIBestMove(
    const InternationalChessPosition& position) {
    if (!BeginChoice(position)) return std::nullopt;
    if (auto tactical = TryTacticalResponse()) {
        report_.tactical = true;
        return FillResult(tactical->From, tactical->To, tactical->IsPromotion);
    }
    if (auto searched = IterativeDeepeningSearch()) return FillResult(*searched);
    return FallbackAnyMove();
}

// ---- the tactical pre-pass ----

std::optional<Loop_InternationalChessAI_v3::TacticalMove>
Loop_InternationalChessAI_v3::TryTacticalResponse() {
    TacticalList captures, quiet;
    GenerateTacticalMoves(captures, quiet);
    if (captures.empty() && quiet.empty()) return std::nullopt;
    std::vector<PieceId> threatened = FindThreatenedPieces();
    // A good capture wins over any evasion, even when it does nothing for the threatened pieces.
    if (auto capture = FindBestSafeCapture(captures, threatened)) return capture;
    if (threatened.empty()) return std::nullopt;
    return FindBestEvasion(threatened, captures, quiet);
}

void Loop_InternationalChessAI_v3::GenerateTacticalMoves(TacticalList& captures,
                                                         TacticalList& quiet) {
    forEachLegalMove(true, [&](PieceId id, int from, int to, const MoveUndo& undo, bool promotion) {
        TacticalMove move{id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to),
                          promotion};
        (undo.captured != kNone && !IsAIControl(undo.captured) ? captures : quiet).push_back(move);
    });
}

std::vector<Loop_InternationalChessAIBase::PieceId>
Loop_InternationalChessAI_v3::FindThreatenedPieces() const {
    // A piece is threatened when an enemy list has an entry on its cell, whether or not it is
    // protected. Each id appears once, in the order found, and FindBestEvasion tries to take
    // attackers in that order.
    std::vector<PieceId> threatened;
    for (PieceId enemy : sideList(false)) {
        forEachTargetOf(enemy, [&](int square) {
            PieceId held = pieceAt(square);
            if (IsAIControl(held) && !contains(threatened, held)) threatened.push_back(held);
        });
    }
    return threatened;
}

std::vector<Loop_InternationalChessAIBase::PieceId> Loop_InternationalChessAI_v3::FindAttackers(
    int square) const {
    std::vector<PieceId> attackers;
    for (PieceId enemy : sideList(false)) {
        if (reachesSquare(board(), piece(enemy).square, square)) attackers.push_back(enemy);
    }
    return attackers;
}

bool Loop_InternationalChessAI_v3::IsAttackerOfThreatened(
    PieceId id, const std::vector<PieceId>& threatened) const {
    bool found = false;
    forEachTargetOf(id, [&](int square) {
        PieceId held = pieceAt(square);
        if (held != kNone && contains(threatened, held)) found = true;
    });
    return found;
}

// Lifting the capturer can open a line: if it stands between the victim and a threatened piece, a
// sliding victim reaches that piece only once the cell is empty.
bool Loop_InternationalChessAI_v3::VictimDefends(PieceId victim, int capturerFrom,
                                                 const std::vector<PieceId>& threatened) {
    // With the capture made the victim's reach is taken from its own cell, the capturer's cell
    // empty.
    return withCellLifted(capturerFrom, [&] { return IsAttackerOfThreatened(victim, threatened); });
}

std::optional<Loop_InternationalChessAI_v3::TacticalMove>
Loop_InternationalChessAI_v3::FindBestSafeCapture(const TacticalList& captures,
                                                  const std::vector<PieceId>& threatened) {
    std::optional<TacticalMove> best;
    int bestScore = INT_MIN;
    for (const TacticalMove& c : captures) {
        PieceId victim = pieceAt(c.To);
        if (victim == kNone) continue;
        int victimWeight = Weight(victim);
        bool kingTaken = PieceKind(victim) == 王;
        // A piece of weight 100 taking one of 500 gains 400; one of 900 taking 100 gives -800.
        int gain = victimWeight - Weight(c.Piece);
        // This must be asked before the move is made, while the victim is still on its cell.
        bool defends = !threatened.empty() && VictimDefends(victim, c.From, threatened);
        MoveUndo undo = DoMove(c.Piece, c.From, c.To);
        bool attacked = IsSquareAttackedByEnemy(c.To);
        // Read with the move made, so a promoted pawn is weighed as a queen, while `gain` used its
        // weight as a pawn.
        int moverAfter = Weight(c.Piece);
        UndoMove(c.Piece, c.From, c.To, undo);
        // On an attacked cell a mover of 300 taking 500 is dropped, as 300 is not below the gain
        // of 200, while a mover of 100 gains 400 and stays. A victim that reaches a threatened
        // piece is exempt from this test.
        if (attacked && moverAfter >= gain && !defends) continue;
        // This asks with the capturer back on its cell, so it can differ from `defends`. The bonus
        // comes after the rejection test and affects only the ranking and the threshold.
        if (!threatened.empty() && IsAttackerOfThreatened(victim, threatened)) gain += 200;
        int score = gain + (kingTaken ? MateScore : 0);
        // The strict comparison keeps the first of equally scored captures, and none is returned
        // if all fall below CaptureThreshold.
        if (score > bestScore && score >= CaptureThreshold) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

// Works in two rounds: first any acceptable capture of an attacker, for every threatened piece,
// and only then flight by a quiet move. An empty result leaves the choice to the search.
std::optional<Loop_InternationalChessAI_v3::TacticalMove>
Loop_InternationalChessAI_v3::FindBestEvasion(const std::vector<PieceId>& threatened,
                                              const TacticalList& captures,
                                              const TacticalList& quiet) {
    for (PieceId t : threatened) {
        if (pieceAt(piece(t).square) != t) continue;
        std::vector<PieceId> attackers = FindAttackers(piece(t).square);
        for (const TacticalMove& c : captures) {
            PieceId victim = pieceAt(c.To);
            if (!contains(attackers, victim)) continue;
            int victimWeight = Weight(victim), moverWeight = Weight(c.Piece);
            MoveUndo undo = DoMove(c.Piece, c.From, c.To);
            bool attacked = IsSquareAttackedByEnemy(c.To);
            UndoMove(c.Piece, c.From, c.To, undo);
            // Takes the first capture that is not a losing exchange. A mover of 500 taking 300 is
            // refused if the cell is attacked and accepted if not; equal weights are accepted
            // either way.
            if (!(victimWeight < moverWeight && attacked)) return c;
        }
    }
    std::vector<PieceId> byWeight = threatened;
    // The heaviest piece gets to flee first, and the stable sort keeps pieces of equal weight in
    // the order they were found.
    std::stable_sort(byWeight.begin(), byWeight.end(),
                     [this](PieceId a, PieceId b) { return Weight(a) > Weight(b); });
    if (quiet.empty()) return std::nullopt;
    for (PieceId t : byWeight) {
        if (pieceAt(piece(t).square) != t) continue;
        std::optional<TacticalMove> flight;
        int bestValue = 0;
        for (const TacticalMove& q : quiet) {
            if (q.Piece != t) continue;
            MoveUndo undo = DoMove(q.Piece, q.From, q.To);
            bool unsafe = IsSquareAttackedByEnemy(q.To) || IsInCheck(true);
            UndoMove(q.Piece, q.From, q.To, undo);
            // Ranges from 0 on the edge columns to 6 on columns 3 and 4. The first safe flight is
            // accepted even at 0, and a later one replaces it only with a higher value.
            int value = 2 * CentreBonus(columnOf(q.To));
            if (!unsafe && (!flight || value > bestValue)) {
                flight = q;
                bestValue = value;
            }
        }
        if (flight) return flight;
    }
    return std::nullopt;
}

// ---- the search ----

std::optional<Loop_InternationalChessAI_v3::SearchMove>
Loop_InternationalChessAI_v3::IterativeDeepeningSearch() {
    MoveList& root = rootMoves();
    GenerateSearchMoves(true, root);
    if (root.empty()) return std::nullopt;
    // A single root move leaves nothing to compare, so it is returned without a search.
    SearchMove best = root.size() == 1 ? root.front() : Deepen(root);
    LogSearchResult();
    return best;
}

int Loop_InternationalChessAI_v3::MoveOrderScore(PieceId moving, const MoveUndo& undo, int to,
                                                 bool isPromotion) const {
    int score = 0;
    if (undo.captured != kNone) {
        InternationalChessPieceType taken = undo.capturedPiece.kind;
        // A promoting pawn is weighed as the queen it becomes.
        InternationalChessPieceType mover = isPromotion ? 后 : PieceKind(moving);
        // The victim's weight counts 16 times as much as the mover's: 100 taking 900 scores 24300,
        // while 900 taking 100 scores 10700.
        score = 16 * PieceWeights[static_cast<std::size_t>(taken)] -
                PieceWeights[static_cast<std::size_t>(mover)] + 10000;
        if (taken == 王) score += 500000;
    }
    if (isPromotion) score += 8000;
    // The centre term is at most 9, less than the smallest difference between two weights, so it
    // mainly orders moves that are otherwise equal.
    return score + 3 * CentreBonus(columnOf(to));
}

// ---- the evaluation, from the computer's side ----

int Loop_InternationalChessAI_v3::Evaluate() {
    // A piece hangs when a piece of the other side no heavier than it can take it.
    IndexSet hanging;
    for (bool ai : {true, false}) {
        // The sets are merged, so a piece threatened by several others is charged once.
        for (PieceId id : sideList(ai)) hanging |= keptTerms().of(id).threats;
    }
    int score = keptTerms().valueTotal() + 3 * keptTerms().movesTotal();
    // No piece outweighs a king, so whatever takes it threatens it.
    if (hanging.contains(king(true))) score -= 30;
    hanging.forEach([&](int id) {
        // Three quarters of the weight is charged in whole numbers: a hanging piece of 500 costs
        // its side 375.
        int weight = Weight(static_cast<PieceId>(id));
        score += (IsAIControl(static_cast<PieceId>(id)) ? -1 : 1) * (3 * weight / 4);
    });
    return score;
}

void Loop_InternationalChessAI_v3::LogSearchResult() {
    // Reached only after a root list with at least one move, so a tactical answer writes no line
    // here.
    report_.logLine = "[IntChessAI_v3] " + SearchSummary(std::nullopt);
    engine::Log::info("LoopInternationalChess", report_.logLine);
}

}  // namespace games::international_chess::loop
