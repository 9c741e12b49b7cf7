#include "platform/json/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"

namespace engine::json {

std::string dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> parse(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // The text itself stays out of the log: it may carry a player's secrets.
        Log::errorf("json", "cannot parse a text of {} bytes (error {})", text.size(), e.id);
        return std::nullopt;
    }
}

double widenFloat(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) return value;
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

}  // namespace engine::json
