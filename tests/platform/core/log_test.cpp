// Text from outside goes into the log escaped, so it can never forge a line of its own.
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Log;

TEST(ClientText, EscapesWhatCouldBreakOrForgeALine) {
    struct Case {
        std::string text;
        std::string logged;
    } cases[] = {
        {"alice", "alice"},
        {"张三", "张三"},
        {"a b", "a b"},
        {"x\n[2030-01-01 00:00:00.000] [info] y", "x\\n[2030-01-01 00:00:00.000] [info] y"},
        {"cr\rlf\n", "cr\\rlf\\n"},
        {"tab\there", "tab\\there"},
        {"back\\n", "back\\\\n"},  // a literal backslash-n stays told apart from a line feed
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x1b[31mred", "\\x1B[31mred"},
        {"del\x7f", "del\\x7F"},
        {"\xff\xfe", "\\xFF\\xFE"},                 // not UTF-8
        {"\xc0\xaf", "\\xC0\\xAF"},                 // an overlong slash
        {"\xe4\xb8", "\\xE4\\xB8"},                 // a character cut short
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},        // a surrogate
        {"\xc2\x85next", "\\xC2\\x85next"},         // the C1 next-line control
        {"\xe2\x80\xa8sep", "\\xE2\\x80\\xA8sep"},  // the line separator
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},   // a character outside the basic plane
    };
    for (const Case& c : cases) EXPECT_EQ(Log::clientText(c.text), c.logged) << c.logged;
}

TEST(ClientText, ALongTextIsCutAndItsLengthGiven) {
    std::string huge(524000, 'n');
    std::string logged = Log::clientText(huge);
    EXPECT_EQ(logged, std::string(Log::kMaxClientTextBytes, 'n') + "...(524000 bytes)");
}

}  // namespace
