#include "games/international_chess/loop/loop_international_chess_ai_v3.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace games::international_chess::loop {
namespace {

using enum InternationalChessPieceType;

constexpr int kSearchDepth = 5;
constexpr int kSearchNodes = 150000;
constexpr int kSearchMs = 4000;
constexpr int kNoAttacker = INT_MAX;
constexpr int kMateWindow = Loop_InternationalChessAIBase::MateScore - 101;

bool contains(const std::vector<std::int16_t>& ids, std::int16_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

Loop_InternationalChessAI_v3::Loop_InternationalChessAI_v3(std::string owner, engine::Stopwatch* stopwatch)
    : Loop_InternationalChessAIBase(std::move(owner), stopwatch) {
    setLimits(kSearchDepth, kSearchNodes, kSearchMs);
}

AIRestlt Loop_InternationalChessAI_v3::FillResult(int from, int to, bool promotion) {
    AIRestlt r;
    r.from = {columnOf(from), rowOf(from)};
    r.to = {columnOf(to), rowOf(to)};
    r.promotion = promotion;
    r.promotionType = 后;
    return r;
}

std::optional<AIRestlt> Loop_InternationalChessAI_v3::AIBestMove(const InternationalChessPosition& position) {
    restartStopwatch();
    report_ = {};
    nodesSearched_ = 0;
    aborted_ = false;
    completedDepth_ = 0;
    InitialisePosition(position);
    if (king(true) == kNone || king(false) == kNone) return std::nullopt;
    if (auto tactical = TryTacticalResponse()) {
        report_.tactical = true;
        return FillResult(tactical->From, tactical->To, tactical->IsPromotion);
    }
    if (auto searched = IterativeDeepeningSearch()) return FillResult(searched->From, searched->To, searched->IsPromotion);
    return FallbackAnyMove();
}

// ---- the tactical pre-pass ----

std::optional<Loop_InternationalChessAI_v3::TacticalMove> Loop_InternationalChessAI_v3::TryTacticalResponse() {
    TacticalList captures, quiet;
    GenerateTacticalMoves(captures, quiet);
    if (captures.empty() && quiet.empty()) return std::nullopt;
    std::vector<PieceId> threatened = FindThreatenedPieces();
    if (auto capture = FindBestSafeCapture(captures, threatened)) return capture;
    if (threatened.empty()) return std::nullopt;
    return FindBestEvasion(threatened, captures, quiet);
}

void Loop_InternationalChessAI_v3::GenerateTacticalMoves(TacticalList& captures, TacticalList& quiet) {
    // Whether `to` held another seat's piece is read on the unchanged position, before the move.
    forEachLegalMove(true, [&](PieceId id, int from, int to, const MoveUndo& undo, bool promotion) {
        TacticalMove move{id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to), promotion};
        (undo.captured != kNone && !IsAIControl(undo.captured) ? captures : quiet).push_back(move);
    });
}

std::vector<Loop_InternationalChessAIBase::PieceId> Loop_InternationalChessAI_v3::FindThreatenedPieces() const {
    std::vector<PieceId> threatened;
    for (PieceId enemy : sideList(false)) {
        forEachTargetOf(enemy, [&](int square) {
            PieceId held = pieceAt(square);
            if (IsAIControl(held) && !contains(threatened, held)) threatened.push_back(held);
        });
    }
    return threatened;
}

std::vector<Loop_InternationalChessAIBase::PieceId> Loop_InternationalChessAI_v3::FindAttackers(int square) const {
    std::vector<PieceId> attackers;
    for (PieceId enemy : sideList(false)) {
        if (reachesSquare(board(), piece(enemy).square, square)) attackers.push_back(enemy);
    }
    return attackers;
}

bool Loop_InternationalChessAI_v3::IsAttackerOfThreatened(PieceId id, const std::vector<PieceId>& threatened) const {
    bool found = false;
    forEachTargetOf(id, [&](int square) {
        PieceId held = pieceAt(square);
        if (held != kNone && contains(threatened, held)) found = true;
    });
    return found;
}

bool Loop_InternationalChessAI_v3::VictimDefends(PieceId victim, int capturerFrom, const std::vector<PieceId>& threatened) {
    // With the capture made the victim's reach is taken from its own cell, the capturer's cell empty.
    return withCellLifted(capturerFrom, [&] { return IsAttackerOfThreatened(victim, threatened); });
}

std::optional<Loop_InternationalChessAI_v3::TacticalMove> Loop_InternationalChessAI_v3::FindBestSafeCapture(
    const TacticalList& captures, const std::vector<PieceId>& threatened) {
    std::optional<TacticalMove> best;
    int bestScore = INT_MIN;
    for (const TacticalMove& c : captures) {
        PieceId victim = pieceAt(c.To);
        if (victim == kNone) continue;
        int victimWeight = Weight(victim);
        bool kingTaken = PieceKind(victim) == 王;
        int gain = victimWeight - Weight(c.Piece);
        bool defends = !threatened.empty() && VictimDefends(victim, c.From, threatened);
        MoveUndo undo = DoMove(c.Piece, c.From, c.To);
        bool attacked = IsSquareAttackedByEnemy(c.To);
        int moverAfter = Weight(c.Piece);
        UndoMove(c.Piece, c.From, c.To, undo);
        if (attacked && moverAfter >= gain && !defends) continue;
        if (!threatened.empty() && IsAttackerOfThreatened(victim, threatened)) gain += 200;
        int score = gain + (kingTaken ? MateScore : 0);
        if (score > bestScore && score >= CaptureThreshold) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

std::optional<Loop_InternationalChessAI_v3::TacticalMove> Loop_InternationalChessAI_v3::FindBestEvasion(
    const std::vector<PieceId>& threatened, const TacticalList& captures, const TacticalList& quiet) {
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
            if (!(victimWeight < moverWeight && attacked)) return c;
        }
    }
    std::vector<PieceId> byWeight = threatened;
    std::stable_sort(byWeight.begin(), byWeight.end(), [this](PieceId a, PieceId b) { return Weight(a) > Weight(b); });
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

std::optional<Loop_InternationalChessAI_v3::SearchMove> Loop_InternationalChessAI_v3::IterativeDeepeningSearch() {
    plyMoves_.resize(static_cast<std::size_t>(std::max(MaxDepth(), 0) + 1));
    for (MoveList& list : plyMoves_) list.reserve(256);
    MoveList& root = plyMoves_[0];
    GenerateSearchMoves(true, root);
    if (root.empty()) return std::nullopt;
    SearchMove best = root.front();
    nodesSearched_ = 0;
    if (root.size() == 1 || MaxDepth() < 1) {
        LogSearchResult();
        return best;
    }
    for (int depth = 1; depth <= MaxDepth(); ++depth) {
        if (IsTimeUp()) break;
        aborted_ = false;
        GenerateSearchMoves(true, root);
        OrderMoves(root, &best);
        int alpha = -MateScore;
        std::optional<SearchMove> iterationBest;
        for (const SearchMove& m : root) {
            MoveUndo undo = DoMove(m.Piece, m.From, m.To);
            int score = -Negamax(depth - 1, -MateScore, -alpha, false, 1);
            UndoMove(m.Piece, m.From, m.To, undo);
            if (aborted_) break;
            if (score > alpha) {
                iterationBest = m;
                alpha = score;
            }
        }
        if (aborted_ || !iterationBest) break;
        best = *iterationBest;
        completedDepth_ = depth;
        if (std::abs(alpha) > kMateWindow) break;  // a king is won or lost within reach
    }
    LogSearchResult();
    return best;
}

void Loop_InternationalChessAI_v3::GenerateSearchMoves(bool forAI, MoveList& moves) {
    moves.clear();
    forEachLegalMove(forAI, [&](PieceId id, int from, int to, const MoveUndo& undo, bool promotion) {
        moves.push_back({id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to),
                         MoveOrderScore(id, undo, to, promotion), promotion, static_cast<std::int16_t>(moves.size())});
    });
}

void Loop_InternationalChessAI_v3::OrderMoves(MoveList& moves, const SearchMove* hashMove) {
    if (hashMove) {
        for (SearchMove& m : moves) {
            if (m.Piece == hashMove->Piece && m.From == hashMove->From && m.To == hashMove->To) m.Order += 200000;
        }
    }
    std::sort(moves.begin(), moves.end(), [](const SearchMove& a, const SearchMove& b) {
        return a.Order != b.Order ? a.Order > b.Order : a.seq < b.seq;
    });
}

int Loop_InternationalChessAI_v3::MoveOrderScore(PieceId moving, const MoveUndo& undo, int to, bool isPromotion) const {
    int score = 0;
    if (undo.captured != kNone) {
        InternationalChessPieceType taken = undo.capturedPiece.kind;
        score = 16 * PieceWeights[static_cast<std::size_t>(taken)] - Weight(moving) + 10000;
        if (taken == 王) score += 500000;
    }
    if (isPromotion) score += 8000;
    return score + 3 * CentreBonus(columnOf(to));
}

int Loop_InternationalChessAI_v3::Negamax(int depth, int alpha, int beta, bool aiToMove, int ply) {
    if (++nodesSearched_ > NodeLimit() || IsTimeUp()) {
        aborted_ = true;
        return 0;
    }
    if (!piece(king(true)).inList) return aiToMove ? ply - MateScore : MateScore - ply;
    if (!piece(king(false)).inList) return aiToMove ? MateScore - ply : ply - MateScore;
    if (depth == 0) {
        int e = Evaluate();
        return aiToMove ? e : -e;
    }
    MoveList& moves = plyMoves_[static_cast<std::size_t>(ply)];
    GenerateSearchMoves(aiToMove, moves);
    if (moves.empty()) return ply - MateScore;  // no legal move loses: there is no stalemate
    OrderMoves(moves, nullptr);
    int result = -MateScore;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SearchMove m = moves[i];
        MoveUndo undo = DoMove(m.Piece, m.From, m.To);
        int v = -Negamax(depth - 1, -beta, -alpha, !aiToMove, ply + 1);
        UndoMove(m.Piece, m.From, m.To, undo);
        if (aborted_) return 0;
        result = std::max(result, v);
        alpha = std::max(alpha, v);
        if (alpha >= beta) break;
    }
    return result;
}

