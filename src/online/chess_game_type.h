// The game modes; a mode's name is also its scene's name and the suffix of its score table.
#pragma once

#include <optional>
#include <string_view>

namespace online {

enum class ChessGameType : int {
    None = 0,
    Go_12 = 1,
    Go_3D = 2,
    Loop_ChineseChess = 3,
    Vertical_4P_ChineseChess = 4,
    DoubleLayer_ChineseChess = 5,
    Wuziqi_3D = 6,
    BlackWhite_3D = 7,
    Vertical_4P_InternationalChess = 8,
    Loop_Go = 9,
    Loop_ChineseChess_MaChe_Ex = 10,
    Loop_Go_Hole = 11,
    Loop_InternationalChess = 12,
};

// The twelve playable modes, 1 to 12 in order.
inline constexpr int kChessGameTypeCount = 12;

std::string_view chessGameTypeName(ChessGameType type);
std::optional<ChessGameType> chessGameTypeFromName(std::string_view name);
// The mode of a number read from the wire; none for a number outside 0 to 12.
std::optional<ChessGameType> chessGameTypeFromInt(int value);

}  // namespace online
