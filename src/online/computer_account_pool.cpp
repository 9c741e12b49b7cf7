#include "online/computer_account_pool.h"

#include <algorithm>

namespace online {

ComputerAccountPool::ComputerAccountPool(std::function<std::vector<std::string>()> loadAll,
                                         engine::RandomSource& random)
    : loadAll_(std::move(loadAll)), random_(random) {}

const std::vector<std::string>& ComputerAccountPool::AllAI() {
    if (!allAI_) allAI_ = loadAll_();
    return *allAI_;
}

std::string ComputerAccountPool::GetRandomAI() {
    std::vector<std::string> free;
    for (const auto& name : AllAI())
        if (std::find(aiInGame_.begin(), aiInGame_.end(), name) == aiInGame_.end())
            free.push_back(name);
    if (!free.empty()) {
        std::string chosen = free[random_.range(0, int(free.size()))];
        aiInGame_.push_back(chosen);
        return chosen;
    }
    if (aiInGame_.empty()) return {};
    return aiInGame_[random_.range(0, int(aiInGame_.size()))];
}

void ComputerAccountPool::ReturnAI(std::string_view uName) {
    auto it = std::find(aiInGame_.begin(), aiInGame_.end(), uName);
    if (it != aiInGame_.end()) aiInGame_.erase(it);
}

}  // namespace online
