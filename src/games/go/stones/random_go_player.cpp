/*
 * Picks a random legal play by trying empty points until the position's rule accepts one, either
 * drawing them one at a time or shuffling them all up front.
 */
#include "games/go/stones/random_go_player.h"

#include <vector>

#include "framework/utility.h"

namespace games::go {

std::optional<GoPlay> ChooseDrawnStone(const GoPosition& position, framework::GridBWState colour,
                                       engine::RandomSource& random) {
    std::vector<int> candidates = position.EmptyPoints();
    while (!candidates.empty()) {
        auto pick =
            static_cast<std::ptrdiff_t>(random.range(0, static_cast<int>(candidates.size())));
        int point = candidates[static_cast<std::size_t>(pick)];
        // Erasing keeps the rest in board order and removes one candidate each round, so the loop
        // ends even when every point is refused.
        candidates.erase(candidates.begin() + pick);
        if (std::optional<GoPlay> play = position.Play(point, colour)) return play;
    }
    return std::nullopt;
}

std::optional<GoPlay> ChooseShuffledStone(const GoPosition& position, framework::GridBWState colour,
                                          engine::RandomSource& random) {
    std::vector<int> empty = position.EmptyPoints();
    framework::Utility::ShuffleList(empty, random);
    for (int point : empty)
        if (std::optional<GoPlay> play = position.Play(point, colour)) return play;
    return std::nullopt;
}

}  // namespace games::go
