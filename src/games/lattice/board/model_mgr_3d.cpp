/*
 * Builds the lattice's scene objects and keeps the table of points through which queries and stone
 * changes pass. InitModel makes the layers first, because the points then register their
 * highlights in those layer entries, and sets the starting stones last. A local change is applied
 * here on request and sent to the room; a received one is checked as a whole and then goes through
 * the same RPC methods. Hiding a layer works on the highlights gathered during the build.
 */
#include "games/lattice/board/model_mgr_3d.h"

#include <limits>

#include "framework/piece_base.h"
#include "games/go/stones/go_game_manager.h"
#include "games/go/stones/stone_messages.h"
#include "games/lattice/board/highlight.h"
#include "online/chess_message_manager.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace games::lattice {

using framework::ChessGridBase;
using framework::GridBWState;

namespace {

// Width and height of a line; it does not grow with gridSize.
constexpr float kLineThickness = 0.02f;

// Messages carry states as the integer values of the enum, which the RPC methods cast back.
std::vector<int> statesAsInts(const std::vector<GridBWState>& states) {
    std::vector<int> out;
    for (GridBWState s : states) out.push_back(static_cast<int>(s));
    return out;
}

}  // namespace

// Zero means not yet asked. The answer is kept so that the shape stays the one the point table was
// built with; gameType must therefore be set before the first call, and Shape, Valid and Get all
// lead here.
int ModelMgr3D::dimensionY() const {
    if (dimensionYCache_ == 0) dimensionYCache_ = LayersOf(gameType, go::RoomIsMini());
    return dimensionYCache_;
}

// ---- building

engine::GameObject* ModelMgr3D::clearedChild(const char* name) {
    engine::Transform* child = transform().find(name);
    if (!child) child = &world().createObject(name, &gameObject())->transform();
    // The child list is copied first, so destroying an object cannot disturb the list being
    // walked.
    std::vector<engine::Transform*> old = child->children();
    for (engine::Transform* t : old) world().destroyImmediate(&t->gameObject());
    return &child->gameObject();
}

// The layer entry must already exist, so buildLayers sizes the list before anything is registered.
void ModelMgr3D::registerHighlights(engine::GameObject& object, int layer) {
    for (Highlight* h : object.getComponentsInChildren<Highlight>(true))
        layers[static_cast<std::size_t>(layer)].allMat.push_back(h);
}

void ModelMgr3D::InitModel() {
    const int layerCount = dimensionY();
    buildLayers(layerCount);
    buildPoints(layerCount);
    // Starting stones are set directly, with no message and no last-move mark; one outside the
    // lattice is skipped.
    for (const InitState& s : initStates) {
        if (ChessGrid3D* p = Get(s.coord)) p->SetState(s.state);
    }
}

