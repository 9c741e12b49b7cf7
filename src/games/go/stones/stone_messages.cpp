/*
 * Turns argument bags into checked values and back. Sender and reader agree by argument position
 * alone. A reader returns a complete value or nothing: the first bad argument is logged through
 * LogDropped and whatever was read before it is discarded. ReadStates works on integers already
 * taken out of a bag.
 */
#include "games/go/stones/stone_messages.h"

#include <string>

#include "platform/core/log.h"

namespace games::go {
namespace {

constexpr const char* kModule = "StoneMessages";

}  // namespace

void LogDropped(std::string_view message, std::string_view reason) {
    engine::Log::errorf(kModule, "dropped {}: {}", message, reason);
}

// The argument order is the contract with ReadGameOverWithScore, which takes the same four fields
// from positions 0 to 3; change both together.
online::NetworkParas GameOverWithScoreParas(const GameOverWithScore& r) {
    return online::NetworkParas::of(r.loseID, r.showScore, r.bS, r.wS);
}

std::optional<GameOverWithScore> ReadGameOverWithScore(const online::NetworkParas& p, int seats) {
    auto lose = p.getInt(0);
    auto show = p.getBool(1);
    auto b = p.getFloat(2);
    auto w = p.getFloat(3);
    if (!lose || !show || !b || !w) {
        LogDropped(kGameOverWithScoreRpc, "its arguments are not a seat, a flag and two numbers");
        return std::nullopt;
    }
    // With `seats` 4, the values 0 to 3 pass while -1 and 4 are dropped.
    if (*lose < 0 || *lose >= seats) {
        LogDropped(kGameOverWithScoreRpc, "the losing seat is not a seat of the game");
        return std::nullopt;
    }
    return GameOverWithScore{*lose, *show, *b, *w};
}

// A `count` of 0 gives an empty vector, which is a success and differs from nothing.
std::optional<std::vector<int>> ReadInts(const online::NetworkParas& p, std::size_t first,
                                         std::size_t count, std::string_view message) {
    std::vector<int> out;
    for (std::size_t i = 0; i < count; ++i) {
        auto v = p.getInt(first + i);
        if (!v) {
            LogDropped(message, "argument " + std::to_string(first + i) + " is not an integer");
            return std::nullopt;
        }
        out.push_back(*v);
    }
    return out;
}

std::optional<std::vector<std::vector<int>>> ReadIntArrays(const online::NetworkParas& p,
                                                           std::size_t first, std::size_t count,
                                                           std::size_t minLength,
                                                           std::string_view message) {
    std::vector<std::vector<int>> out;
    for (std::size_t i = 0; i < count; ++i) {
        auto v = p.getIntArray(first + i);
        if (!v) {
            LogDropped(message,
                       "argument " + std::to_string(first + i) + " is not an integer array");
            return std::nullopt;
        }
        // Each array is measured against the first, so a caller can walk them all with one index.
        if (!out.empty() && v->size() != out.front().size()) {
            LogDropped(message, "its arrays differ in length");
            return std::nullopt;
        }
        out.push_back(std::move(*v));
    }
    // The lengths are equal by now, so the first array speaks for the rest. With `count` 0 there
    // is no first array and the empty result stands.
    if (!out.empty() && out.front().size() < minLength) {
        LogDropped(message, "its arrays are empty");
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<framework::GridBWState>> ReadStates(const std::vector<int>& values,
                                                              std::string_view message) {
    std::vector<framework::GridBWState> out;
    for (int v : values) {
        // The cast below checks nothing, so the range has to be tested before it.
        if (v < 0 || v > 2) {
            LogDropped(message, "a state is not 0, 1 or 2");
            return std::nullopt;
        }
        out.push_back(static_cast<framework::GridBWState>(v));
    }
    return out;
}

}  // namespace games::go
