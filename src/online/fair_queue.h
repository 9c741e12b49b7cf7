// Work queued per owner and served one item per owner in turn, so an owner with many items
// never makes the others wait behind all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>

namespace online {

template <typename Item>
class FairQueue {
public:
    using Owner = std::uint64_t;

    void push(Owner owner, Item item) {
        std::deque<Item>& queue = queues_[owner];
        if (queue.empty()) turns_.push_back(owner);
        queue.push_back(std::move(item));
    }

    // The first item of the owner whose turn it is; that owner then waits behind the others.
    std::optional<std::pair<Owner, Item>> pop() {
        if (turns_.empty()) return std::nullopt;
        Owner owner = turns_.front();
        turns_.pop_front();
        auto found = queues_.find(owner);
        std::pair<Owner, Item> next{owner, std::move(found->second.front())};
        found->second.pop_front();
        if (found->second.empty())
            queues_.erase(found);
        else
            turns_.push_back(owner);
        return next;
    }

    // Removes every item of `owner`; returns how many there were.
    std::size_t drop(Owner owner) {
        auto found = queues_.find(owner);
        if (found == queues_.end()) return 0;
        std::size_t count = found->second.size();
        queues_.erase(found);
        std::erase(turns_, owner);
        return count;
    }

    bool empty() const { return turns_.empty(); }

private:
    std::unordered_map<Owner, std::deque<Item>> queues_;
    // The owners with items, in the order they are served next.
    std::deque<Owner> turns_;
};

}  // namespace online
