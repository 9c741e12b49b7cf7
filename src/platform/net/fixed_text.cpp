/*
 * Cuts and checks UTF-8 text so that it fits a fixed-size wire field. characterLength validates
 * one character, and utf8Prefix repeats it to find how much of a text can be kept. The constructor
 * cuts its input with utf8Prefix, while reading uses the same function only as a test and rejects
 * bad bytes.
 */
#include "platform/net/fixed_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace engine::net {
namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 character that starts text, or 0 when none does (overlong
// forms, surrogates and values past U+10FFFF included).
std::size_t characterLength(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Needs a non-empty text, which the loop in utf8Prefix ensures.
    unsigned char lead = byte(0);
    // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 only start overlong forms, and 0xF5
    // upward lies past U+10FFFF.
    std::size_t length = lead < 0x80   ? 1
                         : lead < 0xC2 ? 0
                         : lead < 0xE0 ? 2
                         : lead < 0xF0 ? 3
                         : lead < 0xF5 ? 4
                                       : 0;
    if (length == 0 || length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!isContinuation(byte(i))) return 0;
    if (length == 3) {
        unsigned char second = byte(1);
        if (lead == 0xE0 && second < 0xA0) return 0;
        // ED A0 80 would be U+D800, the first surrogate.
        if (lead == 0xED && second >= 0xA0) return 0;
    }
    if (length == 4) {
        unsigned char second = byte(1);
        if (lead == 0xF0 && second < 0x90) return 0;
        // F4 90 80 80 would be U+110000, one past the last code point.
        if (lead == 0xF4 && second >= 0x90) return 0;
    }
    return length;
}

}  // namespace

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size() && text[end] != '\0') {
        std::size_t length = characterLength(text.substr(end));
        // With maxBytes 4, "abcé" stops at 3, since the two-byte é would end at 5.
        if (length == 0 || end + length > maxBytes) break;
        end += length;
    }
    return text.substr(0, end);
}

FixedText::FixedText(std::string_view text) : text_(utf8Prefix(text, kWireBytes)) {}

void serialize(Stream& s, FixedText& value) {
    std::array<std::uint8_t, FixedText::kWireBytes> raw{};
    if (s.isWriting()) std::copy(value.text_.begin(), value.text_.end(), raw.begin());
    s.serializeBytes(raw.data(), raw.size());
    if (s.isWriting()) return;
    // A text filling all 128 bytes has no zero; find then gives the end and the whole array is
    // used.
    auto zero = std::find(raw.begin(), raw.end(), std::uint8_t{0});
    std::string_view text(reinterpret_cast<const char*>(raw.data()),
                          static_cast<std::size_t>(zero - raw.begin()));
    if (utf8Prefix(text, FixedText::kWireBytes).size() != text.size()) s.fail();
    value.text_ = s.ok() ? std::string(text) : std::string();
}

}  // namespace engine::net
