/*
 * Copies score records into and out of a form with bounded texts, and streams that form. The same
 * serialize function reads and writes, so the order of its calls is the wire layout and both ends
 * must agree on it. Texts are cut by Fit in Set and again when read from the stream.
 */
#include "online/user_game_score_struct.h"

#include "platform/net/fixed_text.h"

namespace online {

void UserGameScoreStruct::Set(const UserGameScore* u) {
    if (u == nullptr) return;
    userName = Fit(u->userName);
    name = Fit(u->name);
    level = u->level;
    score = u->score;
    winRate = u->winRate;
    win = u->win;
    lose = u->lose;
    draw = u->draw;
    total = u->total;
    singlePlayerModeMinutes = u->singlePlayerModeMinutes;
}

UserGameScore UserGameScoreStruct::ConvertToClass() const {
    UserGameScore u;
    u.userName = userName;
    u.name = name;
    u.level = level;
    u.score = score;
    u.winRate = winRate;
    u.win = win;
    u.lose = lose;
    u.draw = draw;
    u.total = total;
    u.singlePlayerModeMinutes = singlePlayerModeMinutes;
    return u;
}

void serialize(engine::net::Stream& s, UserGameScoreStruct& score) {
    using engine::net::serialize;
    serializeFixedText(s, score.userName);
    serializeFixedText(s, score.name);
    serialize(s, score.level);
    serialize(s, score.score);
    serialize(s, score.winRate);
    serialize(s, score.win);
    serialize(s, score.lose);
    serialize(s, score.draw);
    serialize(s, score.total);
    serialize(s, score.singlePlayerModeMinutes);
}

void serializeFixedText(engine::net::Stream& s, std::string& text) {
    engine::net::FixedText fixed(UserGameScoreStruct::Fit(text));
    serialize(s, fixed);
    // When writing, the caller's text stays as it was; only the temporary is cut.
    if (s.isReading()) text = UserGameScoreStruct::Fit(fixed.str());
}

// Of three-byte characters 41 fit, taking 123 bytes, since a 42nd would end at byte 126.
std::string UserGameScoreStruct::Fit(const std::string& text) {
    return std::string(engine::net::utf8Prefix(text, kTextBytes));
}

}  // namespace online
