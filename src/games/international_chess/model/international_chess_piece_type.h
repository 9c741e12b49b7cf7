// The six international chess piece kinds; their values cross the network and index weight tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace games::international_chess {

enum class InternationalChessPieceType : std::int32_t {
    王 = 0,  // king
    后 = 1,  // queen
    象 = 2,  // bishop
    车 = 3,  // rook
    兵 = 4,  // pawn
    马 = 5,  // knight
};

inline constexpr int kInternationalChessPieceTypeCount = 6;

inline constexpr std::array<InternationalChessPieceType, kInternationalChessPieceTypeCount>
    kAllInternationalChessPieceTypes{
        InternationalChessPieceType::王, InternationalChessPieceType::后,
        InternationalChessPieceType::象, InternationalChessPieceType::车,
        InternationalChessPieceType::兵, InternationalChessPieceType::马};

// The character a piece of this kind shows, e.g. "后".
std::string_view pieceCharacter(InternationalChessPieceType type);
// The kind of a value as it crosses the network; nothing outside 0 to 5.
std::optional<InternationalChessPieceType> pieceTypeFromValue(int value);

}  // namespace games::international_chess
