// Room keys and room records: key equality, seat look-ups, names cut to fit, and the wire form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/room_info.h"
#include "online/room_unique.h"
#include "platform/net/stream.h"

namespace online {
namespace {

// The reference key. Each KeyCase below repeats it with one field changed, so a change here has to
// be made in all five cases as well.
const RoomUnique kKey{ChessGameType::Loop_Go_Hole, true, false, 2, TimeLimitType::t_10min_60s};

// EXPECT is used because ASSERT only compiles in functions returning void: a failed write is
// reported and the bytes come back anyway. A test that expects the write to fail has to use its
// own WriteStream, as the five-seat case does.
template <typename T>
std::vector<std::uint8_t> bytesOf(T value) {
    engine::net::WriteStream out;
    serialize(out, value);
    EXPECT_TRUE(out.ok());
    return out.take();
}

// The stream is asked only after the whole record has been read, so a refused value and a record
// that ends too early both come out as nullopt.
template <typename T>
std::optional<T> read(const std::vector<std::uint8_t>& bytes) {
    engine::net::ReadStream in(bytes);
    T value;
    serialize(in, value);
    if (!in.finished()) return std::nullopt;
    return value;
}

// The field's name doubles as the test's name suffix, so it must be unique and hold only letters,
// digits or underscores, as GoogleTest demands.
struct KeyCase {
    const char* change;
    RoomUnique other;
};

class KeyEquality : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyEquality, ADifferenceInOneFieldMakesAnotherKey) {
    EXPECT_FALSE(GetParam().other == kKey);
    EXPECT_TRUE(GetParam().other != kKey);
}

// A field added to RoomUnique needs a case of its own here, or an equality operator that ignores
// it would still pass.
INSTANTIATE_TEST_SUITE_P(
    EachField, KeyEquality,
    ::testing::Values(
        KeyCase{"type", {ChessGameType::Loop_Go, true, false, 2, TimeLimitType::t_10min_60s}},
        KeyCase{"isMini",
                {ChessGameType::Loop_Go_Hole, false, false, 2, TimeLimitType::t_10min_60s}},
        KeyCase{"isCoorp",
                {ChessGameType::Loop_Go_Hole, true, true, 2, TimeLimitType::t_10min_60s}},
        KeyCase{"mapId", {ChessGameType::Loop_Go_Hole, true, false, 3, TimeLimitType::t_10min_60s}},
        KeyCase{"timeLimitType",
                {ChessGameType::Loop_Go_Hole, true, false, 2, TimeLimitType::NoLimit}}),
    [](const auto& param) { return std::string(param.param.change); });

// The two rooms differ in id and seat count, yet share the key. Equal keys must hash alike, or a
// hashed container could miss an entry that is there.
TEST(RoomRecords, EqualKeysAreEqualWhateverTheSeatCountsAndHashAlike) {
    RoomInfo two(1, kKey, 2, 5, false, 0);
    RoomInfo four(2, kKey, 4, 6, false, 0);
    EXPECT_TRUE(two.roomUnique == four.roomUnique);
    EXPECT_EQ(std::hash<RoomUnique>()(two.roomUnique), std::hash<RoomUnique>()(four.roomUnique));
}

// Four name and score places exist whatever the seat count, so index 2 works in a two-seat room,
// while 4 and -1 are out of range and give an empty name or no score.
TEST(RoomRecords, SeatLookUpsOutsideTheNamedSeatsGiveNothing) {
    RoomInfo room(7, kKey, 2, 5, false, 0);
    UserGameScore score = UserGameScore::fresh("amy", "Amy");
    room.SetSeatInfo(2, "Third", &score);  // a two-seat room still has a third name field
    EXPECT_EQ(room.GetName(2), "Third");
    EXPECT_EQ(room.GetName(4), "");
    EXPECT_EQ(room.GetName(-1), "");
    EXPECT_FALSE(room.GetScore(4));
    EXPECT_EQ(room.GetScore(2)->userName, "amy");
}

// Id 0 marks an empty seat and aiID a computer, so {5, aiID} counts one human and {0, aiID} none.
TEST(RoomRecords, HumanSeatsLeaveOutEmptyAndComputerSeats) {
    RoomInfo room(7, kKey, 2, 5, false, 0);
    room.players = {5, RoomInfo::aiID};
    EXPECT_EQ(room.PlayerCurrent(), 1);
    room.players = {0, RoomInfo::aiID};
    EXPECT_EQ(room.PlayerCurrent(), 0);
}

TEST(RoomRecords, LongNamesAreCutAtACharacterBoundary) {
    // 42 three-byte characters are 126 bytes: the 42nd does not fit and is not split.
    std::string chinese;
    for (int i = 0; i < 42; ++i) chinese += "棋";
    RoomInfo room(7, kKey, 2, 5, false, 0);
    room.SetSeatInfo(0, chinese, nullptr);
    // The limit is 125 bytes: 41 characters take 123, and the next would end at 126.
    EXPECT_EQ(room.GetName(0), chinese.substr(0, 123));
    room.SetSeatInfo(1, std::string(200, 'a'), nullptr);
    EXPECT_EQ(room.GetName(1), std::string(125, 'a'));
    // Eleven three-byte characters are 33 bytes, well within the limit, so the name is kept whole.
    room.SetSeatInfo(1, "十二个显示单位的名字呀", nullptr);
    EXPECT_EQ(room.GetName(1), "十二个显示单位的名字呀");

    // A name that was already cut must survive the trip unchanged, without being shortened again.
    std::optional<RoomInfo> back = read<RoomInfo>(bytesOf(room));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName(0), chinese.substr(0, 123));
}

