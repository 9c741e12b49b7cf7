// Records, enumerations and plain values as JSON: the shapes peers and files rely on.
#include "platform/json/record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace engine::json {
namespace {

// Pins the JSON text of records and enumerations, and what reading accepts. A record's fields()
// passes each key and member to a visitor, so one list serves both writing and reading. Writing is
// compared with exact strings, while reading goes through tables of good and bad text, where
// failure is an empty optional. An enumeration is written as an object with its number under
// "value__".
enum class Kind : int { None = 0, Ring = 2, Lattice = 12 };
enum class Limit : int { NoLimit = 0, Short = 1, Long = 2 };

// Declared out of alphabetical order on purpose: the text must follow the declaration.
struct Key {
    Kind type = Kind::None;
    bool isMini = false;
    bool isCoorp = false;
    int mapId = 0;
    Limit timeLimitType = Limit::NoLimit;

    template <typename Visitor>
    void fields(Visitor& v) {
        // These strings are the keys in the text and these lines set their order, so renaming or
        // moving one changes the output that the write test compares.
        v("type", type);
        v("isMini", isMini);
        v("isCoorp", isCoorp);
        v("mapId", mapId);
        v("timeLimitType", timeLimitType);
    }
    // Entry's comparison builds on this one, which lets the round trip compare whole vectors of
    // entries at once.
    bool operator==(const Key&) const = default;
};

struct Entry {
    Key roomUnique;
    int count = 0;

    template <typename Visitor>
    void fields(Visitor& v) {
        // The member is itself a record, so the visitor goes on into Key::fields() and writes a
        // nested object.
        v("roomUnique", roomUnique);
        v("count", count);
    }
    bool operator==(const Entry&) const = default;
};

// Combines a text, a float and an array, so that the reading table can spoil each kind of field in
// turn.
struct Row {
    std::string name;
    float winRate = 0;
    std::vector<int> seats;

