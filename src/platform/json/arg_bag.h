// The positional argument bag of a relayed message: a JSON object keyed "0", "1", ... by argument
// position. Readers report a missing or mistyped argument as empty, because the bag comes from
// another player's process and may hold anything.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/record.h"

namespace engine::json {

class ArgBag {
public:
    // No arguments: an empty object, which is what a message without arguments carries.
    ArgBag() = default;
    // Wraps an object as received; anything that is not an object gives an empty bag.
    explicit ArgBag(Json object);

    template <typename... Args>
    static ArgBag of(const Args&... args) {
        ArgBag bag;
        (bag.add(args), ...);
        return bag;
    }

    // A bag from its text, or empty (with a log line) when the text is not a JSON object.
    static std::optional<ArgBag> parse(std::string_view text);

    // Appends a value at the next position.
    template <typename T>
    void add(const T& value) {
        data_[std::to_string(data_.size())] = toJson(value);
    }

    // The compact text sent on the wire.
    std::string text() const;
    const Json& data() const { return data_; }
    std::size_t size() const { return data_.size(); }

    template <typename T>
    std::optional<T> get(std::size_t position) const {
        const Json* value = find(position);
        if (value == nullptr) return std::nullopt;
        return fromJson<T>(*value);
    }
    std::optional<int> getInt(std::size_t position) const { return get<int>(position); }
    std::optional<float> getFloat(std::size_t position) const { return get<float>(position); }
    std::optional<bool> getBool(std::size_t position) const { return get<bool>(position); }
    std::optional<std::string> getString(std::size_t position) const {
        return get<std::string>(position);
    }
    std::optional<std::vector<int>> getIntArray(std::size_t position) const {
        return get<std::vector<int>>(position);
    }

private:
    const Json* find(std::size_t position) const;

    Json data_ = Json::object();
};

}  // namespace engine::json
