/*
 * Keeps the two boards of the crossed game and changes them by board index and cell. InitModel has
 * to run first: until then the board slots are null, cell lookups give null and changes to cells
 * do nothing. A Network_ method applies its step here through the matching RPC method and also
 * sends it to the room. ProcessMessage checks the received numbers and calls the same RPC method,
 * so both ends run one code path. The move rules read the position through snapshot, and
 * AlphaChange and Set3DMode touch only the look of the board objects.
 */
#include "games/international_chess/four_seat/v4p_international_chess_model_manager.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "framework/game_manager_base.h"
#include "games/international_chess/four_seat/seat_names.h"
#include "games/international_chess/four_seat/v4p_international_chess_board.h"
#include "games/international_chess/four_seat/v4p_international_chess_grid.h"
#include "games/international_chess/model/international_chess_grid_init_config.h"
#include "online/chess_message_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace games::international_chess::four_seat {
namespace {

constexpr const char* kModule = "FourSeatInternationalChess";
const engine::Vec3 kHighlightScale{1.1f, 1.35f, 1.92f};

struct Placement {
    engine::Vec3 position;
    engine::Vec3 rotation;
};
// Board 0 and board 1, crossed (3D) and side by side (2D).
constexpr Placement kCrossed[kBoards] = {{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {-90, 0, 0}}};
// The boards stand 20 units apart on x with the same tilt, so neither cuts through the other.
constexpr Placement kSideBySide[kBoards] = {{{-10, 0, 0}, {-40, 0, 0}}, {{10, 0, 0}, {-40, 0, 0}}};

// Starts from the default names and overwrites them with the running game's pawn names. With two
// pawns, seats 0 and 1 take the pawns' names while 2 and 3 keep the defaults; pawns beyond the
// last seat are ignored.
std::array<std::string, kSeats> gameSeatNames() {
    std::array<std::string, kSeats> names = kSeatNames;
    if (framework::GameManagerBase* game = framework::GameManagerBase::Instance()) {
        for (std::size_t i = 0; i < names.size() && i < game->allPawns.size(); ++i)
            names[i] = game->allPawns[i].pawnName;
    }
    return names;
}

}  // namespace

// Defined here, where the board type is complete: the header only forward-declares it, and the
// unique_ptr members need the full type to destroy a board.
Vertical_4P_InternationalChessModelManager::Vertical_4P_InternationalChessModelManager() = default;
Vertical_4P_InternationalChessModelManager::~Vertical_4P_InternationalChessModelManager() = default;

void Vertical_4P_InternationalChessModelManager::InitModel() {
    std::array<std::string, kSeats> seats = gameSeatNames();
    const auto& children = transform().children();
    for (int b = 0; b < kBoards; ++b) {
        // A missing child object gives a null transform and origin, yet the board is still built,
        // so both slots are filled after this loop.
        engine::Transform* boardTrans = children.size() > static_cast<std::size_t>(b)
                                            ? children[static_cast<std::size_t>(b)]
                                            : nullptr;
        engine::Transform* origin = boardTrans && !boardTrans->children().empty()
                                        ? boardTrans->children().front()
                                        : nullptr;
        auto layout = InternationalChessGridInitConfig().GetInitConfigs(
            seats[static_cast<std::size_t>(upperSeat(b))],
            seats[static_cast<std::size_t>(lowerSeat(b))]);
        // ownBoards_ holds the ownership and boards only a plain pointer to the same object. A
        // second call destroys the earlier board here, so the pointer has to be renewed straight
        // after.
        ownBoards_[static_cast<std::size_t>(b)] =
            std::make_unique<Vertical_4P_InternationalChessBoard>(b, this, boardTrans, origin,
                                                                  layout);
        boards[static_cast<std::size_t>(b)] = ownBoards_[static_cast<std::size_t>(b)].get();
    }
}

// Lists board 0's cells before board 1's and skips a slot that is still null.
std::vector<InternationalChessGrid*> Vertical_4P_InternationalChessModelManager::AllGrids() const {
    std::vector<InternationalChessGrid*> cells;
    for (Vertical_4P_InternationalChessBoard* b : boards) {
        if (!b) continue;
        for (const auto& g : b->Grids())
            cells.push_back(static_cast<InternationalChessGrid*>(g.get()));
    }
    return cells;
}

