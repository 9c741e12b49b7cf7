/*
 * Converts between piece kinds and their characters through one table, which must stay in the
 * order of the enum values, since the value is the index: 炮 is 5 and reads entry 5.
 */
#include "games/chinese_chess/model/chinese_piece_type.h"

namespace games::chinese_chess {
namespace {

constexpr std::array<std::string_view, kChinesePieceTypeCount> kCharacters{"车", "马", "象", "士",
                                                                           "将", "炮", "卒"};

}  // namespace

std::string_view pieceCharacter(ChinesePieceType type) {
    return kCharacters[static_cast<std::size_t>(type)];
}

std::optional<ChinesePieceType> pieceTypeFromCharacter(std::string_view character) {
    // Searching with pieceCharacter keeps both directions on the same table.
    for (ChinesePieceType type : kAllChinesePieceTypes) {
        if (pieceCharacter(type) == character) return type;
    }
    return std::nullopt;
}

}  // namespace games::chinese_chess
