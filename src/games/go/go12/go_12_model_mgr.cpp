/*
 * Builds the playing surface face by face, then answers where its points lie, which of them touch
 * and what state they take. InitModel turns the scene's corner transforms into meshes, labels,
 * lines and points, and the later queries read the points kept in faces. Neighbour queries go
 * through step, which stays on the face, crosses one edge or rounds a corner by matching the
 * corner transforms that faces share. Local changes are relayed to the room; received ones are
 * checked first, then applied through the same RPC methods without being sent on.
 */
#include "games/go/go12/go_12_model_mgr.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "framework/piece_base.h"
#include "games/go/stones/go_game_manager.h"
#include "games/go/stones/stone_messages.h"
#include "online/chess_message_manager.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace games::go::go12 {

using engine::Vec3;
using framework::ChessGridBase;
using framework::GridBWState;
using framework::GridCoord;

namespace {

constexpr const char* kModule = "Go12Board";
// Bound on the triple product of the offset and both directions. It grows with the lengths of the
// directions, so it is not a plain distance.
constexpr float kCoplanar = 0.01f;

// The crossing of two lines given by a point and a direction; none when they are parallel or
// not in one plane.
std::optional<Vec3> LineLineIntersection(Vec3 pA, Vec3 dA, Vec3 pB, Vec3 dB) {
    if (glm::dot(dA, dB) == 1.0f) return std::nullopt;
    Vec3 w = pB - pA;
    Vec3 c = glm::cross(dA, dB);
    float planar = glm::dot(w, c);
    if (planar >= kCoplanar || planar <= -kCoplanar) return std::nullopt;
    // Parallel lines that pass the plane test would divide by zero.
    if (glm::dot(c, c) <= std::numeric_limits<float>::epsilon()) return std::nullopt;
    // Solves for the share of dA at which line B is met. With pA (0,0,0), dA (2,0,0), pB (1,-1,0)
    // and dB (0,4,0), c is (0,0,8) and w x dB is (0,0,4), so the share is 32 / 64 = 0.5 and the
    // crossing is (1,0,0).
    return pA + dA * (glm::dot(glm::cross(w, dB), c) / glm::dot(c, c));
}

// Points sit in the middle of s equal cells: with s = 6 they run from 1/12 to 11/12 of the edge.
// The half cell left at each end makes the gap to the point across an edge one full cell again.
float along(int j, int s) {
    return engine::math::clamp01((static_cast<float>(j) + 0.5f) / static_cast<float>(s));
}

std::string text(Vec3 v) {
    char out[96];
    std::snprintf(out, sizeof out, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return out;
}

}  // namespace

int Go_12_ModelMgr::segment() {
    // Zero means not decided yet. Lines and points must be built with the same count, so a later
    // change of the room's size does not alter it.
    if (segmentCache == 0) segmentCache = RoomIsMini() ? kSmallSegment : kStandardSegment;
    return segmentCache;
}

// ---- building

void Go_12_ModelMgr::InitModel() {
    ModelManagerBase::InitModel();
    LastStepMark({}, {});
    for (Face& f : faces) {
        if (f.face) world().destroy(&f.face->gameObject());
        f.face = nullptr;
    }
    // The order matters: CreateMesh sets f.face and f.localUp, which the three steps after it use
    // as parent and direction, and ShowAllNull needs the points that GenPoints adds.
    CreateMesh();
    CreateTexts();
    GenLines();
    GenPoints();
    ShowAllNull();
}

std::array<Vec3, Face::kCorners> Go_12_ModelMgr::corners(const Face& f) const {
    std::array<Vec3, Face::kCorners> c{};
    for (int i = 0; i < Face::kCorners; ++i)
        c[i] = transform().inverseTransformPoint(f.verts[i]->position());
    return c;
}

void Go_12_ModelMgr::CreateMesh() {
    for (Face& f : faces) {
        engine::GameObject* obj = world().createObject("face", &gameObject());
        obj->setTag("Face");
        f.face = &obj->transform();
        auto c = corners(f);
        // Not unit length: for a parallelogram its length equals the face's area. With the corner
        // order used in the scene it points into the body, so the outside lies along -localUp.
        f.localUp = glm::cross(c[0] - c[1], c[2] - c[0]);
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = {c[0], c[1], c[2], c[3]};
        // A face with no area would make normalize divide by zero, so its zero vector is kept as
        // it is.
        Vec3 n = glm::length(f.localUp) > 0 ? glm::normalize(f.localUp) : f.localUp;
        mesh->normals = {n, n, n, n};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        auto* renderer = obj->addComponent<engine::MeshRenderer>();
        renderer->mesh = mesh;
        renderer->material = mat;
        obj->addComponent<engine::MeshCollider>()->mesh = mesh;
    }
}

void Go_12_ModelMgr::CreateTexts() {
    auto& templates = world().service<engine::Templates>();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        Face& f = faces[i];
        engine::GameObject* label = templates.instantiate(textPrefab, &f.face->gameObject());
        if (!label) return;
        auto c = corners(f);
        // The midpoint of opposite corners is the face's centre. The small step along -localUp
        // lifts the label off the surface, and it scales with the face's area because localUp is
        // not normalised.
        label->transform().setLocalPosition((c[0] + c[2]) * 0.5f - 0.01f * f.localUp);
        label->transform().setLocalRotation(engine::math::lookRotation(f.localUp, c[0] - c[2]));
        // Labels count from 1, while face numbers in messages and in Point count from 0.
        if (auto* t = label->getComponentInChildren<engine::TextLabel3D>(true))
            t->text = std::to_string(i + 1);
    }
}

