// A text that always takes exactly kWireBytes on the wire: UTF-8, zero-padded, cut to fit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/net/stream.h"

namespace engine::net {

class FixedText {
public:
    static constexpr std::size_t kWireBytes = 128;

    FixedText() = default;
    // Keeps the longest run of whole, valid UTF-8 characters that fits, ending at any zero byte.
    explicit FixedText(std::string_view text);

    const std::string& str() const { return text_; }
    bool operator==(const FixedText&) const = default;

private:
    friend void serialize(Stream& s, FixedText& value);
    std::string text_;
};

// Reading takes the bytes before the first zero and fails when fewer than kWireBytes are left or
// when those bytes are not valid UTF-8.
void serialize(Stream& s, FixedText& value);

// The longest prefix of text made of whole, valid UTF-8 characters, at most maxBytes long and
// stopping before any zero byte.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace engine::net
