// The seven Chinese chess piece kinds; their values index weight tables and are stored in records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace games::chinese_chess {

enum class ChinesePieceType : std::int32_t {
    车 = 0,  // chariot
    马 = 1,  // horse
    象 = 2,  // elephant
    士 = 3,  // advisor
    将 = 4,  // general
    炮 = 5,  // cannon
    卒 = 6,  // soldier
};

inline constexpr int kChinesePieceTypeCount = 7;

inline constexpr std::array<ChinesePieceType, kChinesePieceTypeCount> kAllChinesePieceTypes{
    ChinesePieceType::车, ChinesePieceType::马, ChinesePieceType::象, ChinesePieceType::士,
    ChinesePieceType::将, ChinesePieceType::炮, ChinesePieceType::卒};

// The character a piece of this kind shows, e.g. "车".
std::string_view pieceCharacter(ChinesePieceType type);
// The kind a character names; nothing for any other text.
std::optional<ChinesePieceType> pieceTypeFromCharacter(std::string_view character);

}  // namespace games::chinese_chess