// The fields get distinctive values so that two swapped ones show up. The times and the win rate
// are exact in binary, which lets them be compared with plain equality.
TEST(RoomRecords, TheWireFormKeepsEveryFieldInItsOrder) {
    RoomInfo room(31, kKey, 2, 5, true, 1.5f);
    room.players = {5, RoomInfo::aiID};
    room.roomState = RoomState::Start;
    room.totalSteps = 21;
    room.startGameTime = 2.25f;
    UserGameScore score = UserGameScore::fresh("amy", "Amy");
    score.level = 3;
    score.score = 250;
    score.winRate = 0.5f;
    score.win = score.lose = 1;
    score.total = 2;
    score.singlePlayerModeMinutes = 17;
    room.SetSeatInfo(0, "Amy", &score);
    room.SetSeatInfo(1, "bot", nullptr);

    std::vector<std::uint8_t> bytes = bytesOf(room);
    // roomID, key (4 + 1 + 1 + 4 + 4), state, seat count, steps, start and create times.
    constexpr std::size_t kHead = 4 + 14 + 4 + 4 + 4 + 4 + 4;
    // Two 128-byte names and eight four-byte numbers: 256 + 32 = 288 bytes.
    constexpr std::size_t kScore = 128 * 2 + 4 * 8;
    // The scores and names always fill four places, but the seat list is a four-byte count and
    // eight bytes per seat. With two seats that is 38 + 1152 + 4 + 16 + 512 + 1 = 1723 bytes.
    ASSERT_EQ(bytes.size(), kHead + 4 * kScore + 4 + 2 * 8 + 4 * 128 + 1);
    // Numbers travel with the highest byte first, so a small value sits in the last of its four
    // bytes. The steps take bytes 26 to 29, and the index is 38 - 8 - 1 = 29.
    EXPECT_EQ(bytes[kHead - 4 * 2 - 1], 21) << "the step count comes before the times";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[kHead]), 3), "amy")
        << "then the score records";
    EXPECT_EQ(bytes[kHead + 4 * kScore + 3], 2) << "then the seats";
    std::size_t names = kHead + 4 * kScore + 4 + 2 * 8;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[names]), 3), "Amy")
        << "then the names";
    EXPECT_EQ(bytes.back(), 1) << "the computer flag last";

    std::optional<RoomInfo> back = read<RoomInfo>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->roomID, 31);
    EXPECT_EQ(back->roomUnique, kKey);
    EXPECT_EQ(back->roomState, RoomState::Start);
    EXPECT_EQ(back->maxPlayer, 2);
    EXPECT_EQ(back->players, room.players);
    EXPECT_EQ(back->startGameTime, 2.25f);
    EXPECT_EQ(back->createTime, 1.5f);
    EXPECT_EQ(back->totalSteps, 21);
    EXPECT_TRUE(back->isAI);
    EXPECT_EQ(back->GetName(1), "bot");
    UserGameScore got = *back->GetScore(0);
    EXPECT_EQ(got.userName, "amy");
    EXPECT_EQ(got.name, "Amy");
    EXPECT_EQ(got.level, 3);
    EXPECT_EQ(got.score, 250);
    EXPECT_EQ(got.winRate, 0.5f);
    EXPECT_EQ(got.total, 2);
    EXPECT_EQ(got.singlePlayerModeMinutes, 17);
    EXPECT_EQ(back->GetScore(1)->userName, "") << "an empty seat's record is all zero";
}

// The unchanged record is read first, so each later refusal can only come from the one thing
// altered.
TEST(RoomRecords, RecordsThatNoReaderCouldUseAreRefused) {
    RoomInfo room(31, kKey, 2, 5, false, 0);
    std::vector<std::uint8_t> good = bytesOf(room);
    ASSERT_TRUE(read<RoomInfo>(good));

    std::vector<std::uint8_t> noSuchMode = good;
    noSuchMode[7] = 13;  // the key's mode, last byte of its 32 bits
    EXPECT_FALSE(read<RoomInfo>(noSuchMode));

    RoomInfo mismatch = room;
    // Writing still succeeds here; it is the reader that compares the announced seats with the
    // length of the list.
    mismatch.maxPlayer = 4;  // four seats announced, two sent
    EXPECT_FALSE(read<RoomInfo>(bytesOf(mismatch)));

    RoomInfo tooMany = room;
    // Count and list agree at five, so only the upper limit can refuse this record, and it does so
    // while writing.
    tooMany.maxPlayer = 5;
    tooMany.players.assign(5, 0);
    engine::net::WriteStream out;
    serialize(out, tooMany);
    EXPECT_FALSE(out.ok()) << "a record never carries more than four seats";

    good.pop_back();
    EXPECT_FALSE(read<RoomInfo>(good));
}

}  // namespace
}  // namespace online
