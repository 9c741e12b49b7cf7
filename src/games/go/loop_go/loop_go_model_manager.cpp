/*
 * Lays out copies of one board as a square of tiles and keeps their stones, marks and crosses
 * equal by writing each change to all of them by coordinate. InitModel creates the tiles that the
 * other methods loop over. A stone change reaches SetManyGridStateRPC either directly from this
 * client or through ProcessMessage, whose handlers test the values first. IsPoint asks the first
 * tile alone, since all tiles share one layout. The hole variant swaps only the template choice
 * and the kind of tile.
 */
#include "games/go/loop_go/loop_go_model_manager.h"

#include <limits>

#include "framework/piece_base.h"
#include "games/go/stones/go_game_manager.h"
#include "games/go/stones/stone_messages.h"
#include "online/chess_message_manager.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace games::go::loop_go {

using framework::ChessGridBase;
using framework::GridBWState;
using framework::GridCoord;

namespace {

constexpr const char* kModule = "LoopGo";
// Makes a small tile span 9 * 2.1 = 18.9 units, close to the 19 of a standard tile at scale 1.
constexpr float kSmallBoardScale = 2.1f;
constexpr int kSmallBoardSize = 9;
constexpr float kBandMargin = 3;

engine::GameObject& objectOf(const Loop_Go_BoardPart& part) {
    return part.chessboardTrans->gameObject();
}

}  // namespace

// ---- building

bool Loop_Go_ModelManager::UseRoomSize() {
    if (!RoomIsMini()) return false;
    baseSize = {kSmallBoardSize, kSmallBoardSize};
    boardScale = kSmallBoardScale;
    return true;
}

std::string Loop_Go_ModelManager::GetPrefab() {
    std::size_t i = UseRoomSize() ? 1 : 0;
    return i < partPrefabs.size() ? partPrefabs[i] : std::string();
}

std::string Loop_Go_HoleModelManager::GetPrefab() {
    const std::vector<std::string>& maps = UseRoomSize() ? mini_holePrefabs : standard_holePrefabs;
    int map = RoomMapId();
    // A map number without an entry falls back to map 0, for example 4 in a list of four maps. An
    // empty list is caught at the return.
    if (map < 0 || map >= static_cast<int>(maps.size())) {
        engine::Log::errorf(kModule, "the room's map {} has no hole board; map 0 is used", map);
        map = 0;
    }
    return maps.empty() ? std::string() : maps[static_cast<std::size_t>(map)];
}

std::unique_ptr<Loop_Go_BoardPart> Loop_Go_ModelManager::MakePart(GridCoord coord,
                                                                  engine::Transform* tile,
                                                                  engine::Transform* origin) const {
    return std::make_unique<Loop_Go_BoardPart>(coord, tile, origin, baseSize.x);
}

std::unique_ptr<Loop_Go_BoardPart> Loop_Go_HoleModelManager::MakePart(
    GridCoord coord, engine::Transform* tile, engine::Transform* origin) const {
    return std::make_unique<Loop_Go_HoleBoardPart>(coord, tile, origin, baseSize.x);
}

void Loop_Go_ModelManager::InitModel() {
    // Comes first because choosing the template also sets baseSize and boardScale for a small
    // room, and the layout below reads both.
    std::string prefab = GetPrefab();
    boardParts.clear();
    const int n = totalPartSize;
    // The distance from tile (0, 0) to the middle of the tiling: with three standard tiles a side,
    // 1 * (1.5 - 0.5) * 19 = 19. Moving the root by minus that much cancels the middle tile's
    // local offset of 19, so the tiling starts centred.
    float b = boardScale * (static_cast<float>(n) * 0.5f - 0.5f) * static_cast<float>(baseSize.x);
    transform().setPosition({-b, 0, -b});
    auto& templates = world().service<engine::Templates>();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            engine::GameObject* tile = templates.instantiate(prefab, &gameObject());
            // A tile that cannot be made ends the build with the tiles made so far; if it is the
            // first, FirstPart stays null and update does nothing.
            if (!tile) return;
            tile->transform().setLocalPosition(boardScale *
                                               engine::Vec3(i * baseSize.x, 0, j * baseSize.y));
            auto part = MakePart({i, j}, &tile->transform(), tile->transform().find("Origin"));
            part->NameObject();
            part->BuildCells();
            boardParts.push_back(std::move(part));
        }
    }
}

// ---- neighbours and picking

Loop_Go_BoardPart* Loop_Go_ModelManager::partOf(const ChessGridBase* cell) const {
    return cell ? dynamic_cast<Loop_Go_BoardPart*>(cell->ParentBoard()) : nullptr;
}

