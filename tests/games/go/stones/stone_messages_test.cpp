// The stone messages' argument lists as they cross the wire, their checked readers, and the
// counting rules: scores, the losing seat, the threshold and its texts.
#include "games/go/stones/stone_messages.h"

#include <gtest/gtest.h>

#include "games/go/stones/go_counting.h"
#include "platform/core/log.h"

namespace games::go {
namespace {

using online::NetworkParas;

// The parse result is dereferenced unchecked, so the text must be well-formed. Tests of bad
// messages put wrong values inside valid JSON.
NetworkParas bag(const char* text) {
    return *NetworkParas::parse(text);
}

TEST(StoneMessages, ResultTravelsAsSeatFlagAndTwoScores) {
    // Both scores are multiples of a quarter, which a float holds exactly, so the text can be
    // compared character by character.
    EXPECT_EQ(GameOverWithScoreParas({1, true, 96.25f, 93.75f}).text(),
              R"({"0":1,"1":true,"2":96.25,"3":93.75})");
    // A resignation sends whole-number zeros, read back as numbers.
    auto r = ReadGameOverWithScore(bag(R"({"0":0,"1":false,"2":0,"3":0})"), 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->loseID, 0);
    EXPECT_FALSE(r->showScore);
    EXPECT_EQ(r->bS, 0);
}

// With two seats the valid losers are 0 and 1, so 2 and -1 are both dropped. The other texts carry
// a number where the flag belongs, a string where a score belongs, and no arguments at all.
TEST(StoneMessages, MalformedResultsAreDroppedWithALogLine) {
    engine::Log::setQuiet(true);
    for (const char* text :
         {R"({"0":2,"1":true,"2":1,"3":2})", R"({"0":-1,"1":true,"2":1,"3":2})",
          R"({"0":0,"1":1,"2":1,"3":2})", R"({"0":0,"1":true,"2":"1","3":2})", R"({})"}) {
        // Clearing the log for each text keeps the line of an earlier case from satisfying this
        // one.
        engine::Log::clear();
        EXPECT_FALSE(ReadGameOverWithScore(bag(text), 2)) << text;
        EXPECT_TRUE(engine::Log::contains("dropped GameOverWithScoreRpc")) << text;
    }
}

// The arrays must be present, hold integers, be non-empty and match in length. The result keeps
// the argument order, so entry 1 is the array sent under "1".
TEST(StoneMessages, ArrayReadersCheckTypesLengthsAndStates) {
    engine::Log::setQuiet(true);
    auto ok =
        ReadIntArrays(bag(R"({"0":[1,2],"1":[3,4],"2":[2,0]})"), 0, 3, 1, kSetManyGridStateRPC);
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)[1], (std::vector<int>{3, 4}));
    struct Bad {
        const char* text;
        const char* log;
    };
    // Each case looks for its own reason in the log, so a message dropped for a different fault
    // than the intended one fails the test.
    for (Bad b :
         {Bad{R"({"0":[1,2],"1":[3],"2":[2,0]})", "differ in length"},
          Bad{R"({"0":[1],"1":["3"],"2":[2]})", "argument 1 is not an integer array"},
          Bad{R"({"0":[],"1":[],"2":[]})", "empty"}, Bad{R"({"0":[1],"1":[1]})", "argument 2"}}) {
        engine::Log::clear();
        EXPECT_FALSE(ReadIntArrays(bag(b.text), 0, 3, 1, kSetManyGridStateRPC)) << b.text;
        EXPECT_TRUE(engine::Log::contains(b.log)) << b.text;
    }
    // The accepted states are 0 to 2, and one value outside that range rejects the whole list.
    EXPECT_TRUE(ReadStates({0, 1, 2}, kSetManyGridStateRPC));
    EXPECT_FALSE(ReadStates({0, 3}, kSetManyGridStateRPC));
    EXPECT_FALSE(ReadStates({-1}, kSetManyGridStateRPC));
}

TEST(GoCounting, ScoresMoveThreeAndThreeQuartersFromBlackToWhite) {
    struct Case {
        std::size_t black, white;
        float bS, wS;
        int loser;
    };
    // Black loses 3.75 and white gains it, so black must lead by more than 7.5 points: 183 against
    // 176 leads by 7 and gives 179.25 to 179.75, a loss, while 185 leads by 9 and wins.
    // Whole-number areas can never tie.
    for (Case c : {Case{100, 90, 96.25f, 93.75f, 1}, Case{94, 90, 90.25f, 93.75f, 0},
                   Case{185, 176, 181.25f, 179.75f, 1}, Case{183, 176, 179.25f, 179.75f, 0},
                   Case{361, 361, 357.25f, 364.75f, 0}}) {
        GoScore s = ScoreAreas(c.black, c.white);
        EXPECT_EQ(s.black, c.bS);
        EXPECT_EQ(s.white, c.wS);
        EXPECT_EQ(s.losingSeat, c.loser) << c.black << " against " << c.white;
    }
}

TEST(GoCounting, ThresholdAndTexts) {
    EXPECT_EQ(CountingThreshold(false), 120);
    EXPECT_EQ(CountingThreshold(true), 40);
    EXPECT_EQ(CountingRefusalText(120, true), "还不到120步，不能结束对弈!");
    EXPECT_EQ(CountingRefusalText(40, false), "It's less than 40 moves,you can't end game!");
    // PreviewScore keeps two decimals, while PlainScore writes a whole number without any.
    EXPECT_EQ(PreviewScore(96.25f), "96.25");
    EXPECT_EQ(PreviewScore(90), "90.00");
    EXPECT_EQ(PlainScore(96.25f), "96.25");
    EXPECT_EQ(PlainScore(90), "90");
}

}  // namespace
}  // namespace games::go
