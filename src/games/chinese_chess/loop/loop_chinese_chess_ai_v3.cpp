#include "games/chinese_chess/loop/loop_chinese_chess_ai_v3.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace games::chinese_chess::loop {
namespace {

constexpr int kSearchDepth = 5;
constexpr int kSearchNodes = 150000;
constexpr int kSearchMs = 4000;
constexpr int kNoAttacker = INT_MAX;
constexpr int kMateWindow = LoopChineseChessAIBase::MateScore - 101;

bool contains(const std::vector<std::int16_t>& ids, std::int16_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

LoopChineseChessAI_v3::LoopChineseChessAI_v3(std::string owner, engine::Stopwatch* stopwatch)
    : LoopChineseChessAIBase(std::move(owner), stopwatch) {
    setLimits(kSearchDepth, kSearchNodes, kSearchMs);
}

std::optional<LoopMove> LoopChineseChessAI_v3::AIBestMove(const LoopBoardState& board) {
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
    if (captures.empty() && quiet.empty()) return std::nullopt;
    std::vector<PieceId> threatened = FindThreatenedPieces();
    if (auto capture = FindBestSafeCapture(captures, threatened)) return capture;
    if (threatened.empty()) return std::nullopt;
    return FindBestEvasion(threatened, captures, quiet);
}

void LoopChineseChessAI_v3::GenerateTacticalMoves(TacticalList& captures, TacticalList& quiet) {
    forEachLegalMove(true, [&](PieceId id, int from, int to, PieceId captured) {
        TacticalMove move{id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to)};
        (captured != kNone && !IsAIControl(captured) ? captures : quiet).push_back(move);
    });
}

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

std::vector<LoopChineseChessAIBase::PieceId> LoopChineseChessAI_v3::FindAttackers(int square) const {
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
        if (attacked && moverAfter >= gain && !defends) continue;
        if (!threatened.empty() && IsAttackerOfThreatened(victim, threatened)) gain += 200;
        int score = gain + (PieceKind(victim) == ChinesePieceType::将 ? MateScore : 0);
        if (score > bestScore && score >= CaptureThreshold) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

std::optional<LoopChineseChessAI_v3::TacticalMove> LoopChineseChessAI_v3::FindBestEvasion(
    const std::vector<PieceId>& threatened, const TacticalList& captures, const TacticalList& quiet) {
    for (PieceId t : threatened) {
        if (pieceAt(piece(t).square) != t) continue;
        std::vector<PieceId> attackers = FindAttackers(piece(t).square);
        for (const TacticalMove& c : captures) {
            PieceId victim = pieceAt(c.To);
            if (!contains(attackers, victim)) continue;
            PieceId taken = DoMove(c.Piece, c.From, c.To);
            bool attacked = IsSquareAttackedByEnemy(c.To);
            UndoMove(c.Piece, c.From, c.To, taken);
            if (!(GetPieceWeight(victim) < GetPieceWeight(c.Piece) && attacked)) return c;
        }
    }
    std::vector<PieceId> byWeight = threatened;
    std::stable_sort(byWeight.begin(), byWeight.end(),
                     [this](PieceId a, PieceId b) { return GetPieceWeight(a) > GetPieceWeight(b); });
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

std::optional<LoopChineseChessAI_v3::SearchMove> LoopChineseChessAI_v3::IterativeDeepeningSearch() {
    plyMoves_.resize(static_cast<std::size_t>(std::max(MaxDepth(), 0) + 1));
    for (MoveList& list : plyMoves_) list.reserve(256);
    MoveList& root = plyMoves_[0];
    GenerateSearchMoves(true, root);
    if (root.empty()) return std::nullopt;
    SearchMove best = root.front();
    nodesSearched_ = 0;
    if (MaxDepth() < 1) return best;
    for (int depth = 1; depth <= MaxDepth(); ++depth) {
        if (IsTimeUp()) break;
        aborted_ = false;
        GenerateSearchMoves(true, root);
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
        if (std::abs(alpha) > kMateWindow) break;  // a general is won or lost within reach
    }
    report_.nodes = nodesSearched_;
    return best;
}

void LoopChineseChessAI_v3::GenerateSearchMoves(bool forAI, MoveList& moves) {
    moves.clear();
    forEachLegalMove(forAI, [&](PieceId id, int from, int to, PieceId captured) {
        moves.push_back({id, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to),
                         MoveOrderScore(id, captured, to), static_cast<std::int16_t>(moves.size())});
    });
}

void LoopChineseChessAI_v3::OrderMoves(MoveList& moves, const SearchMove* hashMove) {
    if (hashMove) {
        for (SearchMove& m : moves) {
            if (m.From == hashMove->From && m.To == hashMove->To) m.Order += 200000;
        }
    }
    std::sort(moves.begin(), moves.end(), [](const SearchMove& a, const SearchMove& b) {
        return a.Order != b.Order ? a.Order > b.Order : a.seq < b.seq;
    });
}

int LoopChineseChessAI_v3::MoveOrderScore(PieceId moving, PieceId captured, int to) const {
    int score = 0;
    if (captured != kNone) {
        score = 16 * GetPieceWeight(captured) - GetPieceWeight(moving) + 10000;
        if (PieceKind(captured) == ChinesePieceType::将) score += 500000;
    }
    return score + 3 * CentreBonus(columnOf(to));
}

int LoopChineseChessAI_v3::Negamax(int depth, int alpha, int beta, bool aiToMove, int ply) {
    if (++nodesSearched_ > NodeLimit() || IsTimeUp()) {
        aborted_ = true;
        return 0;
    }
    if (!piece(general(true)).inList) return aiToMove ? ply - MateScore : MateScore - ply;
    if (!piece(general(false)).inList) return aiToMove ? MateScore - ply : ply - MateScore;
    if (depth == 0) {
        int e = Evaluate();
        return aiToMove ? e : -e;
    }
    MoveList& moves = plyMoves_[static_cast<std::size_t>(ply)];
    GenerateSearchMoves(aiToMove, moves);
    if (moves.empty()) return ply - MateScore;
    OrderMoves(moves, nullptr);
    int result = -MateScore;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SearchMove m = moves[i];  // deeper plies use other buffers, but keep a copy all the same
        PieceId captured = DoMove(m.Piece, m.From, m.To);
        int v = -Negamax(depth - 1, -beta, -alpha, !aiToMove, ply + 1);
        UndoMove(m.Piece, m.From, m.To, captured);
        if (aborted_) return 0;
        result = std::max(result, v);
        alpha = std::max(alpha, v);
        if (alpha >= beta) break;
    }
    return result;
}

// ---- the evaluation, from the computer's side ----

int LoopChineseChessAI_v3::Evaluate() {
    aiAttackMin_.fill(kNoAttacker);
    enemyAttackMin_.fill(kNoAttacker);
    int score = 0;
    for (bool ai : {true, false}) {
        std::array<int, kSquares>& reach = ai ? aiAttackMin_ : enemyAttackMin_;
        int sign = ai ? 1 : -1;
        for (PieceId id : sideList(ai)) {
            std::array<std::int16_t, kMaxTargetsPerPiece> targets;
            int moves = 0;
            forEachTargetOf(id, [&](int square) { targets[moves++] = static_cast<std::int16_t>(square); });
            int weight = PieceWeights[static_cast<std::size_t>(PieceKind(id))];
            if (PieceKind(id) == ChinesePieceType::卒 && moves > 1) weight += 80;
            for (int i = 0; i < moves; ++i) reach[targets[i]] = std::min(reach[targets[i]], weight);
            weightOf_[id] = weight;
            score += sign * (EvaluatePiece(id, weight, moves) + 3 * moves);
        }
    }
    PieceId aiGeneral = general(true);
    if (enemyAttackMin_[piece(aiGeneral).square] != kNoAttacker) score -= 30;
    for (bool ai : {true, false}) {
        const std::array<int, kSquares>& reach = ai ? enemyAttackMin_ : aiAttackMin_;
        int sign = ai ? -1 : 1;
        for (PieceId id : sideList(ai)) {
            int weight = weightOf_[id];
            if (reach[piece(id).square] <= weight) score += sign * (3 * weight / 4);
        }
    }
    return score;
}

int LoopChineseChessAI_v3::EvaluatePiece(PieceId id, int weight, int moves) const {
    using enum ChinesePieceType;
    const SearchPiece& p = piece(id);
    int x = columnOf(p.square);
    int c = CentreBonus(x);
    switch (p.piece.kind) {
        case 车:
        case 炮: {
            PieceId opposing = general(!p.ai);
            bool sameFile = opposing != kNone && columnOf(piece(opposing).square) == x;
            return weight + 4 * c + (sameFile ? 20 : 0);
        }
        case 马:
            return weight + 4 * c;
        case 卒:
            return weight + c + (moves >= 2 ? 65 : 0);
        case 象:
        case 士:
        case 将:
            return weight + c;
    }
    return weight;
}

std::optional<LoopMove> LoopChineseChessAI_v3::FallbackAnyMove() const {
    for (PieceId id : sideList(true)) {
        int from = piece(id).square;
        if (pieceAt(from) != id) continue;
        std::optional<LoopMove> found;
        forEachTargetOf(id, [&](int square) {
            if (!found && square != from && !IsAIControl(pieceAt(square))) found = toMove(from, square);
        });
        if (found) return found;
    }
    return std::nullopt;
}

}  // namespace games::chinese_chess::loop
