/*
 * Checks how progress values are packed into single int codes and read back. The writing functions
 * limit each part so that the code fits an int, and the reading functions return an empty result
 * for negative codes that have no meaning. Most cases pin exact numbers, because a code already
 * saved has to keep its meaning when the packing code changes.
 */
#include "progress/RecordCodes.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <vector>

using game::RecordCodes;

namespace {

// The code is experience times 1000 plus level: 120 * 1000 + 7 = 120007, and 45012 splits into 45
// and 12. Code 0 stands for a class that is not open, yet it still reads as level 1. A negative
// code gives no result.
TEST(RecordCodes, ClassRecord) {
    EXPECT_EQ(RecordCodes::ClassRecordCode(7, 120), 120007);
    const auto closed = RecordCodes::ReadClassRecord(0);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->level, 1);
    EXPECT_EQ(closed->exp, 0);
    EXPECT_FALSE(closed->open);
    const auto r = RecordCodes::ReadClassRecord(45012);
    EXPECT_EQ(r->level, 12);
    EXPECT_EQ(r->exp, 45);
    EXPECT_TRUE(r->open);
    // Level 0 of an open class with experience reads back at least 1.
    EXPECT_EQ(RecordCodes::ReadClassRecord(5000)->level, 1);
    EXPECT_FALSE(RecordCodes::ReadClassRecord(-5));
}

// The code is worked out while the parameter list is built, so the test body only compares two
// ints.
struct ClampCase {
    const char* name;
    int code;
    int expected;

    // GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes
    // of the struct.
    friend void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }
};

class CodeClamps : public ::testing::TestWithParam<ClampCase> {};

TEST_P(CodeClamps, StayWithinInt) {
    EXPECT_EQ(GetParam().code, GetParam().expected);
}