// ---- the evaluation, from the computer's side ----

int Loop_InternationalChessAI_v3::Evaluate() {
    aiAttackMin_.fill(kNoAttacker);
    enemyAttackMin_.fill(kNoAttacker);
    int score = 0;
    for (bool ai : {true, false}) {
        std::array<int, kMaxSquares>& reach = ai ? aiAttackMin_ : enemyAttackMin_;
        int sign = ai ? 1 : -1;
        for (PieceId id : sideList(ai)) {
            int weight = Weight(id);
            int moves = 0;
            forEachTargetOf(id, [&](int square) {
                ++moves;
                reach[static_cast<std::size_t>(square)] = std::min(reach[static_cast<std::size_t>(square)], weight);
            });
            score += sign * (EvaluatePiece(id) + 3 * moves);
        }
    }
    if (enemyAttackMin_[static_cast<std::size_t>(piece(king(true)).square)] != kNoAttacker) score -= 30;
    for (bool ai : {true, false}) {
        const std::array<int, kMaxSquares>& reach = ai ? enemyAttackMin_ : aiAttackMin_;
        int sign = ai ? -1 : 1;
        for (PieceId id : sideList(ai)) {
            int weight = Weight(id);
            if (reach[static_cast<std::size_t>(piece(id).square)] <= weight) score += sign * (3 * weight / 4);
        }
    }
    return score + ApproachBonus(true, king(false)) - ApproachBonus(false, king(true));
}

