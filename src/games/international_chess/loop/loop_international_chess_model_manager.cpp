/*
 * Keeps several copies of one looped board and maps between a copy's index, its cells and world
 * positions. InitModel builds one board for each transform and makes the first the logical board,
 * so it has to run before cells are looked up. Selections travel as copy, x and y: local ones are
 * sent and then applied, received ones are checked and then applied through the same
 * SelectChessRPC. Scrolling moves the transforms and leaves the pieces' cells alone.
 */
#include "games/international_chess/loop/loop_international_chess_model_manager.h"

#include "games/international_chess/loop/board_copies.h"
#include "games/international_chess/loop/loop_international_chess_grid_init_config.h"
#include "online/chess_message_manager.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace games::international_chess::loop {

framework::ChessLayout<InternationalChessPieceType>
Loop_InternationalChessModelManager::GetConfigs() const {
    return Loop_InternationalChessGridInitConfig().GetInitConfigs(std::string(kWhiteSeat),
                                                                  std::string(kBlackSeat));
}

void Loop_InternationalChessModelManager::InitModel() {
    chessBoards.clear();
    for (engine::Transform* trans : chessboardTrans) {
        chessBoards.push_back(std::make_unique<Loop_InternationalChessboard>(trans, GetConfigs()));
        chessBoards.back()->parentChess = this;
    }
    // board only points into chessBoards, which owns the copies, so it must be set anew whenever
    // the list is rebuilt; without transforms it is null.
    board = chessBoards.empty() ? nullptr : chessBoards.front().get();
}

std::vector<InternationalChessboard*> Loop_InternationalChessModelManager::Boards() const {
    std::vector<InternationalChessboard*> copies;
    for (const auto& copy : chessBoards) copies.push_back(copy.get());
    return copies;
}

// A board that is not in the list gives 0, the same index as the first copy.
int Loop_InternationalChessModelManager::GetBoardID(const framework::Chessboard2DBase* copy) const {
    for (std::size_t i = 0; i < chessBoards.size(); ++i) {
        if (chessBoards[i].get() == copy) return static_cast<int>(i);
    }
    return 0;
}

int Loop_InternationalChessModelManager::GetBoardID(const InternationalChessGrid* cell) const {
    return cell ? GetBoardID(cell->ParentBoard()) : 0;
}

void Loop_InternationalChessModelManager::Network_SelectChess(InternationalChessGrid* g) {
    // Deselecting is sent as (-1, 0, 0), where copy -1 stands for no cell.
    if (!g) {
        online::ChessMessageManager::SendMessageToRoomPlayer(kSelectChess,
                                                             online::NetworkParas::of(-1, 0, 0));
        currentSelected = nullptr;
        return;
    }
    int copy = GetBoardID(g);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kSelectChess, online::NetworkParas::of(copy, g->coord.x, g->coord.y));
    SelectChessRPC(copy, g->coord.x, g->coord.y);
}

void Loop_InternationalChessModelManager::SelectChessRPC(int copy, int x, int y) {
    // Any index or coordinate out of range clears the selection, which is how copy -1 deselects.
    bool found = copy >= 0 && copy < static_cast<int>(chessBoards.size()) && onBoard(x, y);
    currentSelected = found ? chessBoards[static_cast<std::size_t>(copy)]->cell({x, y}) : nullptr;
}

// Returns false and leaves the selection untouched when a number is missing or out of range. For
// (-1, 0, 0) the range checks are skipped and the selection is cleared; with copy -1 the
// coordinates must be present but are not used.
bool Loop_InternationalChessModelManager::ReceiveSelection(const online::NetworkParas& para) {
    auto copy = para.getInt(0), x = para.getInt(1), y = para.getInt(2);
    if (!copy || !x || !y) return false;
    bool none = *copy == -1;
    if (!none && (*copy < 0 || *copy >= static_cast<int>(chessBoards.size()) || !onBoard(*x, *y)))
        return false;
    SelectChessRPC(*copy, *x, *y);
    return true;
}

InternationalChessGrid* Loop_InternationalChessModelManager::WorldToGrid(
    engine::Vec3 worldPos) const {
    // Origins are gathered in the order of chessBoards, so the picked copy number can index that
    // list directly. A copy without an origin of its own uses its board transform.
    std::vector<PlaneXZ> origins;
    for (const auto& copy : chessBoards) {
        engine::Transform* o = copy->origin ? copy->origin : copy->chessboardTrans;
        engine::Vec3 p = o->position();
        origins.push_back({p.x, p.z});
    }
    auto picked = pickCopyCell(origins, {worldPos.x, worldPos.z});
    return picked ? chessBoards[static_cast<std::size_t>(picked->copy)]->cell(
                        {picked->coord.x, picked->coord.y})
                  : nullptr;
}

void Loop_InternationalChessModelManager::Scroll(int dir) {
    // Scaling by the frame time keeps the speed independent of the frame rate; the sign of dir
    // gives the direction.
    float delta = scrollSpeed * static_cast<float>(dir) * world().time().deltaTime;
    for (engine::Transform* trans : chessboardTrans) {
        engine::Vec3 p = trans->position();
        // Every copy gets the same delta, and only z changes.
        p.z = scrolledCopyZ(p.z, delta);
        trans->setPosition(p);
    }
}

void Loop_InternationalChessModelManager::PlaceHighlight(engine::GameObject& marker,
                                                         const InternationalChessGrid& cell) const {
    // The marker is set 0.2 off the cell's position along z, and its rotation and scale are reset
    // each time, so a reused marker keeps nothing from its last place.
    marker.transform().setPosition(cell.WorldPos() + engine::Vec3(0, 0, -0.2f));
    marker.transform().setLocalEulerAngles(engine::Vec3(0));
    marker.transform().setLocalScale({0.9f, 1.1f, 0.9f});
}

}  // namespace games::international_chess::loop
