// The two loop modes by name: their opening layout and their two seats, in turn order.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "framework/chess_init_config.h"
#include "games/chinese_chess/loop/loop_board_state.h"

namespace games::chinese_chess::loop {

inline constexpr std::string_view kBlackSeat = "黑方";
inline constexpr std::string_view kRedSeat = "红方";

struct LoopMode {
    std::string_view name;
    const framework::ChessInitConfig<ChinesePieceType>* config;
    // Seat 0 moves first.
    std::array<std::string_view, 2> seats;

    LoopBoardState opening() const;
};

// "Loop_ChineseChess" or "Loop_ChineseChess_MaChe_Ex"; nothing for any other name.
std::optional<LoopMode> loopModeByName(std::string_view name);

}  // namespace games::chinese_chess::loop