std::vector<ChessGridBase*> Loop_Go_ModelManager::GetNeighbors(ChessGridBase* cell) const {
    Loop_Go_BoardPart* part = partOf(cell);
    return part ? part->Neighbors(*cell) : std::vector<ChessGridBase*>{};
}

std::vector<ChessGridBase*> Loop_Go_ModelManager::GetBiasNeighbours(ChessGridBase* cell) const {
    Loop_Go_BoardPart* part = partOf(cell);
    return part ? part->BiasNeighbors(*cell) : std::vector<ChessGridBase*>{};
}

// The returned function captures this manager, so it must not outlive it. It finds the tile from
// the cell it is given, so one function serves the cells of all tiles.
go::GetNeighbors Loop_Go_ModelManager::Neighbors() const {
    return [this](ChessGridBase* c) { return GetNeighbors(c); };
}

go::GetNeighbors Loop_Go_ModelManager::BiasNeighbours() const {
    return [this](ChessGridBase* c) { return GetBiasNeighbours(c); };
}

// Picks in two steps, first the tile whose position is nearest and then the nearest cell on it, so
// only one tile's cells are searched.
ChessGridBase* Loop_Go_ModelManager::GetGridPos(engine::Vec3 point) const {
    Loop_Go_BoardPart* tile = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& part : boardParts) {
        float d = glm::distance(part->chessboardTrans->position(), point);
        if (d < best) best = d, tile = part.get();
    }
    if (!tile) return nullptr;
    // A hit inside a hole is nobody's point: the nearest existing one would be a point the
    // player did not tap.
    GridCoord nearest = tile->NearestCoord(point);
    // IsValid is false both off the board and in a hole, so the range test tells them apart: on a
    // 19-point board a hit nearest (19, 4) goes on to the closest cell, while a hole gives null.
    if (tile->InRange(nearest, {0, 0}, {tile->Size().x - 1, tile->Size().y - 1}) &&
        !tile->IsValid(nearest))
        return nullptr;
    ChessGridBase* picked = nullptr;
    best = std::numeric_limits<float>::max();
    for (ChessGridBase* cell : tile->Cells()) {
        float d = glm::distance(cell->WorldPos(), point);
        if (d < best) best = d, picked = cell;
    }
    return picked;
}

bool Loop_Go_ModelManager::IsPoint(int x, int y) const {
    return FirstPart() && (*FirstPart())[{x, y}] != nullptr;
}

// ---- stone changes on every tile

void Loop_Go_ModelManager::SetManyGridState(const std::vector<GridCoord>& coords,
                                            const std::vector<GridBWState>& states, bool toAll) {
    // The message is sent in either case; toAll decides whether this client's own tiles change
    // too. Both routes end in SetManyGridStateRPC, so sender and receiver apply the same lists.
    std::vector<int> xs, ys, ss;
    for (GridCoord c : coords) xs.push_back(c.x), ys.push_back(c.y);
    for (GridBWState s : states) ss.push_back(static_cast<int>(s));
    if (toAll) SetManyGridStateRPC(xs, ys, ss);
    online::ChessMessageManager::SendMessageToRoomPlayer(go::kSetManyGridStateRPC,
                                                         online::NetworkParas::of(xs, ys, ss));
}

void Loop_Go_ModelManager::SetManyGridStateRPC(const std::vector<int>& xs,
                                               const std::vector<int>& ys,
                                               const std::vector<int>& states) {
    // The three lists run in parallel, so ys and states must be at least as long as xs.
    for (const auto& part : boardParts) {
        for (std::size_t k = 0; k < xs.size(); ++k) {
            if (ChessGridBase* cell = (*part)[{xs[k], ys[k]}])
                cell->SetState(static_cast<GridBWState>(states[k]));
        }
    }
    // The first coordinate gets the last-move mark, which is why a move lists its placed stone
    // before the captures.
    if (!xs.empty()) MarkEverywhere(xs[0], ys[0]);
}

void Loop_Go_ModelManager::SetManyGridStateLocal(const std::vector<ChessGridBase*>& cells,
                                                 const std::vector<GridBWState>& states) {
    // Takes only the coordinate from each given cell, so cells of one tile update all tiles. Extra
    // entries in the longer list are ignored.
    for (std::size_t k = 0; k < cells.size() && k < states.size(); ++k) {
        for (const auto& part : boardParts) {
            if (ChessGridBase* cell = (*part)[cells[k]->coord]) cell->SetState(states[k]);
        }
    }
}

void Loop_Go_ModelManager::SetGridStateByPoint(GridCoord coord, GridBWState s, bool toAll) {
    if (toAll) SetGridStateRPC(coord.x, coord.y, static_cast<int>(s));
    online::ChessMessageManager::SendMessageToRoomPlayer(
        go::kSetGridStateRPC, online::NetworkParas::of(coord.x, coord.y, static_cast<int>(s)));
}