void Go_12_ModelMgr::GenLines() {
    const int s = segment();
    for (Face& f : faces) {
        auto c = corners(f);
        auto line = [&](Vec3 from, Vec3 to) {
            engine::GameObject* obj =
                world().createObject("line:" + text(from) + "," + text(to), &f.face->gameObject());
            auto* l = obj->addComponent<engine::LineRenderer>();
            // The ends are in the face's own frame, so the lines turn with the body without being
            // rebuilt.
            l->useWorldSpace = false;
            l->positions = {from, to};
            l->color = lineMat.color;
            l->width = kLineWidth;
        };
        // Lines run through the points, never along the face edges.
        for (int j = 0; j < s; ++j) {
            // Each pass draws the line of constant x = j and the line of constant y = j, which
            // gives 2 * s lines a face, 12 for s = 6.
            float t = along(j, s);
            line(glm::mix(c[0], c[1], t), glm::mix(c[3], c[2], t));
            line(glm::mix(c[1], c[2], t), glm::mix(c[0], c[3], t));
        }
    }
}

void Go_12_ModelMgr::GenPoints() {
    const int s = segment();
    auto& templates = world().service<engine::Templates>();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        Face& f = faces[i];
        f.ClearGrids(s);
        auto c = corners(f);
        for (int j = 0; j < s; ++j) {
            for (int k = 0; k < s; ++k) {
                // Point (j, k) is the crossing of the line x = j with the line y = k, the same two
                // that GenLines draws. So x grows from corner 0 to corner 1 and y from corner 1 to
                // corner 2, which step relies on.
                Vec3 pA = glm::mix(c[0], c[1], along(j, s));
                Vec3 dA = glm::mix(c[3], c[2], along(j, s)) - pA;
                Vec3 pB = glm::mix(c[1], c[2], along(k, s));
                Vec3 dB = glm::mix(c[0], c[3], along(k, s)) - pB;
                std::optional<Vec3> at = LineLineIntersection(pA, dA, pB, dB);
                // The directions span the whole face and are not unit length, so crossing lines
                // can have a dot product of exactly 1. Negating dA keeps the same line but flips
                // that sign, which gets the pair past the first check.
                if (!at) at = LineLineIntersection(pA, -dA, pB, dB);
                engine::GameObject* stone =
                    templates.instantiate(chessPrefab, &f.face->gameObject());
                auto* piece = stone ? stone->getComponent<framework::PieceBase>() : nullptr;
                if (!piece) return;
                stone->transform().setLocalRotation(engine::math::lookRotation(dB, -f.localUp));
                f.AddGrid(std::make_unique<FaceChessGrid>(at.value_or(Vec3(0)), GridCoord{j, k},
                                                          piece, static_cast<int>(i)));
            }
        }
    }
}

