/*
 * Stores a pawn's seat and owner, and compares pawns through pointers that may be null.
 */
#include "framework/pawn.h"

namespace framework {

void Pawn::Init(int seatIndex, std::uint64_t owner, int pidInRoom) {
    index = seatIndex;
    playerID = owner;
    playerIndexInRoom = pidInRoom;
}

bool SamePawn(const Pawn* a, const Pawn* b) {
    // Two null pointers count as the same pawn.
    if (a == b) return true;
    return a != nullptr && b != nullptr && a->Equals(*b);
}

}  // namespace framework
