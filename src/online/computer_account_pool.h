// The computer accounts and which of them are seated, so a waiting room can be filled with
// computer players that are not already playing elsewhere.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/random.h"

namespace online {

class ComputerAccountPool {
public:
    // `loadAll` lists the user names of all computer accounts; it is asked once, on first use.
    ComputerAccountPool(std::function<std::vector<std::string>()> loadAll,
                        engine::RandomSource& random);

    const std::vector<std::string>& AllAI();
    // A free computer account, now marked seated; when all are seated, a seated one (it then
    // sits in two rooms), preferring one not named in `sameRoom` so that one room does not seat
    // an account twice while another would do; the empty text when there are none at all.
    std::string GetRandomAI(const std::vector<std::string>& sameRoom = {});
    // Frees one seat of `uName`.
    void ReturnAI(std::string_view uName);
    const std::vector<std::string>& aiInGame() const { return aiInGame_; }

private:
    std::function<std::vector<std::string>()> loadAll_;
    engine::RandomSource& random_;
    std::optional<std::vector<std::string>> allAI_;
    std::vector<std::string> aiInGame_;
};

}  // namespace online
