/*
 * Converts a piece kind to its character and an integer to a kind.
 */
#include "games/international_chess/model/international_chess_piece_type.h"

namespace games::international_chess {
namespace {

// Indexed by enum value, so the order must match the enumerators: 3 gives 车. pieceCharacter does
// no range check.
constexpr std::array<std::string_view, kInternationalChessPieceTypeCount> kCharacters{
    "王", "后", "象", "车", "兵", "马"};

}  // namespace

std::string_view pieceCharacter(InternationalChessPieceType type) {
    return kCharacters[static_cast<std::size_t>(type)];
}

std::optional<InternationalChessPieceType> pieceTypeFromValue(int value) {
    if (value < 0 || value >= kInternationalChessPieceTypeCount) return std::nullopt;
    return static_cast<InternationalChessPieceType>(value);
}

}  // namespace games::international_chess
