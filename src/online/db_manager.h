// The client's side of the account service: the calls that report a finished game's score
// change and the play time spent in a mode. One instance per process, kept across scene loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "online/chess_game_type.h"
#include "online/user_game_score.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace online {

class DBManager : public engine::Component {
public:
    static DBManager* Instance();

    // Adds the four values to the score record of userName in mode chessGameType.
    void ScoreChangeServerRpc(const std::string& userName, int chessGameType, int scoreChange, int win,
                              int lose, int draw);
    // Reports timeAdd play-time minutes of user in mode chessGameType.
    void SingleModeTimerServerRpc(std::uint64_t user, int chessGameType, int timeAdd);
    // Asks for the top-100 list of mode type and the own row of user.
    void Rank100RequestServerRpc(std::uint64_t user, ChessGameType type);
    // Asks the server to set a negative score of user in mode type to 0.
    void ClearNegScoreServerRpc(std::uint64_t user, ChessGameType type);

    // The server's rank answer as two JSON texts; raises Rank100Callback with the parsed rows, or
    // logs and drops an answer that does not parse.
    void Rank100ClientRpc(const std::string& scoresJ, const std::string& myScore);
    engine::Event<const std::vector<UserGameScore>&, const UserGameScore&> Rank100Callback;

protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace online