void ModelMgr3D::buildLayers(int layerCount) {
    engine::GameObject* mesh = clearedChild("Mesh");
    // The old entries point at objects of an earlier build, so a rebuild starts with fresh ones.
    // The list gets its full length at once, which lets buildPoints index every layer.
    layers.assign(static_cast<std::size_t>(layerCount), ChessBoardLayer{});
    planeRenderers_.clear();
    planeTints_.clear();
    lineRenderers_.clear();
    auto& templates = world().service<engine::Templates>();
    const float g = gridSize;
    // Number of lines in each direction. With dimensionXZ = 7, points on the crossings need 7
    // lines, while points inside the cells need 8 lines to enclose 7 cells.
    const int c = gridIsOnLineCross ? dimensionXZ : dimensionXZ + 1;
    // Distance between the outermost lines: 7 lines at gridSize 1 span 6.
    const float span = g * static_cast<float>(c - 1);
    for (int i = 0; i < layerCount; ++i) {
        engine::GameObject* plane = templates.instantiate(planePrefab, mesh);
        if (!plane) return;
        ChessBoardLayer& layer = layers[static_cast<std::size_t>(i)];
        layer.boardTrans = plane;
        // Runs before the lines become children of the plane; they register themselves below, and
        // would otherwise be listed twice.
        registerHighlights(*plane, i);
        // The extra half unit in x and z makes the scale 6.5 for a span of 6.
        plane->transform().setLocalScale({span + 0.5f, span, span + 0.5f});
        plane->transform().setLocalPosition({0, g * static_cast<float>(i), 0});
        for (auto* r : plane->getComponentsInChildren<engine::MeshRenderer>(true)) {
            // Renderer and original colour share an index in the two lists, which ApplyMaterials
            // relies on.
            planeRenderers_.push_back(r);
            planeTints_.push_back(r->material.color);
        }
        for (int along = 0; along < 2; ++along) {
            for (int j = 0; j < c; ++j) {
                // Centres the lines on the origin: with c = 7 and g = 1, j = 0 gives 3 and j = 6
                // gives -3.
                float at = (static_cast<float>(c) * 0.5f - static_cast<float>(j) - 0.5f) * g;
                engine::Vec3 pos = along == 0 ? engine::Vec3(at, g * static_cast<float>(i), 0)
                                              : engine::Vec3(0, g * static_cast<float>(i), at);
                // The first pass leaves the lines along z, spaced over x; the second turns them a
                // quarter about y so that they run along x, spaced over z.
                engine::Quat turn =
                    along == 0 ? engine::Quat(1, 0, 0, 0) : engine::math::euler({0, 90, 0});
                engine::GameObject* line = templates.instantiate(linePrefab, nullptr, pos, turn);
                if (!line) return;
                // Without a parent this scale is the world scale. Under the plane, which is itself
                // scaled by the span, the same numbers would come out stretched, so the line is
                // attached only afterwards.
                line->transform().setLocalScale({kLineThickness, kLineThickness, span});
                line->transform().setParent(&plane->transform(), true);
                registerHighlights(*line, i);
                for (auto* r : line->getComponentsInChildren<engine::MeshRenderer>(true))
                    lineRenderers_.push_back(r);
            }
        }
    }
}

void ModelMgr3D::buildPoints(int layerCount) {
    engine::GameObject* grids = clearedChild("Grids");
    auto& templates = world().service<engine::Templates>();
    const LatticeShape shape{dimensionXZ, layerCount};
    chessGrid3Ds.clear();
    // All slots exist before the loop, so each point can go straight to its index whatever the
    // loop order.
    chessGrid3Ds.resize(static_cast<std::size_t>(shape.count()));
    const float g = gridSize;
    const int c = gridIsOnLineCross ? dimensionXZ : dimensionXZ + 1;
    // Half the width, which centres the points. On crossings with 7 points and g = 1 it is 3, so x
    // runs from -3 to 3.
    const float m = g * static_cast<float>(c - 1) * 0.5f;
    for (int x = 0; x < dimensionXZ; ++x) {
        for (int y = 0; y < layerCount; ++y) {
            for (int z = 0; z < dimensionXZ; ++z) {
                engine::Vec3 pos(g * static_cast<float>(x) - m, g * static_cast<float>(y),
                                 g * static_cast<float>(z) - m);
                if (gridIsOnLineCross) {
                    if (engine::GameObject* marker = templates.instantiate(gridPrefab, grids)) {
                        marker->transform().setLocalPosition(pos);
                        registerHighlights(*marker, y);
                    }
                } else {
                    // Moves the point from the cell's corner to its middle. With 7 cells m is 3.5,
                    // so the first point moves from -3.5 to -3 and the points stay centred.
                    pos += engine::Vec3(g / 2, 0, g / 2);
                }
                engine::GameObject* stone = templates.instantiate(bwPiecePrefab, grids);
                auto* piece = stone ? stone->getComponent<framework::PieceBase>() : nullptr;
                if (!piece) return;
                stone->transform().setLocalScale(engine::Vec3(g));
                auto point = std::make_unique<ChessGrid3D>(pos, LatticeCoord{x, y, z}, piece);
                // The piece keeps a plain pointer to its point. Moving the unique_ptr into the
                // table below does not move the point itself, so that pointer stays good until the
                // table is cleared.
                piece->SetParentGrid(point.get());
                piece->SetState(GridBWState::Null);
                // The shared stone template knows nothing of layers: its renderers hide with this
                // one.
                AddHighlights(*stone);
                // Must follow AddHighlights, or the highlights it adds would be missing from the
                // layer's list.
                registerHighlights(*stone, y);
                chessGrid3Ds[shape.index({x, y, z})] = std::move(point);
            }
        }
    }
}

// ---- queries