void Go_12_ModelMgr::ShowAllNull() {
    for (ChessGridBase* p : AllPoints()) p->SetState(GridBWState::Null);
}

// ---- points and neighbours

std::vector<ChessGridBase*> Go_12_ModelMgr::AllPoints() const {
    // The pointers are borrowed: the faces own the points, so a list must not be kept across a
    // rebuild by InitModel.
    std::vector<ChessGridBase*> out;
    for (const Face& f : faces)
        for (const auto& g : f.Grids()) out.push_back(g.get());
    return out;
}

FaceChessGrid* Go_12_ModelMgr::Point(int face, GridCoord at) const {
    // The range test comes before the cast, since a negative face number would turn into a huge
    // index. Message handlers rely on the null result to refuse bad numbers.
    if (face < 0 || face >= static_cast<int>(faces.size())) return nullptr;
    return faces[static_cast<std::size_t>(face)].Grid(at);
}

const Face* Go_12_ModelMgr::GetFaceWithEdge(const Face* excluded, const engine::Transform* p1,
                                            const engine::Transform* p2, int& vertp1,
                                            int& vertp2) const {
    for (int pass = 0; pass < 2; ++pass) {
        // First the faces that run the edge in the same sense, then those that run it backwards.
        const int turn = pass == 0 ? 1 : 3;
        for (const Face& f : faces) {
            if (&f == excluded) continue;
            for (int n = 0; n < Face::kCorners; ++n) {
                int j = pass == 0 ? n : Face::kCorners - 1 - n;
                int next = (j + turn) % Face::kCorners;
                // Corners are compared by transform identity, not by position, so neighbouring
                // faces must refer to the same corner objects.
                if (f.verts[j] == p1 && f.verts[next] == p2) {
                    vertp1 = j;
                    vertp2 = next;
                    return &f;
                }
            }
        }
    }
    engine::Log::error(kModule, "Not Found");
    return nullptr;
}

FaceChessGrid* Go_12_ModelMgr::across(const Face& f, int a, int b, int count) const {
    int ia = 0, ib = 0;
    const Face* g = GetFaceWithEdge(&f, f.verts[a], f.verts[b], ia, ib);
    return g ? g->GetEdgeGrid(ia, ib, count) : nullptr;
}

FaceChessGrid* Go_12_ModelMgr::beyondCorner(const Face& f, int corner) const {
    const engine::Transform* v = f.verts[corner];
    int around = 0;
    for (const Face& other : faces) around += other.CornerIndex(v) >= 0 ? 1 : 0;
    // Where three faces meet, the face beyond the corner already shares an edge with f, so there
    // is no diagonal point to return.
    if (around != 4) return nullptr;
    // Over the edge on the x side of the corner, then over that face's other edge at the corner.
    static constexpr int kXSide[Face::kCorners] = {3, 2, 1, 0};
    int i = 0, k = 0;
    const Face* g1 = GetFaceWithEdge(&f, v, f.verts[kXSide[corner]], i, k);
    if (!g1) return nullptr;
    int j1 = 0, j2 = 0;
    // k is the far end of the edge just crossed. The corner opposite k is the other neighbour of v
    // on g1, so this edge leads on to the face facing f across the corner.
    const Face* g2 = GetFaceWithEdge(g1, v, g1->verts[(k + 2) % Face::kCorners], j1, j2);
    return g2 ? g2->GetEdgeGrid(j1, j2, 0) : nullptr;
}

FaceChessGrid* Go_12_ModelMgr::step(const Face& f, GridCoord at, int dx, int dy) const {
    const int last = f.Segment() - 1;
    // With six points a side, (0, 2) stepped by (-1, 0) gives (-1, 2): only x is out, so the
    // result is point 2 along the edge from corner 0 to corner 3 on the next face. A diagonal step
    // (-1, +1) from there counts 3 instead.
    GridCoord to = at + GridCoord{dx, dy};
    bool outX = to.x < 0 || to.x > last;
    bool outY = to.y < 0 || to.y > last;
    if (!outX && !outY) return f.Grid(to);
    // Corners 0 to 3 lie at (0, 0), (last, 0), (last, last) and (0, last), so the signs of dx and
    // dy pick the corner being passed.
    if (outX && outY) return beyondCorner(f, dy < 0 ? (dx < 0 ? 0 : 1) : (dx < 0 ? 3 : 2));
    // One edge: the neighbouring face's point next to it, counted from the same corner.
    if (outX) return dx < 0 ? across(f, 0, 3, to.y) : across(f, 1, 2, to.y);
    return dy < 0 ? across(f, 0, 1, to.x) : across(f, 3, 2, to.x);
}

