/*
 * Finds the seats whose king is under attack and writes the label texts for checks and eliminated
 * seats. The texts are built from seat indexes and names alone, so they do not need the position.
 */
#include "games/international_chess/model/check_warning.h"

#include <algorithm>

#include "games/international_chess/model/international_move_rules.h"

namespace games::international_chess {

std::vector<KingThreat> CheckWangDanger(const InternationalChessPosition& pos) {
    std::vector<KingThreat> threats;
    int squares = pos.shape().squares();
    for (int king = 0; king < squares; ++king) {
        const ChessPiece* k = pos.at(king);
        if (!k || !k->isKing()) continue;
        for (int other = 0; other < squares; ++other) {
            const ChessPiece* attacker = pos.at(other);
            if (!attacker || attacker->seat == k->seat) continue;
            // Keeps one entry per threatened seat, even with several attackers or kings, and
            // spares the reach test once the seat is named.
            bool named = std::any_of(threats.begin(), threats.end(),
                                     [&](const KingThreat& t) { return t.threatened == k->seat; });
            if (!named && reachesSquare(pos, other, king))
                threats.push_back({attacker->seat, k->seat});
        }
    }
    return threats;
}

// With names 黑方 and 白方, killer {1} and threatened {0} give "黑方被白方将军". An index outside the names,
// such as a negative one, yields an empty name.
std::string WangDangerText(const std::vector<std::string>& seatNames,
                           const std::vector<int>& killer, const std::vector<int>& threatened) {
    auto name = [&seatNames](int seat) {
        return seat >= 0 && seat < static_cast<int>(seatNames.size())
                   ? seatNames[static_cast<std::size_t>(seat)]
                   : std::string();
    };
    std::string text;
    // The lists are read in pairs; entries beyond the shorter one are ignored.
    for (std::size_t i = 0; i < threatened.size() && i < killer.size(); ++i) {
        text += name(threatened[i]) + "被" + name(killer[i]) + "将军\n";
    }
    return text;
}

std::string DiedPawnText(const std::vector<std::string>& deadSeatNames) {
    std::string text;
    for (const std::string& seat : deadSeatNames) text += seat + "已被消灭\n";
    return text;
}

}  // namespace games::international_chess
