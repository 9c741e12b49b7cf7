// The relayed messages of the stone games and the checked readers of their argument bags. A
// bag comes from another client, so a reader gives nothing (and logs one line naming the
// message) when an argument is missing, mistyped, of unequal length or not a stone state.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/grid_bw_state.h"
#include "online/network_paras.h"

namespace games::go {

inline constexpr const char* kSetManyGridStateRPC = "SetManyGridStateRPC";
inline constexpr const char* kSetGridStateRPC = "SetGridStateRPC";
inline constexpr const char* kUpdateStepInfoRPC = "UpdateStepInfoRPC";
inline constexpr const char* kCalCulateNum = "CalCulateNum";
inline constexpr const char* kGameOverWithScoreRpc = "GameOverWithScoreRpc";

// The arguments of "GameOverWithScoreRpc".
struct GameOverWithScore {
    int loseID = 0;
    bool showScore = false;
    float bS = 0;
    float wS = 0;
};
online::NetworkParas GameOverWithScoreParas(const GameOverWithScore& r);
// The result; nothing when the losing seat is not one of `seats` seats.
std::optional<GameOverWithScore> ReadGameOverWithScore(const online::NetworkParas& p, int seats);

// `count` integers at positions first, first + 1, ...
std::optional<std::vector<int>> ReadInts(const online::NetworkParas& p, std::size_t first,
                                         std::size_t count, std::string_view message);
// `count` integer arrays of one length at positions first, first + 1, ...; at least
// `minLength` entries each.
std::optional<std::vector<std::vector<int>>> ReadIntArrays(const online::NetworkParas& p,
                                                           std::size_t first, std::size_t count,
                                                           std::size_t minLength,
                                                           std::string_view message);
// Stone states as relayed (0 Null, 1 White, 2 Black); nothing when any is outside them.
std::optional<std::vector<framework::GridBWState>> ReadStates(const std::vector<int>& values,
                                                              std::string_view message);

// Logs that a message was dropped, with the reason.
void LogDropped(std::string_view message, std::string_view reason);

}  // namespace games::go
