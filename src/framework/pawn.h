// One seat of a game: its owner, clocks, colour and name. Seats are told apart by name alone,
// so two seats with the same name are the same seat wherever they are compared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/math.h"

namespace framework {

class Pawn {
public:
    int index = 0;
    bool isDead = false;
    bool takeOver = false;  // a dead seat whose turns still come
    std::uint64_t playerID = 0;
    std::string pawnName;
    float timeTotal = 0;
    float timeThisTurn = 0;
    engine::Color pawnColor;
    int playerIndexInRoom = 0;

    Pawn() = default;
    explicit Pawn(std::string name, engine::Color color = {})
        : pawnName(std::move(name)), pawnColor(color) {}

    void Init(int seatIndex, std::uint64_t owner, int pidInRoom);
    bool Equals(const Pawn& other) const { return pawnName == other.pawnName; }
    friend bool operator==(const Pawn& a, const Pawn& b) { return a.Equals(b); }
};

// The seat equality of possibly absent seats: both absent, the same seat, or equal names.
bool SamePawn(const Pawn* a, const Pawn* b);

}  // namespace framework

template <>
struct std::hash<framework::Pawn> {
    std::size_t operator()(const framework::Pawn& pawn) const {
        return std::hash<std::string>()(pawn.pawnName);
    }
};
