// Clients of the test game seated in a room, for the flow tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "support/test_client.h"

namespace testgame {

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        engine::Log::clear();
    }

    // Client `id`, logged in as "user<id>", in `room`, with the test game loaded; the seat draw
    // (when this client makes it) takes `draws`, and the computer's think times take `thinks`.
    static std::unique_ptr<TestClient> seat(std::uint64_t id, const online::RoomInfo& room,
                                            TestGameOptions options = {},
                                            std::vector<int> draws = {},
                                            std::vector<float> thinks = {}) {
        auto client = std::make_unique<TestClient>(id);
        auto random = std::make_unique<ScriptedRandom>();
        random->ints = std::move(draws);
        random->floats = std::move(thinks);
        client->world().setRandom(std::move(random));
        client->login("user" + std::to_string(id));
        client->setRoom(room);
        client->setOffline(false);
        client->loadGame(options);
        return client;
    }

    // Ten draws that leave the seats in room-slot order.
    static std::vector<int> keepOrder(int seats) { return std::vector<int>(10, seats - 1); }

    // The calls named `name` that a client sent.
    static std::vector<online::OutgoingCall> callsNamed(TestClient& client,
                                                        const std::string& name) {
        std::vector<online::OutgoingCall> out;
        for (const online::OutgoingCall& call : client.outbox().sent())
            if (call.name == name) out.push_back(call);
        return out;
    }

    // The arguments of the relayed message `name` that a client sent last.
    static std::string relayedArgs(TestClient& client, const std::string& name) {
        std::string found = "<not sent>";
        for (const online::OutgoingCall& call : client.outbox().sent())
            if (call.name == "SendMessageViaServerRpc" && call.args.getString(2) == name)
                found = call.args.getString(3).value_or("");
        return found;
    }
};

}  // namespace testgame
