/*
 * Drives one game client in its own World on a manual clock, with no real connection. Calls the
 * game sends are read back from the world's Outbox, and receiveFrom plays the server's part by
 * passing one client's relayed messages to another. Calls that touch static state first make this
 * client's world current, which keeps several clients in one test apart. makeRoom and
 * ScriptedRandom supply the fixed room and the fixed draws such tests start from.
 */
#include "support/test_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cassert>

#include "framework/game_manager_base.h"
#include "online/local_user.h"
#include "platform/ui/widgets.h"

namespace testgame {

TestClient::TestClient(std::uint64_t clientId, bool withNetwork) {
    auto clock = std::make_unique<engine::ManualClock>();
    // The raw pointer is taken before ownership moves to the world, so that frames() can still
    // advance the clock.
    clock_ = clock.get();
    world_ = std::make_unique<engine::World>(std::move(clock));
    // setRoom and receive need the managers made below, so they are for clients built with the
    // network.
    if (!withNetwork) return;
    auto scope = enter();
    engine::GameObject* managers = world_->createObject("NetworkManagers");
    rooms_ = managers->addComponent<online::ChessRoomManager>();
    relay_ = managers->addComponent<online::ChessMessageManager>();
    db_ = managers->addComponent<online::DBManager>();
    rooms_->SetMyClientID(clientId);
}

TestClient::~TestClient() {
    // The world is torn down while it is still the current one, so teardown code that uses static
    // instances has its own world in reach.
    auto scope = enter();
    world_.reset();
}

void TestClient::frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) {
        clock_->advance(seconds);
        world_->runFrame();
    }
}

void TestClient::login(const std::string& userName) {
    auto scope = enter();
    online::LocalUser::setLocalUser(online::User(userName, "", userName));
}

void TestClient::setRoom(const online::RoomInfo& room) {
    assert(rooms_);
    rooms_->myRoom = room;
}

void TestClient::setOffline(bool offline) {
    auto scope = enter();
    framework::GameManagerBase::setOfflineMode(offline);
}

void TestClient::loadGame(const TestGameOptions& options) {
    registerTestGameScene(*world_, options);
    world_->loadScene(online::chessGameTypeName(options.type));
    // One frame lets the loaded scene start before game() or model() looks for its objects.
    frames(1);
}

online::Outbox& TestClient::outbox() {
    return world_->service<online::Outbox>();
}

TestGameManager& TestClient::game() {
    auto* game = world_->findObjectOfType<TestGameManager>();
    assert(game);
    return *game;
}

TestModelManager& TestClient::model() {
    auto* model = world_->findObjectOfType<TestModelManager>();
    assert(model);
    return *model;
}

std::string TestClient::label(const std::string& name) {
    engine::GameObject* object = world_->find(name, true);
    auto* text = object ? object->getComponent<engine::Label>() : nullptr;
    // A missing label gives a text that names it, so a failed comparison explains itself.
    return text ? text->text : "<no label " + name + ">";
}

std::vector<std::string> TestClient::relayedNames() {
    std::vector<std::string> out;
    // In a relayed call, argument 1 is the game type, 2 the message name and 3 its parameters.
    for (const online::OutgoingCall& call : outbox().sent())
        if (call.name == "SendMessageViaServerRpc")
            out.push_back(call.args.getString(2).value_or(""));
    return out;
}

std::vector<std::string> TestClient::callNames() {
    std::vector<std::string> out;
    for (const online::OutgoingCall& call : outbox().sent())
        out.push_back(call.name == "SendMessageViaServerRpc" ? call.args.getString(2).value_or("")
                                                             : call.name);
    return out;
}

void TestClient::receiveFrom(TestClient& from) {
    const auto& sent = from.outbox().sent();
    // A reference into the map, so progress is kept for each sender. If three calls were sent, the
    // first run ends with done at 3 and the next run starts with the fourth. Other calls are
    // skipped but still counted.
    size_t& done = handedOver_[&from];
    for (; done < sent.size(); ++done) {
        const online::OutgoingCall& call = sent[done];
        if (call.name != "SendMessageViaServerRpc") continue;
        receive(call.args.get<online::ChessGameType>(1).value_or(online::ChessGameType::None),
                call.args.getString(2).value_or(""), call.args.getString(3).value_or(""));
    }
}

void TestClient::receive(online::ChessGameType type, const std::string& name,
                         const std::string& paras) {
    assert(relay_);
    auto scope = enter();
    relay_->SendMessageToClientRpc(type, name, paras);
}

online::RoomInfo makeRoom(std::vector<std::uint64_t> players, std::vector<int> levels,
                          online::TimeLimitType limit, online::ChessGameType type, bool isMini) {
    online::RoomInfo room;
    room.roomID = 4242;
    room.roomUnique.type = type;
    room.roomUnique.isMini = isMini;
    room.roomUnique.timeLimitType = limit;
    room.roomState = online::RoomState::Start;
    room.maxPlayer = static_cast<int>(players.size());
    // Must come before players is moved into the room, as must the seat count above.
    room.isAI = std::find(players.begin(), players.end(), online::RoomInfo::aiID) != players.end();
    room.players = std::move(players);
    for (int seat = 0; seat < room.maxPlayer; ++seat) {
        online::UserGameScore score;
        score.userName = score.name = "player" + std::to_string(seat);
        // Seats without a level get 0: two players with levels {5} give seat 0 level 5 and seat 1
        // level 0.
        score.level =
            seat < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(seat)] : 0;
        room.SetSeatInfo(seat, score.name, &score);
    }
    return room;
}

int ScriptedRandom::range(int min, int maxExclusive) {
    // Once the script runs out, draws give the lowest value. A scripted draw out of range fails
    // the test but is still returned.
    if (nextInt_ >= ints.size()) return min;
    int draw = ints[nextInt_++];
    if (draw < min || draw >= maxExclusive)
        ADD_FAILURE() << "scripted draw " << draw << " outside its range";
    return draw;
}

float ScriptedRandom::rangeFloat(float min, float max) {
    if (nextFloat_ >= floats.size()) return min;
    float draw = floats[nextFloat_++];
    // Unlike the integer draw, max itself is allowed here.
    if (draw < min || draw > max) ADD_FAILURE() << "scripted draw " << draw << " outside its range";
    return draw;
}

std::unique_ptr<engine::RandomSource> ScriptedRandom::fork() {
    // The fork gets copies of the unread draws: with {4, 7, 9} and one used, it starts from {7,
    // 9}. Drawing from it does not advance this source.
    auto rest = std::make_unique<ScriptedRandom>();
    rest->ints.assign(ints.begin() + static_cast<std::ptrdiff_t>(nextInt_), ints.end());
    rest->floats.assign(floats.begin() + static_cast<std::ptrdiff_t>(nextFloat_), floats.end());
    return rest;
}

}  // namespace testgame
