// The positional argument bag: its wire text and its readers over whatever a peer sent.
#include "platform/json/arg_bag.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace engine::json {
namespace {

// Checks the argument bag in both directions. of() and add() store arguments under their positions
// as keys, and parse() takes a peer's text, whose values the typed readers then return or refuse
// with an empty optional. One table sends each position through five readers, so refusal by the
// wrong reader is tested along with acceptance by the right one. Seat names its members in
// fields(), through which records are written and read back.
struct Seat {
    int index = 0;
    bool human = false;

    template <typename Visitor>
    void fields(Visitor& v) {
        v("index", index);
        v("human", human);
    }
    bool operator==(const Seat&) const = default;
};

TEST(ArgBag, KeysAreArgumentPositions) {
    EXPECT_EQ(ArgBag().text(), "{}");
    EXPECT_EQ(ArgBag::of(3, true).text(), R"({"0":3,"1":true})");
    // A vector is one argument and becomes a nested array; its elements do not spread over
    // positions.
    EXPECT_EQ(ArgBag::of(std::vector<int>{2, 0, 1}, "红", 1.5f).text(),
              R"({"0":[2,0,1],"1":"红","2":1.5})");
    EXPECT_EQ(ArgBag::of(std::vector<Seat>{{1, true}}).text(),
              R"({"0":[{"index":1,"human":true}]})");

    // Past nine the keys are still decimal positions, not a sorted order.
    ArgBag many;
    for (int i = 0; i < 12; ++i) many.add(i * 10);
    // As text, "10" sorts before "2", yet position 10 must hold the eleventh value added, 10 * 10
    // = 100.
    EXPECT_EQ(many.getInt(10), 100);
    EXPECT_EQ(many.getInt(11), 110);
}

// One row per argument position of the received text: what each reader makes of it.
struct ReaderRow {
    const char* what;
    // In each column, an empty optional means that this reader must refuse the value.
    std::optional<int> asInt;
    std::optional<float> asFloat;
    std::optional<bool> asBool;
    std::optional<std::string> asString;
    std::optional<std::vector<int>> asIntArray;
};

TEST(ArgBag, ReadersReportMissingOrMistypedValuesAsEmpty) {
    // Keys "0" to "14" follow the order of the rows below, and the sixteenth row asks for position
    // 15, which is absent. 2147483648 is one past the largest int32, 1e39 is beyond the largest
    // float of about 3.4e38, and 4294967296 is 2^32, which would turn into 0 if it were cut to 32
    // bits.
    const auto bag =
        ArgBag::parse(R"({"0":7,"1":2.5,"2":true,"3":"将","4":[1,2],"5":99999999999999999999,)"
                      R"("6":2147483648,"7":-2147483649,"8":null,"9":[1,"2"],"10":1e39,"11":[],)"
                      R"("12":[4294967296],"13":-2147483648,"14":{"value__":1}})");
    ASSERT_TRUE(bag);
    const std::nullopt_t no = std::nullopt;
    // Integers read as floats too, but 2.5 does not read as an int, and flags do not read as
    // numbers. -2147483649 has no exact float; the literal here rounds the same way as the value
    // read, so they compare equal.
    const ReaderRow rows[] = {
        {"integer", 7, 7.0f, no, no, no},
        {"float", no, 2.5f, no, no, no},
        {"flag", no, no, true, no, no},
        {"text", no, no, no, "将", no},
        {"integer array", no, no, no, no, std::vector<int>{1, 2}},
        {"beyond 64 bits", no, 1e20f, no, no, no},
        {"just past int32", no, 2147483648.0f, no, no, no},
        {"just below int32", no, -2147483649.0f, no, no, no},
        {"null", no, no, no, no, no},
        {"mixed array", no, no, no, no, no},
        {"beyond a 32-bit float", no, no, no, no, no},
        {"empty array", no, no, no, no, std::vector<int>{}},
        {"array of a huge number", no, no, no, no, no},
        {"smallest int32", -2147483648, -2147483648.0f, no, no, no},
        {"object", no, no, no, no, no},
        {"missing position", no, no, no, no, no},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        EXPECT_EQ(bag->getInt(i), r.asInt) << r.what;
        EXPECT_EQ(bag->getFloat(i), r.asFloat) << r.what;
        EXPECT_EQ(bag->getBool(i), r.asBool) << r.what;
        EXPECT_EQ(bag->getString(i), r.asString) << r.what;
        EXPECT_EQ(bag->getIntArray(i), r.asIntArray) << r.what;
    }
}

TEST(ArgBag, RecordsReadBackByPosition) {
    const std::vector<Seat> seats{{0, true}, {3, false}};
    const auto bag = ArgBag::parse(ArgBag::of(5, seats).text());
    ASSERT_TRUE(bag);
    // The bag has been through its text form, so this covers writing and reading together.
    EXPECT_EQ(bag->get<std::vector<Seat>>(1), seats);
    EXPECT_FALSE(bag->get<std::vector<Seat>>(0).has_value());
    // An array of seats is not a seat: the wrong shape gives an empty optional, not a default
    // Seat.
    EXPECT_FALSE(bag->get<Seat>(1).has_value());
}

TEST(ArgBag, TextThatIsNotAnObjectIsRefusedWithALogLine) {
    Log::setQuiet(true);
    // Covers valid JSON that is not an object as well as text that is cut short or empty.
    for (const char* text : {"[1,2]", "3", "\"0\"", "{\"0\":", ""}) {
        // Cleared for each text, so the single line counted below belongs to that text alone.
        Log::clear();
        EXPECT_FALSE(ArgBag::parse(text).has_value()) << text;
        EXPECT_EQ(Log::lines().size(), 1u) << text;
    }
    // A bag built directly from a JSON array comes out empty; the elements are not taken as
    // arguments.
    EXPECT_EQ(ArgBag(Json::array({1, 2})).text(), "{}");
}

}  // namespace
}  // namespace engine::json