int Loop_InternationalChessAI_v3::EvaluatePiece(PieceId id) const {
    const SearchPiece& p = piece(id);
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
            bool abroad = board().halfOwner(p.square) != board().at(p.square)->seat;
            return weight + (abroad ? 80 : 0) + (backRank ? 60 : 0);
        }
    }
    return weight;
}

int Loop_InternationalChessAI_v3::ApproachBonus(bool mySide, PieceId targetKing) const {
    if (targetKing == kNone || !piece(targetKing).inList) return 0;
    int kx = columnOf(piece(targetKing).square), ky = rowOf(piece(targetKing).square);
    int bonus = 0;
    for (PieceId id : sideList(mySide)) {
        InternationalChessPieceType kind = PieceKind(id);
        if (kind == 王 || kind == 兵) continue;
        int dx = std::abs(columnOf(piece(id).square) - kx);
        int dy = std::abs(rowOf(piece(id).square) - ky);
        int d = dy < 8 ? dy : kRows - dy;
        bonus += 3 * std::max(0, 14 - dx - d);
    }
    return bonus;
}

std::optional<AIRestlt> Loop_InternationalChessAI_v3::FallbackAnyMove() const {
    for (PieceId id : sideList(true)) {
        int from = piece(id).square;
        if (pieceAt(from) != id) continue;
        std::optional<AIRestlt> found;
        bool pawn = PieceKind(id) == 兵;
        forEachTargetOf(id, [&](int square) {
            if (!found && square != from && !IsAIControl(pieceAt(square))) {
                found = FillResult(from, square, pawn && CanPromoteAt(square, id));
            }
        });
        if (found) return found;
    }
    return std::nullopt;
}

void Loop_InternationalChessAI_v3::LogSearchResult() {
    report_.depth = completedDepth_;
    report_.nodes = nodesSearched_;
    report_.aborted = aborted_;
    report_.logLine = fmt::format(
        "[IntChessAI_v3] 搜索完成 | 深度: {}/{} | 节点数: {} | 耗时: {}ms | 节点限制: {} | 时间限制: {}ms | 是否超时中止: {}",
        completedDepth_, MaxDepth(), nodesSearched_, elapsedMs(), NodeLimit(), TimeLimitMs(),
        aborted_ ? "True" : "False");
    engine::Log::info("LoopInternationalChess", report_.logLine);
}

}  // namespace games::international_chess::loop