// Each top is the largest leading part that still fits with the lower parts full. For a class,
// 2147482 * 1000 + 999 fits an int, while 2147483 * 1000 + 999 is past INT_MAX. Parts are limited
// one by one: StageCode(150, -4) becomes 99 and 0, which gives 9900. Box -1 marks an empty slot
// and gives -1 whatever the stamina.
INSTANTIATE_TEST_SUITE_P(
    Limits, CodeClamps,
    ::testing::Values(ClampCase{"ClassAtLimit", RecordCodes::ClassRecordCode(999, 2147482), 2147482999},
                      ClampCase{"ClassPastLimit", RecordCodes::ClassRecordCode(INT_MAX, INT_MAX), 2147482999},
                      ClampCase{"ClassNegative", RecordCodes::ClassRecordCode(-3, -100), 0},
                      ClampCase{"NpcAtTop", RecordCodes::NpcRecordCode(1, 999, 1072740), 2147481999},
                      ClampCase{"NpcPastTop", RecordCodes::NpcRecordCode(7, INT_MAX, INT_MAX), 2147481999},
                      ClampCase{"NpcAtBottom", RecordCodes::NpcRecordCode(0, 0, -1000), 0},
                      ClampCase{"NpcPastBottom", RecordCodes::NpcRecordCode(-1, -1, INT_MIN), 0},
                      ClampCase{"SmiteAtTop", RecordCodes::SmiteCode(214747, 99, 99), 2147479999},
                      ClampCase{"SmitePastTop", RecordCodes::SmiteCode(INT_MAX, 500, 500), 2147479999},
                      ClampCase{"StageAtTop", RecordCodes::StageCode(99, 99), 9999},
                      ClampCase{"StagePastTop", RecordCodes::StageCode(150, -4), 9900},
                      ClampCase{"SlotAtTop", RecordCodes::GuildSlotCode(99, 21474835), 2147483599},
                      ClampCase{"SlotPastTop", RecordCodes::GuildSlotCode(99, INT_MAX), 2147483599},
                      ClampCase{"SlotEmptyIgnoresStamina", RecordCodes::GuildSlotCode(-1, 80), -1},
                      ClampCase{"SlotNegativeStamina", RecordCodes::GuildSlotCode(4, -20), 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The packing is (faction + 1000) * 2000 + level * 2 + join. For join 1, level 3 and faction -400
// that is 600 * 2000 + 6 + 1 = 1200007. The shift by 1000 keeps codes from going negative for
// factions down to -1000.
TEST(RecordCodes, NpcRecord) {
    const int code = RecordCodes::NpcRecordCode(1, 3, -400);
    EXPECT_EQ(code, 2000000 - 400 * 2000 + 3 * 2 + 1);
    const auto r = RecordCodes::ReadNpcRecord(code);
    EXPECT_EQ(r->join, 1);
    EXPECT_EQ(r->level, 3);
    EXPECT_EQ(r->faction, -400);
    // Affection below -500 (written by a single loss) reads back at the floor; level 0 reads as 1.
    EXPECT_EQ(RecordCodes::NpcRecordCode(1, 3, -600), 2000000 - 600 * 2000 + 3 * 2 + 1);
    EXPECT_EQ(RecordCodes::ReadNpcRecord(RecordCodes::NpcRecordCode(1, 3, -600))->faction, -500);
    const auto floored = RecordCodes::ReadNpcRecord(RecordCodes::NpcRecordCode(0, 0, -700));
    EXPECT_EQ(floored->faction, -500);
    EXPECT_EQ(floored->level, 1);
    EXPECT_EQ(floored->join, 0);
    // The largest code the writer gives: 1073740 * 2000 + 999 * 2 + 1, and 1073740 less the shift
    // of 1000 is 1072740.
    const auto top = RecordCodes::ReadNpcRecord(2147481999);
    EXPECT_EQ(top->faction, 1072740);
    EXPECT_EQ(top->level, 999);
    EXPECT_FALSE(RecordCodes::ReadNpcRecord(-1));
}

// The packing is level * 10000 + now * 100 + max. In 20304 the last pair is 04 but max reads as 5,
// the least it can be; 07 in 1207 stays 7.
TEST(RecordCodes, SmiteCode) {
    const auto a = RecordCodes::ReadSmiteCode(20304);
    EXPECT_EQ(a->level, 2);
    EXPECT_EQ(a->now, 3);
    EXPECT_EQ(a->max, 5);
    const auto b = RecordCodes::ReadSmiteCode(505);
    EXPECT_EQ(b->level, 0);
    EXPECT_EQ(b->now, 5);
    EXPECT_EQ(b->max, 5);
    EXPECT_EQ(RecordCodes::ReadSmiteCode(1207)->max, 7);
    EXPECT_EQ(RecordCodes::ReadSmiteCode(2147479999)->level, 214747);
    EXPECT_FALSE(RecordCodes::ReadSmiteCode(-505));
}

// A stage code is limit * 100 + recent, so 1203 gives 12 and 3. A slot code is stamina * 100 +
// box, so 8007 gives box 7 and stamina 80.
TEST(RecordCodes, StageAndSlotCodes) {
    const auto s = RecordCodes::ReadStageCode(1203);
    EXPECT_EQ(s->limit, 12);
    EXPECT_EQ(s->recent, 3);
    EXPECT_FALSE(RecordCodes::ReadStageCode(-1));

    const auto slot = RecordCodes::ReadGuildSlotCode(8007);
    EXPECT_EQ(slot->box, 7);
    EXPECT_EQ(slot->stamina, 80);
    const auto empty = RecordCodes::ReadGuildSlotCode(-1);
    EXPECT_EQ(empty->box, -1);
    EXPECT_EQ(empty->stamina, 0);
    // Of the negative slot codes tried here, only -1 is readable, as the empty slot.
    EXPECT_FALSE(RecordCodes::ReadGuildSlotCode(-101));
    EXPECT_FALSE(RecordCodes::ReadGuildSlotCode(-5));
}

// A mask holds ten flags, and group g covers indexes 10 * g to 10 * g + 9. Mask 5 in group 1 has
// bits 0 and 2 set, so flags 10 and 12 stay true.
TEST(RecordCodes, RewardMask) {
    // Starting with all flags true shows that clear bits write false, and that neighbours 9 and 20
    // are left alone.
    std::vector<bool> flags(50, true);
    ASSERT_TRUE(RecordCodes::ReadRewardMask(5, 1, flags));
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(flags[10 + b], b == 0 || b == 2) << b;
    EXPECT_TRUE(flags[9]);
    EXPECT_TRUE(flags[20]);
    EXPECT_EQ(RecordCodes::RewardMask(flags, 1, 40), 5);
    // Flags at or beyond the total add nothing.
    std::vector<bool> all(50, true);
    // Group 3 covers flags 30 to 39. With a total of 40 all ten bits count, giving 1023; with 35
    // only flags 30 to 34 do, giving 31.
    EXPECT_EQ(RecordCodes::RewardMask(all, 3, 40), 1023);
    EXPECT_EQ(RecordCodes::RewardMask(all, 4, 40), 0);
    EXPECT_EQ(RecordCodes::RewardMask(all, 3, 35), 31);
    // A short list grows to hold the whole group.
    std::vector<bool> shortList;
    // 512 is bit 9, so group 2 sets flag 20 + 9 = 29 and the list has to grow to 30.
    ASSERT_TRUE(RecordCodes::ReadRewardMask(512, 2, shortList));
    ASSERT_EQ(shortList.size(), 30u);
    EXPECT_TRUE(shortList[29]);
    EXPECT_FALSE(RecordCodes::ReadRewardMask(-3, 0, shortList));
}

}  // namespace
