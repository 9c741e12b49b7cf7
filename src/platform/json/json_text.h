// JSON text in and out: the compact form sent on the wire and stored in files, and a parser that
// reports bad text with a log line instead of an exception.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

// Objects keep their keys in insertion order, so records come out in their declared field order.
using Json = nlohmann::ordered_json;

// Compact text: no spaces or line breaks, non-ASCII UTF-8 as is; invalid UTF-8 in a string is
// replaced by U+FFFD rather than failing, because texts may arrive cut from fixed-size buffers.
std::string dump(const Json& value);

// The value of a JSON text, or empty (with one log line) when the text is not JSON.
std::optional<Json> parse(std::string_view text);
// The same without the log line, for callers that log the failure with more context.
std::optional<Json> tryParse(std::string_view text);

// The double that prints as the float's shortest decimal, so 0.1f is written 0.1, not 0.100000001.
double widenFloat(float value);

}  // namespace engine::json