ChessGrid3D* ModelMgr3D::Get(LatticeCoord c) const {
    // The size test covers calls made before the build, or after a change of dimensionXZ: the
    // table then does not match the shape, and the answer is null instead of a wrong or missing
    // slot.
    LatticeShape shape = Shape();
    if (!shape.Valid(c) || chessGrid3Ds.size() != static_cast<std::size_t>(shape.count()))
        return nullptr;
    return chessGrid3Ds[shape.index(c)].get();
}

std::vector<ChessGridBase*> ModelMgr3D::Points() const {
    std::vector<ChessGridBase*> out;
    for (const auto& p : chessGrid3Ds) out.push_back(p.get());
    return out;
}

// The result shares nothing with the scene, so trying moves on it leaves the points as they are.
LatticeStones ModelMgr3D::Snapshot() const {
    LatticeStones stones(Shape());
    for (const auto& p : chessGrid3Ds) stones.set(p->coord, p->State());
    return stones;
}

// Shared by the three neighbour queries. Offsets leading out of the lattice are dropped by Get, so
// a corner point yields fewer neighbours than there are offsets; a cell that is not a lattice
// point yields none.
std::vector<ChessGridBase*> ModelMgr3D::around(ChessGridBase* cell, const LatticeCoord* offsets,
                                               std::size_t count) const {
    std::vector<ChessGridBase*> out;
    auto* point = dynamic_cast<ChessGrid3D*>(cell);
    if (!point) return out;
    for (std::size_t i = 0; i < count; ++i) {
        if (ChessGrid3D* n = Get(point->coord + offsets[i])) out.push_back(n);
    }
    return out;
}

std::vector<ChessGridBase*> ModelMgr3D::GetDirectNeighbors(ChessGridBase* cell) const {
    return around(cell, DirectOffsets().data(), DirectOffsets().size());
}

std::vector<ChessGridBase*> ModelMgr3D::GetBiasNeighbours(ChessGridBase* cell) const {
    return around(cell, BiasOffsets().data(), BiasOffsets().size());
}

std::vector<ChessGridBase*> ModelMgr3D::GetAllNeighbors(ChessGridBase* cell) const {
    return around(cell, AllOffsets().data(), AllOffsets().size());
}

// The returned function holds a plain pointer to this manager and must not outlive it.
go::GetNeighbors ModelMgr3D::DirectNeighbors() const {
    return [this](ChessGridBase* c) { return GetDirectNeighbors(c); };
}

go::GetNeighbors ModelMgr3D::BiasNeighbours() const {
    return [this](ChessGridBase* c) { return GetBiasNeighbours(c); };
}

ChessGrid3D* ModelMgr3D::GetGrid3DByHitPos(engine::Vec3 point) const {
    ChessGrid3D* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& p : chessGrid3Ds) {
        // The strict comparison below keeps the earlier point on a tie. With no points built the
        // result stays null.
        float d = glm::distance(p->WorldPos(), point);
        if (d < best) best = d, nearest = p.get();
    }
    return nearest;
}

// ---- layers and materials

void ModelMgr3D::SetLayerHighLight(int top) {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        ChessBoardLayer& layer = layers[i];
        // With three layers, top = 1 shows layers 0 and 1 and hides layer 2; top = -1 hides them
        // all.
        bool show = static_cast<int>(i) <= top;
        // Only layers whose state changes are touched, so repeating a call costs little.
        if (layer.show == show) continue;
        layer.show = show;
        if (layer.boardTrans) {
            // The collider goes with the layer, so a hidden plane does not catch clicks meant for
            // a visible one.
            for (auto* col : layer.boardTrans->getComponents<engine::Collider>())
                col->setEnabled(show);
        }
        for (Highlight* h : layer.allMat) h->Set(show);
    }
}

void ModelMgr3D::ApplyMaterials(const engine::Material& plane, const engine::Material& line) {
    for (std::size_t i = 0; i < planeRenderers_.size(); ++i) {
        engine::Color tint = planeTints_[i];
        // Starts from the stored tint, not the current alpha, so repeated calls do not add up: a
        // tint of 0.4 with a material of 0.5 gives 0.2 each time.
        planeRenderers_[i]->material.color.a = tint.a * plane.color.a;
        planeRenderers_[i]->material.transparent = true;
    }
    for (engine::MeshRenderer* r : lineRenderers_) {
        r->material.color.a = line.color.a;
        r->material.transparent = line.color.a < 1;
    }
}