Vertical_4P_InternationalChessGrid* Vertical_4P_InternationalChessModelManager::grid(
    BoardCell c) const {
    // The validity test has to come before the indexing, because a board of -1 cast to an unsigned
    // index would reach far outside the array.
    if (!validCell(c) || !boards[static_cast<std::size_t>(c.board)]) return nullptr;
    return boards[static_cast<std::size_t>(c.board)]->grid(c.at);
}

int Vertical_4P_InternationalChessModelManager::BoardIndex(
    const framework::Chessboard2DBase* b) const {
    for (int i = 0; i < kBoards; ++i) {
        // The test on b keeps a null argument from matching a slot that is still empty; it gives
        // -1 instead.
        if (b && boards[static_cast<std::size_t>(i)] == b) return i;
    }
    return -1;
}

CrossedBoards Vertical_4P_InternationalChessModelManager::snapshot() const {
    // The seat names are read afresh on each call, from the same source InitModel used for the
    // layout. They match the pieces only while the pawn names stay as they were at InitModel.
    CrossedBoards crossed(gameSeatNames());
    for (int b = 0; b < kBoards; ++b) {
        if (boards[static_cast<std::size_t>(b)])
            crossed.board(b).restore(boards[static_cast<std::size_t>(b)]->snapshot().cells());
    }
    return crossed;
}

// ---- selection and markers

void Vertical_4P_InternationalChessModelManager::SelectChessRPC(int b, int x, int y) {
    currentSelected = b == -1 ? nullptr : grid({b, {x, y}});
}

void Vertical_4P_InternationalChessModelManager::Network_SelectChess(InternationalChessGrid* g) {
    auto* cell = dynamic_cast<Vertical_4P_InternationalChessGrid*>(g);
    // Null, or a cell of another type, becomes board -1, which clears the selection both here and
    // at the receivers.
    BoardCell at = cell ? cell->cell() : BoardCell{-1, {0, 0}};
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kSelectChess, online::NetworkParas::of(at.board, at.at.x, at.at.y));
    SelectChessRPC(at.board, at.at.x, at.at.y);
}

InternationalChessGrid* Vertical_4P_InternationalChessModelManager::WorldToGrid(
    int b, engine::Vec3 worldPos) const {
    if (b < 0 || b >= kBoards || !boards[static_cast<std::size_t>(b)]) return nullptr;
    InternationalChessGrid* nearest = nullptr;
    // Serves as both the reach and the best distance so far. Cells at 0.8 and 0.3 give the second;
    // a cell exactly 1 away is not taken, and on a tie the earlier cell stays.
    float best = 1;
    for (const auto& g : boards[static_cast<std::size_t>(b)]->Grids()) {
        auto* cell = static_cast<InternationalChessGrid*>(g.get());
        float d = glm::length(cell->WorldPos() - worldPos);
        if (d < best) {
            best = d;
            nearest = cell;
        }
    }
    return nearest;
}

void Vertical_4P_InternationalChessModelManager::PlaceHighlight(
    engine::GameObject& marker, const InternationalChessGrid&) const {
    // With no local rotation the marker lies along its parent and tilts with it.
    marker.transform().setLocalEulerAngles(engine::Vec3(0));
    marker.transform().setLocalScale(kHighlightScale);
}

// The three lists run in parallel: entry i of each names one cell. The loop stops at the shortest
// list, and entries that name no cell are skipped. Empty lists show an empty set, which is how
// ClearHighlights works.
void Vertical_4P_InternationalChessModelManager::SetHighLights(const std::vector<int>& boardOf,
                                                               const std::vector<int>& x,
                                                               const std::vector<int>& y) {
    std::vector<InternationalChessGrid*> cells;
    for (std::size_t i = 0; i < x.size() && i < y.size() && i < boardOf.size(); ++i) {
        if (InternationalChessGrid* g = grid({boardOf[i], {x[i], y[i]}})) cells.push_back(g);
    }
    ShowHighlights(cells);
}

