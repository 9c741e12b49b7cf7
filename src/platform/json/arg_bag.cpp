/*
 * Wraps a JSON object whose keys are argument positions, and turns it to and from text.
 */
#include "platform/json/arg_bag.h"

#include <utility>

#include "platform/core/log.h"

namespace engine::json {

ArgBag::ArgBag(Json object) {
    if (object.is_object()) data_ = std::move(object);
}

std::optional<ArgBag> ArgBag::parse(std::string_view text) {
    // Qualified, because a plain parse would name this class's own function.
    auto value = json::parse(text);
    if (!value) return std::nullopt;
    if (!value->is_object()) {
        Log::error("json", "an argument bag text is not a JSON object");
        return std::nullopt;
    }
    return ArgBag(std::move(*value));
}

std::string ArgBag::text() const {
    return dump(data_);
}

const Json* ArgBag::find(std::size_t position) const {
    // Position 2 looks up key "2"; the pointer refers into data_.
    auto it = data_.find(std::to_string(position));
    return it == data_.end() ? nullptr : &*it;
}

}  // namespace engine::json
