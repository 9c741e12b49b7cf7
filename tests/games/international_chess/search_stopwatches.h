// Stopwatches for the search players' budgets: one that always shows the same time, and one that
// runs out once the player it watches has entered a given number of search nodes.
#pragma once

#include <cstdint>

#include "games/international_chess/loop/loop_international_chess_ai_base.h"
#include "platform/core/stopwatch.h"

namespace games::international_chess::loop::testing {

// Shows the same time whatever happens; restarting it changes nothing.
class StoppedStopwatch : public engine::Stopwatch {
public:
    explicit StoppedStopwatch(std::int64_t ms) : ms_(ms) {}
    std::int64_t elapsedMilliseconds() const override { return ms_; }
    void restart() override {}

private:
    std::int64_t ms_;
};

// Runs out of time once the player it watches has entered a given number of search nodes.
class NodeCountStopwatch : public engine::Stopwatch {
public:
    explicit NodeCountStopwatch(int nodes) : nodes_(nodes) {}
    void watch(const Loop_InternationalChessAIBase& player) { player_ = &player; }
    std::int64_t elapsedMilliseconds() const override {
        return player_ && player_->nodesSearched() > nodes_ ? 5000 : 0;
    }
    void restart() override {}

private:
    int nodes_;
    const Loop_InternationalChessAIBase* player_ = nullptr;
};

}  // namespace games::international_chess::loop::testing