// Differs from SetHighLights only by a capital letter: this one takes cells, splits them into
// board, x and y lists and passes them on. A null pointer counts as no cells.
void Vertical_4P_InternationalChessModelManager::SetHighlights(
    const std::vector<InternationalChessGrid*>* cells) {
    std::vector<int> b, x, y;
    for (InternationalChessGrid* g : cells ? *cells : std::vector<InternationalChessGrid*>{}) {
        auto* cell = dynamic_cast<Vertical_4P_InternationalChessGrid*>(g);
        if (!cell) continue;
        b.push_back(cell->cell().board);
        x.push_back(g->coord.x);
        y.push_back(g->coord.y);
    }
    SetHighLights(b, x, y);
}

void Vertical_4P_InternationalChessModelManager::ClearHighlights() {
    SetHighLights({}, {}, {});
}

// ---- board changes

void Vertical_4P_InternationalChessModelManager::MoveChessRPC(int fromBoard, int fromX, int fromY,
                                                              int toBoard, int toX, int toY) {
    Vertical_4P_InternationalChessGrid* from = grid({fromBoard, {fromX, fromY}});
    Vertical_4P_InternationalChessGrid* to = grid({toBoard, {toX, toY}});
    // Moving a cell onto itself must stop here, since clearing the target would remove the very
    // piece that is to move.
    if (!from || !to || from == to) return;
    to->ClearChess();
    to->ReceiveChess(*from);
    engine::Transform* parent = to->ParentBoard()->chessboardTrans;
    LastStepMark({to}, {parent ? &parent->gameObject() : nullptr});
}

void Vertical_4P_InternationalChessModelManager::SwapPiecePositionRPC(int b, int x1, int y1, int x2,
                                                                      int y2) {
    // A cell found through grid also proves that the board slot is not null, so the slot can be
    // used without another test.
    if (grid({b, {x1, y1}}) && grid({b, {x2, y2}}))
        boards[static_cast<std::size_t>(b)]->SwapPiece({x1, y1}, {x2, y2});
}

void Vertical_4P_InternationalChessModelManager::SwitchPieceRPC(int b, int x, int y,
                                                                InternationalChessPieceType t) {
    if (grid({b, {x, y}})) boards[static_cast<std::size_t>(b)]->SwitchPiece({x, y}, t);
}

void Vertical_4P_InternationalChessModelManager::ClearChessRPC(int b, int x, int y) {
    if (Vertical_4P_InternationalChessGrid* g = grid({b, {x, y}})) g->ClearChess();
}

void Vertical_4P_InternationalChessModelManager::Network_MoveChess(int boardFrom,
                                                                   framework::GridCoord f,
                                                                   int boardTo,
                                                                   framework::GridCoord t) {
    // The six numbers go out in the order ProcessMessage reads them: source board, x, y, then
    // target board, x, y. Changing one side means changing the other.
    MoveChessRPC(boardFrom, f.x, f.y, boardTo, t.x, t.y);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kMoveChess, online::NetworkParas::of(boardFrom, f.x, f.y, boardTo, t.x, t.y));
}

void Vertical_4P_InternationalChessModelManager::Network_SwapPiecePosition(int boardFrom,
                                                                           framework::GridCoord f,
                                                                           int,
                                                                           framework::GridCoord t) {
    // The second board index is ignored. Swapping (4,0) and (7,0) on board 1 goes out as 1, 4, 0,
    // 7, 0.
    SwapPiecePositionRPC(boardFrom, f.x, f.y, t.x, t.y);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kSwapPiecePosition, online::NetworkParas::of(boardFrom, f.x, f.y, t.x, t.y));
}

void Vertical_4P_InternationalChessModelManager::Network_SwitchPiece(
    int b, framework::GridCoord coord, InternationalChessPieceType type) {
    SwitchPieceRPC(b, coord.x, coord.y, type);
    // The kind travels as its integer value, which pieceTypeFromValue turns back at the receiver.
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kSwitchPiece, online::NetworkParas::of(b, coord.x, coord.y, static_cast<int>(type)));
}

void Vertical_4P_InternationalChessModelManager::Network_ClearChess(int b, framework::GridCoord t) {
    ClearChessRPC(b, t.x, t.y);
    online::ChessMessageManager::SendMessageToRoomPlayer(kClearChess,
                                                         online::NetworkParas::of(b, t.x, t.y));
}

bool Vertical_4P_InternationalChessModelManager::occupied(int b, int x, int y) const {
    Vertical_4P_InternationalChessGrid* g = grid({b, {x, y}});
    return g && g->Piece();
}