    template <typename Visitor>
    void fields(Visitor& v) {
        v("name", name);
        v("winRate", winRate);
        v("seats", seats);
    }
    bool operator==(const Row&) const = default;
};

// The value is converted to Json in the table itself, which lets rows of different C++ types share
// one loop.
struct WriteCase {
    const char* what;
    Json value;
    const char* text;
};

TEST(JsonWrite, ValuesHaveTheirWireShapes) {
    const Key key{Kind::Ring, true, false, 3, Limit::Long};
    // 0.1f widened to a double is about 0.10000000149, so floats must be written by their own
    // shortest form to give 0.1. A whole float keeps its ".0". In the cut text, E9 BB starts a
    // three-byte character whose last byte is absent; the two bytes become one U+FFFD, written EF
    // BF BD, and the write does not fail.
    const WriteCase cases[] = {
        {"flag", toJson(true), "true"},
        {"enumeration", toJson(Kind::Lattice), R"({"value__":12})"},
        {"negative integer", toJson(-5), "-5"},
        {"float keeps its short decimal", toJson(0.1f), "0.1"},
        {"whole float", toJson(2.0f), "2.0"},
        {"Chinese text as is", toJson(std::string("黑方胜")), "\"黑方胜\""},
        {"control characters escaped", toJson(std::string("a\"b\nc")), R"("a\"b\nc")"},
        {"cut UTF-8 replaced", toJson(std::string("ok\xE9\xBB")), "\"ok\xEF\xBF\xBD\""},
        {"integer array", toJson(std::vector<int>{1, -2, 3}), "[1,-2,3]"},
        {"empty array", toJson(std::vector<int>{}), "[]"},
        {"record in declared order", toJson(key),
         R"({"type":{"value__":2},"isMini":true,"isCoorp":false,"mapId":3,"timeLimitType":{"value__":2}})"},
        {"array of nested records", toJson(std::vector<Entry>{{key, 7}, {Key{}, 0}}),
         R"([{"roomUnique":{"type":{"value__":2},"isMini":true,"isCoorp":false,"mapId":3,)"
         R"("timeLimitType":{"value__":2}},"count":7},{"roomUnique":{"type":{"value__":0},)"
         R"("isMini":false,"isCoorp":false,"mapId":0,"timeLimitType":{"value__":0}},"count":0}])"},
    };
    for (const auto& c : cases) EXPECT_EQ(dump(c.value), c.text) << c.what;
}

TEST(JsonRead, RecordsRoundTrip) {
    // The second entry holds only default values, so zeros and false must survive the trip as
    // well.
    const std::vector<Entry> entries{{{Kind::Ring, true, true, 1, Limit::Short}, 31}, {{}, 0}};
    EXPECT_EQ(fromText<std::vector<Entry>>(toText(entries)), entries);

    // 0.625 is 5/8 and exact in binary, so the comparison does not hang on rounding.
    const Row row{"棋手", 0.625f, {0, 2}};
    EXPECT_EQ(fromText<Row>(toText(row)), row);
}

struct ReadCase {
    const char* what;
    const char* text;
    bool readable;
};

TEST(JsonRead, MissingOrMistypedFieldsSpoilTheRecord) {
    // One bad field empties the whole result; no half-filled Row comes back. A whole number such
    // as 1 is accepted for a float, while 1e300 fits a double but not a 32-bit float and is
    // refused rather than turned into infinity.
    const ReadCase cases[] = {
        {"complete", R"({"name":"a","winRate":1,"seats":[1]})", true},
        {"unknown extra key ignored", R"({"name":"a","winRate":0.5,"seats":[],"x":1})", true},
        {"missing field", R"({"name":"a","winRate":0.5})", false},
        {"text where a number belongs", R"({"name":"a","winRate":"0.5","seats":[]})", false},
        {"number where a text belongs", R"({"name":5,"winRate":0.5,"seats":[]})", false},
        {"mixed array", R"({"name":"a","winRate":0.5,"seats":[1,"2"]})", false},
        {"float beyond a 32-bit float", R"({"name":"a","winRate":1e300,"seats":[]})", false},
        {"not an object", R"(["a",0.5,[]])", false},
    };
    for (const auto& c : cases) EXPECT_EQ(fromText<Row>(c.text).has_value(), c.readable) << c.what;
}

TEST(JsonRead, EnumerationsOnlyFromTheirObjectShape) {
    EXPECT_EQ(fromText<Kind>(R"({"value__":12})"), Kind::Lattice);
    // 4294967296 is 2^32 and would become 0, that is Kind::None, if it were cut to 32 bits, so the
    // range has to be checked before the conversion.
    const ReadCase refused[] = {
        {"bare number", "12", false},
        {"number as text", R"({"value__":"12"})", false},
        {"other key", R"({"value":12})", false},
        {"beyond the underlying type", R"({"value__":4294967296})", false},
    };
    for (const auto& c : refused) EXPECT_FALSE(fromText<Kind>(c.text).has_value()) << c.what;
}

TEST(JsonParse, BadTextGivesEmptyAndOneLineWithoutTheText) {
    Log::setQuiet(true);
    // The texts fail in different ways: nothing at all, a string cut off, a trailing comma, a
    // number too large for a double, and a bare word.
    const char* bad[] = {"", "{\"password\":\"hunter2", "[1,]", "1e400", "nonsense"};
    for (const char* text : bad) {
        Log::clear();
        EXPECT_FALSE(parse(text).has_value()) << text;
        auto lines = Log::lines();
        // An ASSERT rather than an EXPECT, because the next line reads lines[0].
        ASSERT_EQ(lines.size(), 1u) << text;
        // rfind() with position 0 can match only at the very start, so this is a prefix check.
        EXPECT_EQ(lines[0].rfind("[json]", 0), 0u);
    }
    EXPECT_FALSE(Log::contains("hunter2"));
}

}  // namespace
}  // namespace engine::json
