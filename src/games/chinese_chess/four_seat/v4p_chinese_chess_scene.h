// The scene of the four-seat mode, registered under its mode's name: the model object with the two
// joined boards, the camera that turns it, the four seats with their names, colours and views,
// the panel with its view, mode, 3D and transparency controls, and the piece templates.
#pragma once

namespace engine {
class World;
}

namespace games::chinese_chess::four_seat {

void registerFourSeatChineseChessScene(engine::World& world);

}  // namespace games::chinese_chess::four_seat
