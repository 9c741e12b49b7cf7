// A seat's score record in its room's mode, in the fixed-size form a room record carries.
#pragma once

#include <cstddef>
#include <string>

#include "online/user_game_score.h"

namespace engine::net {
class Stream;
}

namespace online {

struct UserGameScoreStruct {
    // A fixed-size text holds at most this many bytes of UTF-8, cut at a character boundary.
    static constexpr std::size_t kTextBytes = 125;

    std::string userName;
    std::string name;
    int level = 0;
    int score = 0;
    float winRate = 0;
    int win = 0;
    int lose = 0;
    int draw = 0;
    int total = 0;
    int singlePlayerModeMinutes = 0;

    // Copies all ten fields of u (the texts cut to fit); nothing changes when u is absent.
    void Set(const UserGameScore* u);
    // A score object with the ten fields; the level is copied, not recomputed.
    UserGameScore ConvertToClass() const;
    // The longest prefix of text of whole UTF-8 characters that fits a fixed-size text.
    static std::string Fit(const std::string& text);
};

// The wire form: the ten fields in order, the texts as fixed-size texts.
void serialize(engine::net::Stream& s, UserGameScoreStruct& score);
// A name or key as a fixed-size text on the wire; what is read is cut to fit like a stored text.
void serializeFixedText(engine::net::Stream& s, std::string& text);

}  // namespace online
