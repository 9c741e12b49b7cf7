// The scene of four-seat international chess.
#pragma once

namespace engine {
class World;
}

namespace games::international_chess::four_seat {

void registerFourSeatInternationalChessScene(engine::World& world);

}  // namespace games::international_chess::four_seat
