// A component that writes every hook it receives into a shared journal, so a test can compare
// the order of hooks across objects with one list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class HookRecorder : public Component {
public:
    HookRecorder(std::string id, Journal& journal) : id_(std::move(id)), journal_(journal) {}

    // Set before waking to see whether awake reads fields set by a builder.
    int field = 0;
    int fieldSeenInAwake = -1;
    // Extra work done in the frame hook, after it is written down.
    std::function<void()> onUpdate;
    std::function<void()> onDestroyed;

protected:
    void awake() override {
        fieldSeenInAwake = field;
        note("awake");
    }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override {
        note("destroy");
        if (onDestroyed) onDestroyed();
    }

private:
    void note(const char* hook) { journal_.push_back(id_ + ":" + hook); }

    std::string id_;
    Journal& journal_;
};

// A world on a manual clock, with the clock kept at hand.
struct ManualWorld {
    ManualClock* clock = new ManualClock;
    World world{std::unique_ptr<Clock>(clock)};

    // Advances the clock, then runs one frame.
    void step(double seconds = 1.0 / 60) {
        clock->advance(seconds);
        world.runFrame();
    }
};

// Adds a recorder to a new root object named `id`.
inline HookRecorder* recorded(World& w, const std::string& id, Journal& journal,
                              GameObject* parent = nullptr) {
    return w.createObject(id, parent)->addComponent<HookRecorder>(id, journal);
}

}  // namespace engine::testing
