// Small helpers several parts of the game share: the pointer-over-panel test of the game input,
// the display length of a name, list shuffling, the per-mode score record kinds and
// enumeration/integer conversion.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/random.h"

namespace framework {

class Utility {
public:
    // Is the pointer over the current scene's in-game panel? False when the scene has none.
    static bool IsPointerOnUI();

    // 1 for each character whose UTF-8 form is one byte, 2 for every other character of the
    // basic plane and 4 for one beyond it (two 16-bit units): "a中" is 3.
    static int Text_Length(std::string_view text);

    // Shuffles in place; every order is equally likely.
    template <typename T>
    static void ShuffleList(std::vector<T>& target, engine::RandomSource& random) {
        for (int n = static_cast<int>(target.size()); n >= 2; --n) {
            int k = random.range(0, n);
            std::swap(target[static_cast<size_t>(k)], target[static_cast<size_t>(n - 1)]);
        }
    }
    // With a fresh generator seeded from the clock.
    template <typename T>
    static void ShuffleList(std::vector<T>& target) {
        engine::Random random;
        ShuffleList(target, random);
    }

    // The per-mode score record kinds, "UserGameScore_" followed by each mode's name, in the
    // order of the database's tables.
    static std::vector<std::string> GetSubclassNames();

    template <typename E>
    static std::vector<int> EnumArrayToIntArray(const std::vector<E>& values) {
        std::vector<int> out;
        out.reserve(values.size());
        for (E v : values) out.push_back(static_cast<int>(v));
        return out;
    }
    template <typename E>
    static std::vector<E> IntArrayToEnumArray(const std::vector<int>& values) {
        std::vector<E> out;
        out.reserve(values.size());
        for (int v : values) out.push_back(static_cast<E>(v));
        return out;
    }
};

}  // namespace framework
