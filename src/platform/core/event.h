// Multicast events: subscribers are called in the order they subscribed.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using SubscriptionId = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler; the returned id removes it again.
    SubscriptionId subscribe(Handler handler) {
        SubscriptionId id = ++lastId_;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }

    void unsubscribe(SubscriptionId id) {
        for (auto& h : handlers_)
            if (h.id == id) h.id = 0;
        if (raising_ == 0) compact();
    }

    void clear() {
        for (auto& h : handlers_) h.id = 0;
        if (raising_ == 0) compact();
    }

    bool empty() const {
        for (auto& h : handlers_)
            if (h.id != 0) return false;
        return true;
    }

    // Calls every handler present when raising starts; raising with no subscriber does nothing.
    // Handlers may subscribe or unsubscribe while the event is being raised.
    void raise(Args... args) {
        ++raising_;
        size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            if (handlers_[i].id == 0) continue;
            Handler h = handlers_[i].handler;  // a copy: the handler may remove itself
            h(args...);
        }
        if (--raising_ == 0) compact();
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
    };

    void compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> handlers_;
    SubscriptionId lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