// Calls the RPC methods rather than the Network_ ones, which would send the step out again. A
// message with another name passes through without effect or log entry.
void Vertical_4P_InternationalChessModelManager::ProcessMessage(const std::string& message,
                                                                const online::NetworkParas& para) {
    // Reads the first n arguments as integers, all or nothing: one that can't be read gives an
    // empty list. That is why each branch tests for empty before it indexes.
    auto ints = [&para](std::size_t n) {
        std::vector<int> values;
        for (std::size_t i = 0; i < n; ++i) {
            auto v = para.getInt(i);
            if (!v) return std::vector<int>{};
            values.push_back(*v);
        }
        return values;
    };
    auto drop = [&message](const char* why) {
        engine::Log::errorf(kModule, "dropped {}: {}", message, why);
    };
    if (message == kSelectChess) {
        std::vector<int> v = ints(3);
        // Board -1 is let through as the request to clear the selection, but x and y must still be
        // present.
        if (v.empty() || (v[0] != -1 && !grid({v[0], {v[1], v[2]}})))
            return drop("it names no cell of either board");
        SelectChessRPC(v[0], v[1], v[2]);
    } else if (message == kMoveChess) {
        std::vector<int> v = ints(6);
        // The source must hold a piece, while the target may be empty or occupied, as a capture
        // arrives as a plain move.
        if (v.empty() || !occupied(v[0], v[1], v[2]) || !grid({v[3], {v[4], v[5]}}) ||
            grid({v[0], {v[1], v[2]}}) == grid({v[3], {v[4], v[5]}})) {
            return drop("not a move of a piece between two cells");
        }
        MoveChessRPC(v[0], v[1], v[2], v[3], v[4], v[5]);
    } else if (message == kSwapPiecePosition) {
        std::vector<int> v = ints(5);
        if (v.empty() || !occupied(v[0], v[1], v[2]) || !occupied(v[0], v[3], v[4]) ||
            (v[1] == v[3] && v[2] == v[4])) {
            return drop("not two cells of one board holding pieces");
        }
        SwapPiecePositionRPC(v[0], v[1], v[2], v[3], v[4]);
    } else if (message == kSwitchPiece) {
        std::vector<int> v = ints(4);
        // A short message leaves kind empty, so the next test stops before it reads v[0].
        auto kind = v.empty() ? std::nullopt : pieceTypeFromValue(v[3]);
        if (!kind || !occupied(v[0], v[1], v[2]))
            return drop("not a piece's cell and a piece kind");
        SwitchPieceRPC(v[0], v[1], v[2], *kind);
    } else if (message == kClearChess) {
        std::vector<int> v = ints(3);
        if (v.empty() || !grid({v[0], {v[1], v[2]}}))
            return drop("it names no cell of either board");
        ClearChessRPC(v[0], v[1], v[2]);
    }
}

// ---- the look

std::vector<engine::Transform*> Vertical_4P_InternationalChessModelManager::boardTransforms()
    const {
    const auto& children = transform().children();
    // Capped at the number of boards, so further children are left alone and fewer children give a
    // shorter list.
    return {children.begin(), children.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                     children.size(), kBoards))};
}

void Vertical_4P_InternationalChessModelManager::AlphaChange(float v) {
    // At exactly 0.9 the boards still count as transparent. A value of 0.95 picks material 0 and
    // leaves the colour alone; 0.5 sets material 1 to white with alpha 0.5 before it is handed to
    // the renderers.
    bool opaque = v > 0.9f;
    if (!opaque) boardMats[1].setColor(kBaseColor, {1, 1, 1, v});
    for (engine::Transform* t : boardTransforms()) {
        if (auto* r = t->gameObject().getComponentInChildren<engine::MeshRenderer>())
            r->material = boardMats[opaque ? 0 : 1];
    }
}

void Vertical_4P_InternationalChessModelManager::Set3DMode(bool d3) {
    const Placement* placement = d3 ? kCrossed : kSideBySide;
    std::vector<engine::Transform*> transforms = boardTransforms();
    // boardTransforms returns at most kBoards entries, which keeps the index inside the placement
    // table.
    for (std::size_t b = 0; b < transforms.size(); ++b) {
        transforms[b]->setLocalPosition(placement[b].position);
        transforms[b]->setLocalEulerAngles(placement[b].rotation);
    }
}

}  // namespace games::international_chess::four_seat
