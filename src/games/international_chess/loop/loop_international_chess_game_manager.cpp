/*
 * Runs a game on the looped board by turning clicks and search answers into the model's Network_
 * calls. A click goes from DoMouseClick through WorldToGrid to ClickPoint, which keeps its state
 * between clicks in the model's currentSelected; a computer turn goes from AIChoice to
 * playComputerAnswer. Both paths share TakeInPassing and call it before the pawn is moved. While
 * enabled, the manager also passes the panel's scrolling on to the model, and from GameStart on it
 * answers the headless driver through the probe.
 */
#include "games/international_chess/loop/loop_international_chess_game_manager.h"

#include <algorithm>

#include "framework/pawn.h"
#include "games/international_chess/loop/loop_international_chess_ai_v3.h"
#include "games/international_chess/loop/loop_international_chess_game_ui.h"
#include "games/international_chess/model/international_chess_piece_base.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/testing/game_probe.h"

namespace games::international_chess::loop {
namespace {

using enum InternationalChessPieceType;

constexpr const char* kModule = "LoopInternationalChess";
constexpr float kClickRayLength = 100;

bool isKind(const InternationalChessPieceBase* piece, InternationalChessPieceType kind) {
    return piece && piece->type == kind;
}

}  // namespace

void Loop_InternationalChessGameManager::awake() {
    InternationalChessGameManager::awake();
    SetModel(world().findObjectOfType<Loop_InternationalChessModelManager>(true));
}

// Null when no model is set or the model is of another kind, so callers test the result.
Loop_InternationalChessModelManager* Loop_InternationalChessGameManager::LoopModel() const {
    return dynamic_cast<Loop_InternationalChessModelManager*>(Model());
}

void Loop_InternationalChessGameManager::onEnable() {
    InternationalChessGameManager::onEnable();
    // The panel may be absent; the game then runs without scrolling, and onDisable has nothing to
    // unsubscribe.
    scrollPanel_ = world().findObjectOfType<Loop_InternationalChessGameUI>(true);
    if (scrollPanel_)
        scrollSubscription_ = scrollPanel_->onScroll.subscribe([this](int dir) { OnScroll(dir); });
}

void Loop_InternationalChessGameManager::onDisable() {
    // The subscribed lambda holds this manager's pointer, so it is removed before the panel
    // pointer and the id are forgotten.
    if (scrollPanel_) scrollPanel_->onScroll.unsubscribe(scrollSubscription_);
    scrollPanel_ = nullptr;
    scrollSubscription_ = 0;
    InternationalChessGameManager::onDisable();
}

void Loop_InternationalChessGameManager::OnScroll(int dir) {
    if (LoopModel()) LoopModel()->Scroll(dir);
}

void Loop_InternationalChessGameManager::GameStart() {
    InternationalChessGameManager::GameStart();
    // Where every seat is local the first seat to move is the local one, as after every turn
    // change.
    if (offlineMode()) myPawnID = currentPawnID;
    fillProbe();
}

// ---- the computer seat

engine::Workers::Job Loop_InternationalChessGameManager::AIChoice() {
    // The computer takes the seat opposite the local one: with myPawnID 1 this is (1 + 1) % 2 = 0,
    // with 0 it is 1.
    std::string seat = allPawns.at(static_cast<std::size_t>((myPawnID + 1) % 2)).pawnName;
    std::shared_ptr<engine::Stopwatch> stopwatch = world().makeStopwatch();
    // The position is captured when the job is made, so the search reads that copy and not the
    // live board. The job shares ownership of the stopwatch because the player is given only a raw
    // pointer to it. The board is changed in the returned Finish, not in the search itself.
    return [this, seat, stopwatch,
            position = Model()->board->snapshot()]() -> engine::Workers::Finish {
        Loop_InternationalChessAI_v3 player(seat, stopwatch.get());
        std::optional<AIRestlt> answer = player.AIBestMove(position);
        return [this, seat, answer] { playComputerAnswer(seat, answer); };
    };
}

void Loop_InternationalChessGameManager::playComputerAnswer(const std::string& seatName,
                                                            const std::optional<AIRestlt>& answer) {
    if (!answer) {
        // Nothing is played; the framework passes the turn all the same.
        engine::Log::infof(kModule, "the computer seat {} has no move; the turn passes", seatName);
        return;
    }
    InternationalChessModelManager& model = *Model();
    framework::GridCoord from{answer->from.x, answer->from.y}, to{answer->to.x, answer->to.y};
    // A castling answer names the two cells to exchange; it must not reach the plain move at the
    // end.
    if (answer->wangcheSwitch) {
        model.Network_SwapPiecePosition(from, to);
        return;
    }
    // The move comes first, since the piece to be switched stands on the target cell only
    // afterwards.
    if (answer->promotion) {
        model.Network_MoveChess(from, to);
        model.Network_SwitchPiece(to, answer->promotionType);
        return;
    }
    InternationalChessPieceBase* mover = model.board->cell(from)->chessPiece();
    InternationalChessGrid* target = model.board->cell(to);
    // The target has to be tested before the move, because the pawn itself fills the cell
    // afterwards.
    if (isKind(mover, 兵) && !target->Piece()) TakeInPassing(*mover, *target);
    model.Network_MoveChess(from, to);
}

// Goes through the seats in list order and ends the game at the first one whose king no longer
// stands.
int Loop_InternationalChessGameManager::CheckWinner() {
    for (const framework::Pawn& seat : allPawns) {
        if (!KingStands(seat)) {
            GameOver(seat.index, false);
            return seat.index;
        }
    }
    return 0;
}

// ---- the local player's clicks

void Loop_InternationalChessGameManager::DoMouseClick() {
    auto& input = world().service<engine::Input>();
    if (!input.getMouseButtonDown(0)) return;
    auto hit = engine::physics::raycastFromPointer(world(), kClickRayLength,
                                                   engine::physics::withTag("Board"));
    if (!hit) return;
    if (InternationalChessGrid* g = Model()->WorldToGrid(hit->point)) ClickPoint(g);
}

// False for a missing piece and for one without an owner; ClickPoint therefore treats an ownerless
// piece as a capture.
bool Loop_InternationalChessGameManager::ownedByMe(const InternationalChessPieceBase* piece) const {
    return piece && piece->owner && piece->owner->index == myPawnID;
}

void Loop_InternationalChessGameManager::TakeInPassing(const InternationalChessPieceBase& mover,
                                                       const InternationalChessGrid& to) {
    auto* pawn = dynamic_cast<const InternationalChessPiece_Bing*>(&mover);
    InternationalChessboard* copy = mover.ParentBoard();
    if (!pawn || !copy) return;
    // The passed pawn stands one step behind the target, seen from the mover: with forwardDir 1
    // and a target of (4, 6), the cell looked at is (4, 5). After a straight single step that cell
    // is the mover's own, and the seat test below keeps the pawn from taking itself.
    auto* behind =
        dynamic_cast<InternationalChessGrid*>((*copy)[{to.coord.x, to.coord.y - pawn->forwardDir}]);
    auto* passed =
        behind ? dynamic_cast<InternationalChessPiece_Bing*>(behind->chessPiece()) : nullptr;
    if (passed && passed->seatName() != mover.seatName() && passed->CanBepassant()) {
        Model()->Network_ClearChess(behind->coord);
    }
}

void Loop_InternationalChessGameManager::ClickPoint(InternationalChessGrid* g) {
    InternationalChess_GameUI* panel = ChessUI();
    // While the chooser is open the promoting seat still holds the turn, and plays nothing more.
    if (!g || (panel && panel->choosing())) return;
    InternationalChessModelManager& model = *Model();
    InternationalChessGrid* s = model.currentSelected;
    InternationalChessPieceBase* clicked = g->chessPiece();
    InternationalChessPieceBase* chosen = s ? s->chessPiece() : nullptr;
    // The cell's owner is compared here, not the rook's. An enemy rook on such a cell passes this
    // test too, but the capture branch below is tried before the exchange, so it is taken and not
    // swapped.
    bool castling =
        isKind(chosen, 王) && isKind(clicked, 车) && framework::SamePawn(chosen->owner, g->owner);
    // Castling is excluded so that clicking the rook plays the exchange instead of selecting the
    // rook. Clicking the selected piece again is no reselection either; it falls through to the
    // checks below and changes nothing.
    bool reselect = !castling && s && clicked && g != s && ownedByMe(chosen) &&
                    clicked->seatName() == chosen->seatName();
    if ((!s && ownedByMe(clicked)) || reselect) {
        model.Network_SelectChess(g);
        engine::Log::infof(kModule, "Select:{},{} {}", g->coord.x, g->coord.y,
                           pieceCharacter(clicked->type));
        std::vector<InternationalChessGrid*> list = clicked->GetMoveable();
        // The piece's own cell is highlighted along with its moves.
        list.push_back(g);
        model.SetHighlights(&list);
        return;
    }
    // Nothing is selected, or the selected cell no longer holds a piece.
    if (!chosen) return;
    bool empty = !clicked;
    bool capture = clicked && !ownedByMe(clicked);
    if (!empty && !capture && !castling) return;
    // An unreachable target leaves the selection and the highlights as they are, so the player can
    // click another cell.
    if (!chosen->IsReachable(g)) return;
    // The owner's index is noted before the move takes the king off its cell; -1 means no king was
    // taken.
    int kingTaken = -1;
    if (empty) {
        if (isKind(chosen, 兵)) TakeInPassing(*chosen, *g);
        model.Network_MoveChess(s->coord, g->coord);
    } else if (capture) {
        if (isKind(clicked, 王) && clicked->owner && clicked->seatName() != chosen->seatName())
            kingTaken = clicked->owner->index;
        model.Network_MoveChess(s->coord, g->coord);
    } else {
        model.Network_SwapPiecePosition(s->coord, g->coord);
    }
    // The selection is dropped before the turn passes, so the next click starts with a choice of
    // piece.
    model.ClearHighlights();
    model.Network_SelectChess(nullptr);
    if (state == framework::GameState::Replay) {
        // A move in replay only changes the copies shown: nothing is relayed or recorded.
        NextPawnRpc();
        return;
    }
    if (kingTaken >= 0) {
        engine::Log::infof(kModule, "the king of seat {} is captured", kingTaken);
        PawnDead(kingTaken);
        GameOver(kingTaken, false);
    }
    // A move that ended the game needs no choice: made after the end it would reach no one.
    auto* pawn = dynamic_cast<InternationalChessPiece_Bing*>(g->chessPiece());
    // The cell is read again after the move, so this is the piece that has just arrived. It gets a
    // choice only while the game still runs, a panel exists and the cell does not belong to the
    // pawn's own group; otherwise the turn passes at once.
    bool promotes = state == framework::GameState::InGame && pawn && ownedByMe(pawn) &&
                    pawn->CanChange() && panel &&
                    !(g->owner && pawn->owner && IsGroup(pawn->owner->index, g->owner->index));
    if (promotes) {
        framework::GridCoord at = g->coord;
        // The callback runs once a piece is picked, so it keeps the coordinate by value and passes
        // the turn itself, after the switch.
        panel->ShowBingChange([this, at](int index) {
            Model()->Network_SwitchPiece(at, InternationalChess_GameUI::ChosenKind(index));
            NextPawn();
        });
    } else {
        NextPawn();
    }
    // Over is included so that the move that captured a king is recorded as well.
    if (state == framework::GameState::InGame || state == framework::GameState::Over) RecordStep();
}

// ---- the headless driver's view of the game

void Loop_InternationalChessGameManager::fillProbe() {
    auto& probe = world().service<engine::testing::GameProbe>();
    // The driver asks between frames, so each answer makes this world the current one.
    probe.pointPosition = [this](const std::vector<int>& c) -> std::optional<engine::Vec3> {
        engine::World::Scope scope(world());
        // [x, y] on the logical board, or [copy, x, y].
        std::size_t copy = c.size() == 3 ? static_cast<std::size_t>(c[0]) : 0;
        // Two numbers such as [4, 5] mean x 4, y 5 on copy 0; [1, 4, 5] means the same cell on
        // copy 1. A negative copy becomes a huge unsigned value and fails the range test below.
        std::size_t first = c.size() == 3 ? 1 : 0;
        Loop_InternationalChessModelManager* model = LoopModel();
        if ((c.size() != 2 && c.size() != 3) || !model || copy >= model->chessBoards.size())
            return std::nullopt;
        int x = c[first], y = c[first + 1];
        if (!onBoard(x, y)) return std::nullopt;
        return model->chessBoards[copy]->cell({x, y})->WorldPos();
    };
    probe.board = [this] {
        engine::World::Scope scope(world());
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        // Only occupied cells are listed, so an empty board gives an empty array.
        for (InternationalChessGrid* g : Model()->AllGrids()) {
            InternationalChessPieceBase* p = g->chessPiece();
            if (!p) continue;
            cells.push_back({{"at", {g->coord.x, g->coord.y}},
                             {"seat", p->seatName()},
                             {"kind", pieceCharacter(p->type)}});
        }
        return cells;
    };
    probe.turn = [this] { return allPawns.at(static_cast<std::size_t>(currentPawnID)).pawnName; };
}

}  // namespace games::international_chess::loop
