// A one-shot subscription of a screen to one of the account manager's reply callbacks: armed
// just before a request is sent, removed when the reply has been handled or when the screen goes
// away, so a reply never reaches a screen that no longer waits for it.
#pragma once

#include <functional>
#include <utility>

#include "online/db_manager.h"
#include "platform/core/event.h"

namespace online {

class PendingReply {
public:
    PendingReply() = default;
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    ~PendingReply() { disarm(); }

    // Subscribes handler to event, a callback of the account manager db.
    template <typename... Args, typename Handler>
    void arm(DBManager& db, engine::Event<Args...>& event, Handler handler) {
        disarm();
        engine::SubscriptionId id = event.subscribe(std::move(handler));
        remove_ = [db = &db, event = &event, id] {
            // The manager may have gone first when the whole world is torn down.
            if (DBManager::Instance() == db) event->unsubscribe(id);
        };
    }

    void disarm() {
        if (!remove_) return;
        auto remove = std::move(remove_);
        remove_ = nullptr;
        remove();
    }

    bool armed() const { return static_cast<bool>(remove_); }

private:
    std::function<void()> remove_;
};

}  // namespace online
