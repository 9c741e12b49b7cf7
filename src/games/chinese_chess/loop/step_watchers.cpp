#include "games/chinese_chess/loop/step_watchers.h"

#include <cstdint>

namespace games::chinese_chess::loop {
namespace {

// Whether a stepping piece reads the point (dx, dy) away from it: one of its targets, or the leg
// or eye of one of its steps. Superset enough: steps that the river or the palace forbid are
// included, which only costs a needless walk of the list.
constexpr bool reads(ChinesePieceType kind, int dx, int dy) {
    int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    bool orthogonal = ax + ay == 1;
    switch (kind) {
        case ChinesePieceType::马:
            return orthogonal || (ax == 1 && ay == 2) || (ax == 2 && ay == 1);
        case ChinesePieceType::象:
            return ax == ay && ax > 0;
        case ChinesePieceType::士:
            return ax == 1 && ay == 1;
        case ChinesePieceType::将:
        case ChinesePieceType::卒:
            return orthogonal;
        case ChinesePieceType::车:
        case ChinesePieceType::炮:
            break;
    }
    return false;
}

// For every kind and square, the points a piece of that kind standing there reads, -1 after the
// last.
constexpr auto kRead = [] {
    std::array<std::array<std::array<std::int16_t, 13>, kSquares>, kChinesePieceTypeCount> table{};
    for (std::size_t kind = 0; kind < table.size(); ++kind) {
        for (int square = 0; square < kSquares; ++square) {
            auto& row = table[kind][static_cast<std::size_t>(square)];
            row.fill(-1);
            std::size_t n = 0;
            int x = columnOf(square), y = rowOf(square);
            for (int dx = -2; dx <= 2; ++dx) {
                for (int dy = -2; dy <= 2; ++dy) {
                    if (validColumn(x + dx) && reads(static_cast<ChinesePieceType>(kind), dx, dy))
                        row[n++] = static_cast<std::int16_t>(squareOf(x + dx, wrapNear(y + dy)));
                }
            }
        }
    }
    return table;
}();

const std::array<std::int16_t, 13>& readBy(ChinesePieceType kind, int square) {
    return kRead[static_cast<std::size_t>(kind)][static_cast<std::size_t>(square)];
}

}  // namespace

void StepWatchers::clear() {
    watchers_.fill(PieceSet{});
}

void StepWatchers::watch(ChinesePieceType kind, int square, int id) {
    for (std::int16_t at : readBy(kind, square)) {
        if (at < 0) break;
        watchers_[at].insert(id);
    }
}

void StepWatchers::unwatch(ChinesePieceType kind, int square, int id) {
    for (std::int16_t at : readBy(kind, square)) {
        if (at < 0) break;
        watchers_[at].erase(id);
    }
}

}  // namespace games::chinese_chess::loop
