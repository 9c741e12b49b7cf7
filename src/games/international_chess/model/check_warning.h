// The check warning: which seats' kings a piece of another seat can take on the next move, each
// threatened seat named once, with the first attacker in cell order.
#pragma once

#include <string>
#include <vector>

#include "games/international_chess/model/international_chess_position.h"

namespace games::international_chess {

struct KingThreat {
    std::int8_t attacker = kNoSeat;
    std::int8_t threatened = kNoSeat;

    bool operator==(const KingThreat&) const = default;
};

// Kings in cell order; for each, the pieces of other seats in cell order whose list reaches the
// king's very cell, on a ring across its seam as well.
std::vector<KingThreat> CheckWangDanger(const InternationalChessPosition& pos);

// The warning label: a line "<threatened>被<attacker>将军" per threat, seat names by seat index.
std::string WangDangerText(const std::vector<std::string>& seatNames,
                           const std::vector<int>& killer, const std::vector<int>& threatened);
// The eliminated-seat label: a line "<seat>已被消灭" per dead seat, in seat order.
std::string DiedPawnText(const std::vector<std::string>& deadSeatNames);

}  // namespace games::international_chess
