/*
 * Converts game modes between enum value, name and plain number through one table, with an empty
 * result for anything outside it.
 */
#include "online/chess_game_type.h"

#include <array>

namespace online {
namespace {

// Indexed by the enum's number, so the order must follow the enum: entry 3 is Loop_ChineseChess.
// The extra entry is None at 0.
constexpr std::array<std::string_view, kChessGameTypeCount + 1> kNames = {
    "None",
    "Go_12",
    "Go_3D",
    "Loop_ChineseChess",
    "Vertical_4P_ChineseChess",
    "DoubleLayer_ChineseChess",
    "Wuziqi_3D",
    "BlackWhite_3D",
    "Vertical_4P_InternationalChess",
    "Loop_Go",
    "Loop_ChineseChess_MaChe_Ex",
    "Loop_Go_Hole",
    "Loop_InternationalChess",
};

}  // namespace

// Checks the range first, since a cast enum can hold any int.
std::string_view chessGameTypeName(ChessGameType type) {
    auto v = chessGameTypeFromInt(int(type));
    return v ? kNames[int(*v)] : std::string_view();
}

std::optional<ChessGameType> chessGameTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return ChessGameType(i);
    return std::nullopt;
}

std::optional<ChessGameType> chessGameTypeFromInt(int value) {
    if (value < 0 || value > kChessGameTypeCount) return std::nullopt;
    return ChessGameType(value);
}

}  // namespace online
