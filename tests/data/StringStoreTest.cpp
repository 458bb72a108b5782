/*
 * Tests a store of interface texts in Korean, English and Japanese: how it picks a language array,
 * fills the placeholders [0], [1] and [2], and answers ids it does not hold. The fixture fills the
 * store from texts.json before each test body, and a ScopedRecord sets the language for as long as
 * it lives. The parameterised suites run one body over a table of cases. The content test at the
 * end builds its own store, because it loads the delivered texts instead of the fixture rows.
 */
#include "data/StringStore_Google.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/ContentFile.h"
#include "data/DataTestSupport.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace game {
namespace {

using data_test::FixtureRows;
using data_test::ScopedRecord;

class StringStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Object* object = engine::CreateObject("TextData");
        store = &object->AddComponent<StringStore_Google>();
        // A failed fill is fatal here, and GoogleTest then skips the test body, so no test runs
        // against an empty table.
        ASSERT_TRUE(store->SetTexts(FixtureRows("texts.json")));
        driver.Step();
    }

    // Members are built in this order and destroyed in reverse, so the services exist before the
    // driver starts and outlive it.
    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    StringStore_Google* store = nullptr;
};

TEST_F(StringStoreTest, StartsAsTheSharedReadyInstanceThatSurvivesSceneLoads) {
    EXPECT_EQ(StringStore_Google::one.get(), store);
    EXPECT_TRUE(store->updated);
    EXPECT_TRUE(store->object().persistent());
    EXPECT_EQ(store->LanguageCodeString[0], "Korean");
    EXPECT_EQ(store->LanguageCodeString[1], "English");
    EXPECT_EQ(store->LanguageCodeString[2], "Japanese");
    EXPECT_TRUE(services.web().Requests().empty());
}

struct LanguageCase {
    const char* name;
    std::optional<int> language;  // none: no progress record
    const char* text0;
};

class StringStoreLanguageTest : public StringStoreTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StringStoreLanguageTest, PicksTheArrayByTheLanguageRule) {
    const LanguageCase& c = GetParam();
    std::optional<ScopedRecord> record;
    // The optional sits outside the if so that the record lives to the end of the test. With no
    // language given, no record is made at all.
    if (c.language) record.emplace(*c.language);
    EXPECT_EQ((*store->strings())[0], c.text0);
    EXPECT_EQ(store->SetStr(0), c.text0);
    // Whatever the language, the English array.
    EXPECT_EQ((*store->strings_Load())[0], "Hello [0]");
}

