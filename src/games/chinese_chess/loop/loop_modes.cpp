/*
 * Maps a mode name to its opening and seats, and turns that opening into a board on request.
 */
#include "games/chinese_chess/loop/loop_modes.h"

#include <string>

#include "games/chinese_chess/loop/loop_init_config.h"

namespace games::chinese_chess::loop {
namespace {

// Static objects, because each LoopMode keeps only a pointer to its config.
const LoopChineseChessInitConfig kNormal;
const LoopChineseChessMaCheExInitConfig kHorseAndChariot;

}  // namespace

LoopBoardState LoopMode::opening() const {
    return LoopBoardState::fromLayout(
        config->GetInitConfigs(std::string(kBlackSeat), std::string(kRedSeat)));
}

std::optional<LoopMode> loopModeByName(std::string_view name) {
    if (name == "Loop_ChineseChess")
        return LoopMode{"Loop_ChineseChess", &kNormal, {kRedSeat, kBlackSeat}};
    if (name == "Loop_ChineseChess_MaChe_Ex") {
        // Red comes first here as the seat to move, while GetInitConfigs takes black first.
        return LoopMode{"Loop_ChineseChess_MaChe_Ex", &kHorseAndChariot, {kRedSeat, kBlackSeat}};
    }
    return std::nullopt;
}

}  // namespace games::chinese_chess::loop
