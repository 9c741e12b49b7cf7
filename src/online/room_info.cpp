#include "online/room_info.h"

#include <algorithm>
#include <type_traits>

namespace online {

int RoomInfo::PlayerCurrent() const {
    return static_cast<int>(std::count_if(players.begin(), players.end(),
                                          [](std::uint64_t p) { return p != 0 && p != aiID; }));
}

template <typename Self>
auto* RoomInfo::nameField(Self& self, int id) {
    using Text = std::conditional_t<std::is_const_v<Self>, const std::string, std::string>;
    Text* fields[] = {&self.player1Name, &self.player2Name, &self.player3Name, &self.player4Name};
    return id >= 0 && id < kNamedSeats ? fields[id] : nullptr;
}

template <typename Self>
auto* RoomInfo::scoreField(Self& self, int id) {
    using Score = std::conditional_t<std::is_const_v<Self>, const UserGameScoreStruct, UserGameScoreStruct>;
    Score* fields[] = {&self.player1Score, &self.player2Score, &self.player3Score, &self.player4Score};
    return id >= 0 && id < kNamedSeats ? fields[id] : nullptr;
}

std::string RoomInfo::GetName(int id) const {
    const std::string* name = nameField(*this, id);
    return name ? *name : std::string();
}

std::optional<UserGameScore> RoomInfo::GetScore(int id) const {
    const UserGameScoreStruct* score = scoreField(*this, id);
    if (score == nullptr) return std::nullopt;
    return score->ConvertToClass();
}

void RoomInfo::SetSeatInfo(int id, const std::string& name, const UserGameScore* score) {
    std::string* seatName = nameField(*this, id);
    if (seatName == nullptr) return;
    *seatName = UserGameScoreStruct::Fit(name);
    UserGameScoreStruct* record = scoreField(*this, id);
    *record = UserGameScoreStruct{};
    record->Set(score);
}

}  // namespace online