// ---- stone changes

void ModelMgr3D::SetManyGridState(const std::vector<LatticeCoord>& coords,
                                  const std::vector<GridBWState>& states, bool toAll) {
    std::vector<int> xs, ys, zs;
    for (LatticeCoord c : coords) xs.push_back(c.x), ys.push_back(c.y), zs.push_back(c.z);
    std::vector<int> ss = statesAsInts(states);
    // toAll decides only whether the change is applied here too; the message is sent in either
    // case.
    if (toAll) SetManyGridStateRPC(xs, ys, zs, ss);
    online::ChessMessageManager::SendMessageToRoomPlayer(go::kSetManyGridStateRPC,
                                                         online::NetworkParas::of(xs, ys, zs, ss));
}

// The four lists run in parallel and must be equally long. The first entry gets the last-move
// mark, so a caller puts the placed stone ahead of the captured ones.
void ModelMgr3D::SetManyGridStateRPC(const std::vector<int>& xs, const std::vector<int>& ys,
                                     const std::vector<int>& zs, const std::vector<int>& states) {
    if (xs.empty()) return;
    LastStepMarkSingle(Get({xs[0], ys[0], zs[0]}));
    for (std::size_t k = 0; k < xs.size(); ++k) {
        if (ChessGrid3D* p = Get({xs[k], ys[k], zs[k]}))
            p->SetState(static_cast<GridBWState>(states[k]));
    }
}

void ModelMgr3D::SetGridStateByPoint(LatticeCoord coord, GridBWState s, bool toAll) {
    if (toAll) SetGridStateRPC(coord.x, coord.y, coord.z, static_cast<int>(s));
    online::ChessMessageManager::SendMessageToRoomPlayer(
        go::kSetGridStateRPC,
        online::NetworkParas::of(coord.x, coord.y, coord.z, static_cast<int>(s)));
}

void ModelMgr3D::SetGridStateRPC(int x, int y, int z, int s) {
    ChessGrid3D* p = Get({x, y, z});
    if (!p) return;
    p->SetState(static_cast<GridBWState>(s));
    LastStepMarkSingle(p);
}

void ModelMgr3D::SetManyGridStateLocal(const std::vector<ChessGridBase*>& points,
                                       const std::vector<GridBWState>& states) {
    // Stops at the end of the shorter list.
    for (std::size_t k = 0; k < points.size() && k < states.size(); ++k)
        points[k]->SetState(states[k]);
}

// ---- received messages

void ModelMgr3D::ProcessMessage(const std::string& message, const online::NetworkParas& para) {
    // The base class sees every message first, including the two handled here.
    ModelManagerBase::ProcessMessage(message, para);
    if (message == go::kSetManyGridStateRPC) receiveSetMany(para);
    if (message == go::kSetGridStateRPC) receiveSetOne(para);
}

void ModelMgr3D::receiveSetMany(const online::NetworkParas& para) {
    auto arrays = go::ReadIntArrays(para, 0, 4, 1, go::kSetManyGridStateRPC);
    if (!arrays || !go::ReadStates((*arrays)[3], go::kSetManyGridStateRPC)) return;
    const auto& a = *arrays;
    // All coordinates are tested before any stone changes, so one bad point drops the whole
    // message and never leaves half a move on the board.
    for (std::size_t k = 0; k < a[0].size(); ++k) {
        if (!Get({a[0][k], a[1][k], a[2][k]})) {
            go::LogDropped(go::kSetManyGridStateRPC, "a coordinate lies outside the lattice");
            return;
        }
    }
    SetManyGridStateRPC(a[0], a[1], a[2], a[3]);
}

void ModelMgr3D::receiveSetOne(const online::NetworkParas& para) {
    auto v = go::ReadInts(para, 0, 4, go::kSetGridStateRPC);
    // The fourth value is the state; the first three are x, y and z.
    if (!v || !go::ReadStates({(*v)[3]}, go::kSetGridStateRPC)) return;
    if (!Get({(*v)[0], (*v)[1], (*v)[2]})) {
        go::LogDropped(go::kSetGridStateRPC, "the coordinate lies outside the lattice");
        return;
    }
    SetGridStateRPC((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
}

}  // namespace games::lattice
