/*
 * Turns a lattice of stones into text and back. Reading splits the text into rows of layer words,
 * takes the size from the row count and the first row, and then sets one point per character; a
 * mismatch ends it with a reason and no lattice. Writing walks rows, layers and columns in the
 * same order, so the picture of a non-empty lattice of black, white and empty points reads back to
 * the same stones.
 */
#include "games/lattice/board/lattice_stones.h"

#include <sstream>

namespace games::lattice {

using framework::GridBWState;

namespace {

std::optional<GridBWState> stateOf(char c) {
    if (c == '.') return GridBWState::Null;
    if (c == 'X') return GridBWState::Black;
    if (c == 'O') return GridBWState::White;
    return std::nullopt;
}

// The words of each non-empty line.
std::vector<std::vector<std::string>> rowsOf(std::string_view picture) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines{std::string(picture)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        // Blank lines are dropped, so a picture may start or end with a line break.
        if (!row.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

// Lets FromPicture report and return in one statement; a null error pointer just loses the reason.
std::optional<LatticeStones> fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

LatticeStones::LatticeStones(LatticeShape shape)
    : shape_(shape), states_(static_cast<std::size_t>(shape.count()), GridBWState::Null) {}

std::optional<LatticeStones> LatticeStones::FromPicture(std::string_view picture,
                                                        std::string* error) {
    std::vector<std::vector<std::string>> rows = rowsOf(picture);
    if (rows.empty()) return fail(error, "the picture is empty");
    // Three rows of two words, such as "X.. ...", give d = 3 and layers = 2.
    LatticeShape shape{static_cast<int>(rows.size()), static_cast<int>(rows.front().size())};
    LatticeStones stones(shape);
    for (int z = 0; z < shape.d; ++z) {
        const std::vector<std::string>& row = rows[static_cast<std::size_t>(z)];
        if (static_cast<int>(row.size()) != shape.layers)
            return fail(error, "rows show different layer counts");
        for (int y = 0; y < shape.layers; ++y) {
            const std::string& layer = row[static_cast<std::size_t>(y)];
            // One d serves for both x and z, so each layer must be as wide as the picture has
            // rows.
            if (static_cast<int>(layer.size()) != shape.d)
                return fail(error, "a layer is not square");
            for (int x = 0; x < shape.d; ++x) {
                std::optional<GridBWState> s = stateOf(layer[static_cast<std::size_t>(x)]);
                if (!s)
                    return fail(error, std::string("unknown stone '") +
                                           layer[static_cast<std::size_t>(x)] + "'");
                stones.set({x, y, z}, *s);
            }
        }
    }
    return stones;
}

std::string LatticeStones::Picture() const {
    std::string out;
    for (int z = 0; z < shape_.d; ++z) {
        for (int y = 0; y < shape_.layers; ++y) {
            if (y > 0) out += ' ';
            for (int x = 0; x < shape_.d; ++x) out += StoneChar(at({x, y, z}));
        }
        out += '\n';
    }
    return out;
}

// A state other than black or white is drawn as empty.
char StoneChar(GridBWState s) {
    return s == GridBWState::Black ? 'X' : s == GridBWState::White ? 'O' : '.';
}

}  // namespace games::lattice