// Numbers without an array of their own, here 3 and -1, fall to English, while having no record
// gives Korean.
INSTANTIATE_TEST_SUITE_P(Languages, StringStoreLanguageTest,
                         ::testing::Values(LanguageCase{"NoRecord", std::nullopt, "안녕 [0]"},
                                           LanguageCase{"Korean", 0, "안녕 [0]"},
                                           LanguageCase{"English", 1, "Hello [0]"},
                                           LanguageCase{"Japanese", 2, "こんにちは [0]"},
                                           LanguageCase{"Three", 3, "Hello [0]"},
                                           LanguageCase{"Negative", -1, "Hello [0]"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FillCase {
    const char* name;
    int textId;
    int fillers;  // which overload: 0 to 3 fillers
    // An empty optional is an absent filler, a different input from an empty string, and the cases
    // cover both.
    std::optional<std::string> s0, s1, s2;
    const char* expected;
};

class SetStrTest : public StringStoreTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(SetStrTest, FillsPlaceholders) {
    const FillCase& c = GetParam();
    ScopedRecord english(1);
    std::string got;
    switch (c.fillers) {
        case 0:
            got = store->SetStr(c.textId);
            break;
        case 1:
            got = store->SetStr(c.textId, c.s0);
            break;
        case 2:
            got = store->SetStr(c.textId, c.s0, c.s1);
            break;
        default:
            got = store->SetStr(c.textId, c.s0, c.s1, c.s2);
            break;
    }
    EXPECT_EQ(got, c.expected);
}

const std::optional<std::string> kAbsent;

// Fillers go in one after another, [0] first, so a filler may bring in a placeholder that a later
// one replaces: with "[1]", "[2]", "z" text 2 becomes "[1], [1], [2] of [1]", then all [2], then
// "z, z, z of z". An absent or empty first filler stops the whole replacement, even for [1], but
// an absent or empty later filler deletes its placeholder.
INSTANTIATE_TEST_SUITE_P(
    Fillers, SetStrTest,
    ::testing::Values(
        FillCase{"AsStored", 0, 0, kAbsent, kAbsent, kAbsent, "Hello [0]"},
        FillCase{"OneFiller", 0, 1, "Ann", kAbsent, kAbsent, "Hello Ann"},
        FillCase{"EmptyFirstFillerReplacesNothing", 1, 2, "", "B", kAbsent, "[0] and [1]"},
        FillCase{"AbsentFirstFillerReplacesNothing", 1, 2, kAbsent, "B", kAbsent, "[0] and [1]"},
        FillCase{"AbsentFirstFillerAlone", 0, 1, kAbsent, kAbsent, kAbsent, "Hello [0]"},
        FillCase{"AbsentSecondFillerRemovesItsPlaceholder", 1, 2, "a", kAbsent, kAbsent, "a and "},
        FillCase{"EmptySecondFillerRemovesItsPlaceholder", 1, 2, "a", "", kAbsent, "a and "},
        FillCase{"OneFillerLeavesTheSecondPlaceholder", 1, 1, "a", kAbsent, kAbsent, "a and [1]"},
        FillCase{"FirstFillerCarriesTheNextPlaceholder", 1, 2, "x[1]", "y", kAbsent, "xy and y"},
        FillCase{"TwoFillersLeaveTheThird", 2, 2, "a", "b", kAbsent, "a, b, [2] of a"},
        FillCase{"ThreeFillersEveryOccurrence", 2, 3, "a", "b", "c", "a, b, c of a"},
        FillCase{"ThreeFillersTwoAbsent", 2, 3, "a", kAbsent, kAbsent, "a, ,  of a"},
        FillCase{"ChainedPlaceholders", 2, 3, "[1]", "[2]", "z", "z, z, z of z"},
        FillCase{"TextWithoutPlaceholders", 3, 3, "a", "b", "c", "Fixed"},
        FillCase{"TextIdBeyondTheTable", 99, 1, "a", kAbsent, kAbsent, ""},
        FillCase{"NegativeTextId", -1, 0, kAbsent, kAbsent, kAbsent, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A text missing in one language still takes its place as an empty string, so ids stay aligned
// between the arrays and the store does not fall back to English.
TEST_F(StringStoreTest, AMissingLanguageCellLeavesAnEmptyEntry) {
    ScopedRecord japanese(2);
    EXPECT_EQ(store->SetStr(3, "a"), "");
    EXPECT_EQ(store->SetStr(4), "");
    EXPECT_EQ((*store->Ostrings1())[4], "");
    EXPECT_EQ((*store->Ostrings2())[4], "English only");
    EXPECT_EQ(store->TextCount(), 5);
}

TEST_F(StringStoreTest, ATextIdOutOfRangeIsLoggedOnce) {
    engine::Log::Clear();
    EXPECT_EQ(store->SetStr(5), "");
    EXPECT_EQ(store->SetStr(5, "a"), "");
    EXPECT_EQ(store->SetStr(-3), "");
    // The space after the number keeps id 5 from matching a longer id such as 51.
    EXPECT_EQ(engine::Log::Count("No interface text 5 "), 1u);
    EXPECT_EQ(engine::Log::Count("No interface text -3 "), 1u);
}

// A new table replaces the old arrays instead of editing them, so a caller holding an earlier
// snapshot can keep reading all five old entries.
TEST_F(StringStoreTest, AKeptSnapshotOutlivesANewTable) {
    const StringStore_Google::Texts before = store->strings();
    ASSERT_TRUE(store->SetTexts({data_test::MakeRow({{"Korean", "새"}, {"English", "new"}})}));
    EXPECT_EQ((*before)[0], "안녕 [0]");
    EXPECT_EQ(before->size(), 5u);
    EXPECT_EQ((*store->strings())[0], "새");
    EXPECT_EQ(store->TextCount(), 1);
}

TEST_F(StringStoreTest, NoRowsLeaveTheTextsInPlace) {
    EXPECT_FALSE(store->SetTexts({}));
    EXPECT_EQ(store->TextCount(), 5);
}

TEST(StringStoreContentTest, LoadsTheDeliveredTexts) {
    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    StringStore_Google& store = engine::CreateObject("TextData")->AddComponent<StringStore_Google>();
    ASSERT_TRUE(store.LoadContent(ContentFile::TextData));
    EXPECT_GT(store.TextCount(), 0);
    EXPECT_EQ(store.Ostrings1()->size(), store.Ostrings2()->size());
    EXPECT_EQ(store.Ostrings1()->size(), store.Ostrings3()->size());
    // A load that fails returns false and leaves the texts of the earlier load in place.
    EXPECT_FALSE(store.LoadContent("texts/NoSuchFile.json"));
    EXPECT_FALSE(store.LoadContent("../CMakeLists.txt"));
    EXPECT_GT(store.TextCount(), 0);
}

}  // namespace
}  // namespace game