void Loop_Go_ModelManager::SetGridStateRPC(int x, int y, int s) {
    // Goes through the list form with one entry, so a single change also moves the last-move mark
    // to that point.
    SetManyGridStateRPC({x}, {y}, {s});
}

void Loop_Go_ModelManager::MarkEverywhere(int x, int y) {
    std::vector<ChessGridBase*> marks;
    std::vector<engine::GameObject*> parents;
    for (const auto& part : boardParts) {
        if (ChessGridBase* cell = (*part)[{x, y}]) {
            marks.push_back(cell);
            parents.push_back(&objectOf(*part));
        }
    }
    LastStepMark(marks, parents);
}

void Loop_Go_ModelManager::ShowCrossEverywhere(GridCoord at, bool show, bool black) {
    for (const auto& part : boardParts) {
        ChessGridBase* cell = (*part)[at];
        if (cell && cell->Piece()) cell->Piece()->ShowCross(show, black);
    }
}

// ---- received messages

void Loop_Go_ModelManager::ProcessMessage(const std::string& message,
                                          const online::NetworkParas& para) {
    ModelManagerBase::ProcessMessage(message, para);
    if (message == go::kSetManyGridStateRPC) receiveSetMany(para);
    if (message == go::kSetGridStateRPC) receiveSetOne(para);
}

void Loop_Go_ModelManager::receiveSetMany(const online::NetworkParas& para) {
    auto arrays = go::ReadIntArrays(para, 0, 3, 1, go::kSetManyGridStateRPC);
    if (!arrays || !go::ReadStates((*arrays)[2], go::kSetManyGridStateRPC)) return;
    const std::vector<int>& xs = (*arrays)[0];
    const std::vector<int>& ys = (*arrays)[1];
    // Checks all points before the first write, so a message with one bad coordinate changes no
    // stone instead of part of the board.
    for (std::size_t k = 0; k < xs.size(); ++k) {
        if (!IsPoint(xs[k], ys[k])) {
            go::LogDropped(go::kSetManyGridStateRPC, "a coordinate names no point of the board");
            return;
        }
    }
    SetManyGridStateRPC(xs, ys, (*arrays)[2]);
}

void Loop_Go_ModelManager::receiveSetOne(const online::NetworkParas& para) {
    auto v = go::ReadInts(para, 0, 3, go::kSetGridStateRPC);
    // State and point are both tested here because SetManyGridStateRPC casts the number as it
    // comes and skips unknown points without a log line.
    if (!v || !go::ReadStates({(*v)[2]}, go::kSetGridStateRPC)) return;
    if (!IsPoint((*v)[0], (*v)[1])) {
        go::LogDropped(go::kSetGridStateRPC, "the coordinate names no point of the board");
        return;
    }
    SetGridStateRPC((*v)[0], (*v)[1], (*v)[2]);
}

// ---- scrolling

void Loop_Go_ModelManager::update() {
    if (boardParts.empty()) return;
    float dt = world().time().deltaTime;
    // Moving the root carries all tiles along. The minus sign sends the board against dir, so (1,
    // 0) slides it towards negative x; at speed 3 and a frame of 0.02 s that is 0.06 units.
    transform().setPosition(transform().position() - engine::Vec3(dir.x, 0, dir.y) * speed * dt);
    for (const auto& part : boardParts) wrapTile(*part);
}

void Loop_Go_ModelManager::wrapTile(Loop_Go_BoardPart& part) const {
    const float n = static_cast<float>(totalPartSize);
    const float wx = boardScale * (n * 0.5f - 0.5f) * static_cast<float>(baseSize.x) + kBandMargin;
    const float wz = boardScale * (n * 0.5f - 0.5f) * static_cast<float>(baseSize.y) + kBandMargin;
    const float jx = n * static_cast<float>(baseSize.x) * boardScale;
    const float jz = n * static_cast<float>(baseSize.y) * boardScale;
    engine::Transform& t = *part.chessboardTrans;
    auto shift = [&](engine::Vec3 by, GridCoord coordBy) {
        t.setPosition(t.position() + by);
        part.boardCoord += coordBy;
    };
    if (t.position().x < -wx) shift({jx, 0, 0}, {totalPartSize, 0});
    if (t.position().x > wx) shift({-jx, 0, 0}, {-totalPartSize, 0});
    if (t.position().z < -wz) shift({0, 0, jz}, {0, totalPartSize});
    if (t.position().z > wz) shift({0, 0, -jz}, {0, -totalPartSize});
    part.NameObject();
}

}  // namespace games::go::loop_go
