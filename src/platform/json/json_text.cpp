/*
 * Wraps the JSON library so that malformed input and invalid UTF-8 never surface as exceptions;
 * parse is tryParse plus a log line.
 */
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
    auto value = tryParse(text);
    // The text itself stays out of the log: it may carry a player's secrets.
    if (!value) Log::errorf("json", "cannot parse a text of {} bytes as JSON", text.size());
    return value;
}

std::optional<Json> tryParse(std::string_view text) {
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

double widenFloat(float value) {
    // Infinity and NaN have no shortest decimal, so they pass through.
    if (!std::isfinite(value)) return value;
    char buffer[32];
    // to_chars adds no terminator, which strtod needs. 0.1f becomes "0.1" and then the double 0.1.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) return value;
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

}  // namespace engine::json
