/*
 * Picks computer accounts at random, first from those not in aiInGame_, then from seated ones.
 * GetRandomAI adds a free account to that list and ReturnAI takes it off again, so each seat given
 * up must be reported.
 */
#include "online/computer_account_pool.h"

#include <algorithm>

namespace online {

ComputerAccountPool::ComputerAccountPool(std::function<std::vector<std::string>()> loadAll,
                                         engine::RandomSource& random)
    : loadAll_(std::move(loadAll)), random_(random) {}

const std::vector<std::string>& ComputerAccountPool::AllAI() {
    // An empty result is kept too, so the loader is not asked again.
    if (!allAI_) allAI_ = loadAll_();
    return *allAI_;
}

namespace {

bool listed(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The names of `from` that `except` does not list.
std::vector<std::string> without(const std::vector<std::string>& from,
                                 const std::vector<std::string>& except) {
    std::vector<std::string> kept;
    for (const auto& name : from)
        if (!listed(except, name)) kept.push_back(name);
    return kept;
}

}  // namespace

std::string ComputerAccountPool::GetRandomAI(const std::vector<std::string>& sameRoom) {
    std::vector<std::string> free = without(AllAI(), aiInGame_);
    if (!free.empty()) {
        std::string chosen = free[random_.range(0, int(free.size()))];
        aiInGame_.push_back(chosen);
        return chosen;
    }
    // With A and B both seated and A in the asking room, only B is left to choose from; if both
    // are in it, either may be reused.
    std::vector<std::string> elsewhere = without(aiInGame_, sameRoom);
    const std::vector<std::string>& reused = elsewhere.empty() ? aiInGame_ : elsewhere;
    if (reused.empty()) return {};
    return reused[random_.range(0, int(reused.size()))];
}

void ComputerAccountPool::ReturnAI(std::string_view uName) {
    auto it = std::find(aiInGame_.begin(), aiInGame_.end(), uName);
    // A name that is not seated changes nothing.
    if (it != aiInGame_.end()) aiInGame_.erase(it);
}

}  // namespace online
