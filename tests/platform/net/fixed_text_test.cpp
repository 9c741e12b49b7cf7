// Fixed 128-byte texts: cut at a character boundary, zero-padded on the wire.
#include "platform/net/fixed_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::net::FixedText;

// Checks that FixedText keeps at most 128 bytes without splitting a UTF-8 character, and that
// serialize() always fills the full width. repeat() joins n copies of a string to build inputs
// just below and above the limit; it returns an empty string when n is zero or less.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(FixedText, CutsAtACharacterBoundary) {
    struct Case {
        std::string name, input, kept;
    };
    const std::string xiang = "象";  // three bytes
    // 42 three-byte characters take 126 bytes, so a 43rd does not fit. With "ab" in front they
    // fill 128 exactly; with "abc" they need 129, so the last character goes and 3 + 41 * 3 = 126
    // bytes stay. The explicit length 7 keeps the zero byte and what follows it in the input.
    const std::vector<Case> cases = {
        {"fits", "车马炮", "车马炮"},
        {"43 Chinese characters are 129 bytes", repeat(xiang, 43), repeat(xiang, 42)},
        {"exactly 128 bytes", "ab" + repeat(xiang, 42), "ab" + repeat(xiang, 42)},
        {"one byte over cuts a whole character", "abc" + repeat(xiang, 42),
         "abc" + repeat(xiang, 41)},
        {"a four-byte character", repeat("a", 125) + "😀", repeat("a", 125)},
        {"ends at a zero byte", std::string("将\0帅", 7), "将"},
        {"ends before invalid UTF-8", "兵\xFF卒", "兵"},
        {"ends before a lone continuation byte", "士\x80", "士"},
    };
    for (const Case& c : cases) {
        FixedText text(c.input);
        EXPECT_EQ(text.str(), c.kept) << c.name;
        EXPECT_LE(text.str().size(), FixedText::kWireBytes) << c.name;
    }
}

TEST(FixedText, TakesExactly128BytesZeroPadded) {
    // 50 characters are 150 bytes. The 42 that are kept fill bytes 0 to 125, which leaves two
    // bytes of padding.
    FixedText text(repeat("象", 50));
    engine::net::WriteStream out;
    serialize(out, text);
    ASSERT_EQ(out.bytes().size(), FixedText::kWireBytes);
    EXPECT_EQ(out.bytes()[125], 0xA1);  // last byte of the 42nd character
    EXPECT_EQ(out.bytes()[126], 0);
    EXPECT_EQ(out.bytes()[127], 0);

    engine::net::ReadStream in(out.bytes());
    FixedText back;
    serialize(in, back);
    // Reading has to consume the padding too, or the next field would start in the wrong place.
    EXPECT_TRUE(in.finished());
    EXPECT_EQ(back, text);
}

}  // namespace