std::vector<FaceChessGrid*> Go_12_ModelMgr::GetNeighbors(int face, GridCoord at) const {
    std::vector<FaceChessGrid*> out;
    if (!Point(face, at)) return out;
    const Face& f = faces[static_cast<std::size_t>(face)];
    // Steps that lead nowhere are left out, so the list can be shorter than four and an entry's
    // position does not tell its direction.
    for (GridCoord d : {GridCoord{-1, 0}, GridCoord{1, 0}, GridCoord{0, -1}, GridCoord{0, 1}})
        if (FaceChessGrid* n = step(f, at, d.x, d.y)) out.push_back(n);
    return out;
}

std::vector<FaceChessGrid*> Go_12_ModelMgr::GetBiasNeighbours(int face, GridCoord at) const {
    std::vector<FaceChessGrid*> out;
    if (!Point(face, at)) return out;
    const Face& f = faces[static_cast<std::size_t>(face)];
    for (GridCoord d : {GridCoord{-1, -1}, GridCoord{1, -1}, GridCoord{-1, 1}, GridCoord{1, 1}})
        if (FaceChessGrid* n = step(f, at, d.x, d.y)) out.push_back(n);
    return out;
}

// Accepts a cell only if looking up its own face and coordinate gives back the same object, which
// refuses null, other grid types and points of another board.
const Face* Go_12_ModelMgr::faceOf(const ChessGridBase* cell) const {
    auto* g = dynamic_cast<const FaceChessGrid*>(cell);
    return g && Point(g->parentFace, g->coord) == g
               ? &faces[static_cast<std::size_t>(g->parentFace)]
               : nullptr;
}

std::vector<ChessGridBase*> Go_12_ModelMgr::GetNeighbors(ChessGridBase* cell) const {
    auto* g = dynamic_cast<FaceChessGrid*>(cell);
    if (!g || !faceOf(g)) return {};
    auto n = GetNeighbors(g->parentFace, g->coord);
    return {n.begin(), n.end()};
}

std::vector<ChessGridBase*> Go_12_ModelMgr::GetBiasNeighbours(ChessGridBase* cell) const {
    auto* g = dynamic_cast<FaceChessGrid*>(cell);
    if (!g || !faceOf(g)) return {};
    auto n = GetBiasNeighbours(g->parentFace, g->coord);
    return {n.begin(), n.end()};
}

go::GetNeighbors Go_12_ModelMgr::Neighbors() const {
    // The returned function holds this manager by pointer and must not outlive it.
    return [this](ChessGridBase* c) { return GetNeighbors(c); };
}

go::GetNeighbors Go_12_ModelMgr::BiasNeighbours() const {
    return [this](ChessGridBase* c) { return GetBiasNeighbours(c); };
}

FaceChessGrid* Go_12_ModelMgr::GetGridPos(Vec3 worldPosition) const {
    FaceChessGrid* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (ChessGridBase* p : AllPoints()) {
        float d = glm::distance(p->WorldPos(), worldPosition);
        // The strict comparison keeps the earlier point on a tie. With no points built, best stays
        // null.
        if (d < bestDistance) bestDistance = d, best = static_cast<FaceChessGrid*>(p);
    }
    return best;
}

// ---- stone changes

void Go_12_ModelMgr::SetManyGridState(const std::vector<int>& faceIds,
                                      const std::vector<GridCoord>& coords,
                                      const std::vector<GridBWState>& states, bool toAll) {
    std::vector<int> xs, ys, ss;
    for (GridCoord c : coords) xs.push_back(c.x), ys.push_back(c.y);
    for (GridBWState s : states) ss.push_back(static_cast<int>(s));
    // toAll decides only whether the change is applied here; the message is sent either way.
    if (toAll) SetManyGridStateRPC(faceIds, xs, ys, ss);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        go::kSetManyGridStateRPC, online::NetworkParas::of(faceIds, xs, ys, ss));
}

