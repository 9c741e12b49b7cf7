// A budget of events per key that refills at a steady rate (a token bucket): up to `burst` at
// once, then `burst` more every `perSeconds`. The server holds each connection and each address
// to one, so no caller can make a request cheap by making it often.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>

namespace online {

template <class Key>
class RateLimit {
public:
    // What take() found: whether the event may go ahead, and whether this is the first refusal
    // since the key's budget was last full (the one worth a log line: a flood gets one line,
    // however long it lasts, until the caller has been quiet long enough to refill it).
    struct Verdict {
        bool allowed = true;
        bool firstRefusal = false;
    };

    RateLimit(double burst, double perSeconds) : burst_(burst), refill_(burst / perSeconds) {}

    // Whether key has an event left at time now, spending nothing.
    Verdict check(const Key& key, double now) {
        Bucket& b = bucket(key, now);
        if (b.level >= 1) return {true, false};
        bool first = !b.refused;
        b.refused = true;
        return {false, first};
    }
    void spend(const Key& key, double now) {
        Bucket& b = bucket(key, now);
        b.level = std::max(0.0, b.level - 1);
    }
    // Spends one event of key when one is left.
    Verdict take(const Key& key, double now) {
        Verdict verdict = check(key, now);
        if (verdict.allowed) spend(key, now);
        return verdict;
    }
    // Gives back an event that turned out not to count.
    void refund(const Key& key, double now) {
        Bucket& b = bucket(key, now);
        b.level = std::min(burst_, b.level + 1);
    }

private:
    struct Bucket {
        double level = 0;
        double at = 0;
        bool refused = false;
    };
    static constexpr std::size_t kPruneAt = 256;

    Bucket& bucket(const Key& key, double now) {
        prune(now);
        Bucket& b = buckets_.try_emplace(key, Bucket{burst_, now, false}).first->second;
        b.level = levelAt(b, now);
        b.at = now;
        if (b.level >= burst_) b.refused = false;
        return b;
    }
    double levelAt(const Bucket& b, double now) const {
        return std::min(burst_, b.level + std::max(0.0, now - b.at) * refill_);
    }
    // A full bucket says no more than a missing one, so those go once the table has grown; the
    // next prune waits until it has doubled again, which keeps the cost per event constant.
    void prune(double now) {
        if (buckets_.size() < pruneAt_) return;
        std::erase_if(buckets_,
                      [&](const auto& entry) { return levelAt(entry.second, now) >= burst_; });
        pruneAt_ = std::max(kPruneAt, 2 * buckets_.size());
    }

    double burst_;
    double refill_;
    std::size_t pruneAt_ = kPruneAt;
    std::map<Key, Bucket> buckets_;
};

}  // namespace online
