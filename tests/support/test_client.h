// One client World on a manual clock for tests of the game flow: the network managers in the
// kept scene (or none, as a program without network), a logged-in account, the current room,
// the test game's scene, and the calls the client sent.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/chess_message_manager.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "online/outbox.h"
#include "online/room_info.h"
#include "platform/core/clock.h"
#include "platform/core/world.h"
#include "support/test_game.h"

namespace testgame {

class TestClient {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // A client with id clientId and the network managers; withNetwork false leaves them out.
    explicit TestClient(std::uint64_t clientId = 1, bool withNetwork = true);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    engine::World& world() { return *world_; }
    engine::ManualClock& clock() { return *clock_; }
    // Makes this client's world the current one for direct calls into its objects.
    [[nodiscard]] engine::World::Scope enter() { return engine::World::Scope(*world_); }

    // Runs frames, each advancing the clock by seconds first.
    void frames(int count, double seconds = kFrameSeconds);

    void login(const std::string& userName);
    void setRoom(const online::RoomInfo& room);
    void setOffline(bool offline);
    // Registers the test game's scene and loads it in the next frame, which is run.
    void loadGame(const TestGameOptions& options);

    online::ChessRoomManager* rooms() const { return rooms_; }
    online::ChessMessageManager* relay() const { return relay_; }
    online::Outbox& outbox();
    TestGameManager& game();
    TestModelManager& model();
    std::string label(const std::string& name);

    // The names of the relayed messages sent so far, in order.
    std::vector<std::string> relayedNames();
    // The names of every call sent so far, relayed messages as their message name.
    std::vector<std::string> callNames();
    // Hands the relayed messages that `from` sent since the last hand-over to this client, as
    // the server would forward them.
    void receiveFrom(TestClient& from);
    // One message as the server would forward it.
    void receive(online::ChessGameType type, const std::string& name, const std::string& paras);

private:
    std::unique_ptr<engine::World> world_;
    engine::ManualClock* clock_ = nullptr;
    online::ChessRoomManager* rooms_ = nullptr;
    online::ChessMessageManager* relay_ = nullptr;
    online::DBManager* db_ = nullptr;
    std::map<const TestClient*, size_t> handedOver_;  // per sender: calls already handed over
};

// A started room of the test game: seats hold players (client ids or RoomInfo::aiID), named
// "player0", "player1" ... with the given levels.
online::RoomInfo makeRoom(std::vector<std::uint64_t> players, std::vector<int> levels = {},
                          online::TimeLimitType limit = online::TimeLimitType::NoLimit,
                          online::ChessGameType type = online::ChessGameType::Loop_Go,
                          bool isMini = false);

// A RandomSource that gives scripted draws, then the low end of each range.
class ScriptedRandom : public engine::RandomSource {
public:
    std::vector<int> ints;
    std::vector<float> floats;
    int range(int min, int maxExclusive) override;
    float rangeFloat(float min, float max) override;
    // The draws not yet made, so work off the main thread draws what the test scripted.
    std::unique_ptr<engine::RandomSource> fork() override;

private:
    size_t nextInt_ = 0;
    size_t nextFloat_ = 0;
};

}  // namespace testgame