void Go_12_ModelMgr::SetManyGridStateRPC(const std::vector<int>& faceIds,
                                         const std::vector<int>& xs, const std::vector<int>& ys,
                                         const std::vector<int>& states) {
    // The other three lists are indexed by faceIds and must be at least as long. Entries naming no
    // point are skipped.
    for (std::size_t k = 0; k < faceIds.size(); ++k) {
        if (FaceChessGrid* p = Point(faceIds[k], {xs[k], ys[k]}))
            p->SetState(static_cast<GridBWState>(states[k]));
    }
    // Callers must put the played stone first, since the mark goes to entry 0 whatever the states
    // are.
    if (!faceIds.empty()) LastStepMarkSingle(Point(faceIds[0], {xs[0], ys[0]}));
}

void Go_12_ModelMgr::SetGridStateByPoint(int face, GridCoord at, GridBWState s, bool toAll) {
    if (toAll) SetGridStateRPC(face, at.x, at.y, static_cast<int>(s));
    online::ChessMessageManager::SendMessageToRoomPlayer(
        go::kSetGridStateRPC, online::NetworkParas::of(face, at.x, at.y, static_cast<int>(s)));
}

void Go_12_ModelMgr::SetGridStateRPC(int face, int x, int y, int s) {
    SetManyGridStateRPC({face}, {x}, {y}, {s});
}

void Go_12_ModelMgr::SetManyGridStateLocal(const std::vector<ChessGridBase*>& points,
                                           const std::vector<GridBWState>& states) {
    // Stops at the shorter list, so surplus points or states are ignored.
    for (std::size_t k = 0; k < points.size() && k < states.size(); ++k)
        points[k]->SetState(states[k]);
}

// ---- received messages

void Go_12_ModelMgr::ProcessMessage(const std::string& message, const online::NetworkParas& para) {
    ModelManagerBase::ProcessMessage(message, para);
    if (message == go::kSetManyGridStateRPC) receiveSetMany(para);
    if (message == go::kSetGridStateRPC) receiveSetOne(para);
}

bool Go_12_ModelMgr::allPoints(const std::vector<int>& faceIds, const std::vector<int>& xs,
                               const std::vector<int>& ys) const {
    // An empty list passes, and applying it then changes nothing.
    for (std::size_t k = 0; k < faceIds.size(); ++k)
        if (!Point(faceIds[k], {xs[k], ys[k]})) return false;
    return true;
}

void Go_12_ModelMgr::receiveSetMany(const online::NetworkParas& para) {
    auto arrays = go::ReadIntArrays(para, 0, 4, 1, go::kSetManyGridStateRPC);
    if (!arrays || !go::ReadStates((*arrays)[3], go::kSetManyGridStateRPC)) return;
    // The whole message is checked before any stone changes, because SetManyGridStateRPC would
    // skip a bad entry and still apply the rest.
    if (!allPoints((*arrays)[0], (*arrays)[1], (*arrays)[2])) {
        go::LogDropped(go::kSetManyGridStateRPC, "a face or coordinate names no point of the body");
        return;
    }
    // Calls the applying method directly; SetManyGridState would send the change back to the room.
    SetManyGridStateRPC((*arrays)[0], (*arrays)[1], (*arrays)[2], (*arrays)[3]);
}

void Go_12_ModelMgr::receiveSetOne(const online::NetworkParas& para) {
    auto v = go::ReadInts(para, 0, 4, go::kSetGridStateRPC);
    // The state is checked as a one-entry list before it is cast to the enum.
    if (!v || !go::ReadStates({(*v)[3]}, go::kSetGridStateRPC)) return;
    if (!Point((*v)[0], {(*v)[1], (*v)[2]})) {
        go::LogDropped(go::kSetGridStateRPC, "the face or coordinate names no point of the body");
        return;
    }
    SetGridStateRPC((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
}

}  // namespace games::go::go12
