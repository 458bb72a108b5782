/*
 * Checks how interface and scene texts pick their wording, font, size, spacing and height from the
 * language in the progress record. The fixture builds a table of numbered texts and a font set on
 * one object, and each test adds labels with a TextSet, FontChanger or FontChanger3D. A test then
 * changes the record's Language and sends SetFont, the message that makes a label apply the new
 * language. Languages are 0 for Korean, 1 for English and 2 for Japanese, and those numbers also
 * index the font, size and spacing lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "data/FontChanger.h"
#include "data/FontChanger3D.h"
#include "data/FontSet.h"
#include "data/StringStore_Google.h"
#include "data/TextSet.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace game {
namespace {

using engine::Font;
using engine::FontLanguage;

// Texts "k n", "e n" and "j n" for TextId n, with placeholders in texts 5 and 6.
std::vector<services::JsonRows::Row> NumberedTexts() {
    std::vector<services::JsonRows::Row> rows;
    // A row's position is its TextId, so the rows must be added in counting order. Only the
    // English texts 5 and 6 get placeholders; the Korean and Japanese ones stay plain.
    for (int n = 0; n < 12; ++n) {
        std::string k = "k " + std::to_string(n), e = "e " + std::to_string(n), j = "j " + std::to_string(n);
        if (n == 5) e = "[0] and [1]";
        if (n == 6) e = "[0], [1], [2]";
        services::JsonRows::Row row;
        row.Set("Korean", k);
        row.Set("English", e);
        row.Set("Japanese", j);
        rows.push_back(row);
    }
    return rows;
}

class FixedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Object* holder = engine::CreateObject("TextData");
        table = &holder->AddComponent<StringStore_Google>();
        ASSERT_TRUE(table->SetTexts(NumberedTexts()));
        fonts = &holder->AddComponent<FontSet>();
        fonts->UseStandardFonts();
        // The table is given its font set before the first step and before any label exists, so
        // labels find both texts and fonts when they are enabled.
        table->myFontSet = fonts;
        driver.Step();
    }

    // An interface text with its TextSet, on a fresh object.
    TextSet& MakeTextSet(int textNum, std::vector<int> textNums = {}, int fontSize = 45) {
        engine::Object* o = engine::CreateObject("Label");
        // The object stays inactive until the fields are filled in, because enabling it already
        // applies the language and would otherwise work with default values.
        o->SetActive(false);
        engine::Text& text = o->AddComponent<engine::Text>();
        text.SetFontSize(fontSize);
        TextSet& set = o->AddComponent<TextSet>();
        set.textNum = textNum;
        set.textNums = std::move(textNums);
        o->SetActive(true);
        return set;
    }
    FontChanger& MakeFontChanger(bool isTitle, int fontSize) {
        engine::Object* o = engine::CreateObject("Caption");
        // Same order as in MakeTextSet: isTitle has to be set before the enabling, which may
        // already raise a title.
        o->SetActive(false);
        o->AddComponent<engine::Text>().SetFontSize(fontSize);
        FontChanger& changer = o->AddComponent<FontChanger>();
        changer.isTitle = isTitle;
        o->SetActive(true);
        return changer;
    }
    static engine::Text& TextOf(const engine::Component& c) { return *c.GetComponent<engine::Text>(); }
    static float Y(const engine::Component& c) { return c.transform().localPosition().y; }

    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    StringStore_Google* table = nullptr;
    FontSet* fonts = nullptr;
};

struct FormatCase {
    const char* name;
    const char* pattern;
    std::vector<int> textNums;
    const char* expected;
};

class TextPatternTest : public FixedTextTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TextPatternTest, BuildsTheTextFromThePattern) {
    const FormatCase& c = GetParam();
    data_test::ScopedRecord english(1);
    // With the formatter on, textNums holds TextIds and the pattern picks among them by position:
    // @1 with {4, 9} takes TextId 9 and gives "e 9". The textNum of 0 plays no part in the
    // expected results.
    TextSet& set = MakeTextSet(0, c.textNums);
    set.useFormatter = true;
    set.FormatString = c.pattern;
    driver.Step(2);
    EXPECT_EQ(TextOf(set).text(), c.expected);
}

// The last two cases fix the edges: @5 with a single number vanishes and leaves "ab", and an @
// with no digit after it is dropped.
INSTANTIATE_TEST_SUITE_P(Patterns, TextPatternTest,
                         ::testing::Values(FormatCase{"SecondSlot", "@1", {4, 9}, "e 9"},
                                           FormatCase{
                                               "BothSlotsWithTextAround", "<@0|@1>", {4, 9}, "<e 4|e 9>"},
                                           FormatCase{"NoSlots", "plain", {4}, "plain"},
                                           FormatCase{"SlotBeyondTheNumbers", "a@5b", {4}, "ab"},
                                           FormatCase{"TrailingAt", "a@", {4}, "a"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FixedTextTest, NumbersFillThePlaceholdersAndAFourthIsIgnored) {
    data_test::ScopedRecord english(1);
    // Without the formatter, textNums holds plain numbers to fill in, not TextIds: {3, 40} in "[0]
    // and [1]" gives "3 and 40". An empty list leaves the placeholders standing.
    TextSet& two = MakeTextSet(5, {3, 40});
    TextSet& four = MakeTextSet(6, {3, 40, 7, 8});
    TextSet& none = MakeTextSet(5);
    driver.Step(2);
    EXPECT_EQ(TextOf(two).text(), "3 and 40");
    EXPECT_EQ(TextOf(four).text(), "3, 40, 7");
    EXPECT_EQ(TextOf(none).text(), "[0] and [1]");
}

TEST_F(FixedTextTest, ATextSetWaitsForTheTableToBeReady) {
    // In Korean the enabling finds the language applied already, so only the routine fills it.
    data_test::ScopedRecord korean(0);
    // Cleared before the label is made, so that its routine finds the table not ready and has to
    // keep waiting.
    table->updated = false;
    TextSet& set = MakeTextSet(2);
    driver.Step(3);
    // Three steps pass and the text is still empty; once updated is true, a single step is enough
    // to fill it.
    EXPECT_EQ(TextOf(set).text(), "");
    table->updated = true;
    driver.Step();
    EXPECT_EQ(TextOf(set).text(), "k 2");
}

TEST_F(FixedTextTest, SetFontFollowsALanguageChangeAndNothingElse) {
    data_test::ScopedRecord record(1);
    TextSet& set = MakeTextSet(2);
    driver.Step(2);
    ASSERT_EQ(TextOf(set).text(), "e 2");
    EXPECT_EQ(TextOf(set).font(), (Font{FontLanguage::English, false}));

    // A marker: if SetFont wrote the text again while the language was unchanged, "e 2" would
    // replace it.
    TextOf(set).SetText("changed by hand");
    set.object().SendMessage("SetFont");
    EXPECT_EQ(TextOf(set).text(), "changed by hand");

    record.record().Language = 2;
    set.object().SendMessage("SetFont");
    EXPECT_EQ(TextOf(set).text(), "j 2");
    EXPECT_EQ(TextOf(set).font(), (Font{FontLanguage::Japanese, false}));
    // PrevLanguage keeps the language that was left, English here, and not the one just applied.
    EXPECT_EQ(set.PrevLanguage, 1);
}

TEST_F(FixedTextTest, AnInactiveTextRefreshesWhenEnabledAgain) {
    data_test::ScopedRecord record(1);
    TextSet& set = MakeTextSet(3);
    driver.Step(2);
    set.object().SetActive(false);
    record.record().Language = 0;
    set.object().BroadcastMessage("SetFont");  // not delivered to an inactive object
    // The message did not arrive, so the label still shows English; enabling it compares the
    // languages again and catches up without another message.
    EXPECT_EQ(TextOf(set).text(), "e 3");
    set.object().SetActive(true);
    EXPECT_EQ(TextOf(set).text(), "k 3");
}

TEST_F(FixedTextTest, AMissingFontEntryGivesTheFirstFont) {
    // Both ways an entry can be missing are covered: the title list is too short for Japanese, and
    // the main list has an empty place at index 1 for English.
    fonts->TitleFonts = {Font{FontLanguage::Korean, true}};
    fonts->MainFonts = {Font{FontLanguage::Korean, false}, std::nullopt, Font{FontLanguage::Japanese, false}};
    {
        data_test::ScopedRecord japanese(2);
        // Index 2 lies past the single title font, so the first one is used, while the main list
        // does reach index 2 and gives its Japanese font.
        EXPECT_EQ(fonts->GetFont(true), (Font{FontLanguage::Korean, true}));
        EXPECT_EQ(fonts->GetFont(false), (Font{FontLanguage::Japanese, false}));
        EXPECT_EQ(fonts->myLanguage, 2);
    }
    {
        data_test::ScopedRecord english(1);
        EXPECT_EQ(fonts->GetFont(false), (Font{FontLanguage::Korean, false}));
    }
    EXPECT_EQ(fonts->GetFont(false), (Font{FontLanguage::Korean, false}));  // no record: Korean
    EXPECT_EQ(fonts->myLanguage, 0);
}

TEST_F(FixedTextTest, ATitleSitsHigherInJapaneseOnly) {
    data_test::ScopedRecord record(0);
    TextSet& title = MakeTextSet(1, {}, 45);
    title.isTitle = true;
    driver.Step(2);
    // Heights are compared with this starting value, so the test does not depend on where a new
    // object is placed.
    const float start = Y(title);

    record.record().Language = 1;  // Korean to English: no move
    title.object().SendMessage("SetFont");
    EXPECT_FLOAT_EQ(Y(title), start);
    EXPECT_EQ(TextOf(title).font(), (Font{FontLanguage::English, true}));

    record.record().Language = 2;
    title.object().SendMessage("SetFont");
    // A title of size 45 rises by 4 on entering Japanese and must drop by the same 4 on leaving
    // it, or it would drift with every change of language.
    EXPECT_FLOAT_EQ(Y(title), start + 4.0f);

    record.record().Language = 1;
    title.object().SendMessage("SetFont");
    EXPECT_FLOAT_EQ(Y(title), start);
}

TEST_F(FixedTextTest, ATitleThatStartsInJapaneseComesBackToWhereItStarted) {
    data_test::ScopedRecord record(2);
    FontChanger& changer = MakeFontChanger(true, 45);
    const float start = Y(changer) - 4.0f;  // raised at its first enabling
    ASSERT_EQ(changer.myLanguage, 2);
    driver.Step();  // its start sets the language back to Korean
    ASSERT_EQ(changer.myLanguage, 0);

    changer.object().SendMessage("SetFont");  // applies Japanese once more
    EXPECT_EQ(changer.myLanguage, 2);
    // Japanese has now been applied twice, yet the title stands 4 above its start and not 8: the
    // rise must not add up.
    EXPECT_FLOAT_EQ(Y(changer), start + 4.0f);

    record.record().Language = 1;
    changer.object().SendMessage("SetFont");
    EXPECT_FLOAT_EQ(Y(changer), start);
    EXPECT_EQ(changer.PrevLanguage, 2);
}

TEST_F(FixedTextTest, ATitleWhoseSizeChangesInJapaneseComesBackDownByWhatItRose) {
    data_test::ScopedRecord record(1);
    FontChanger& changer = MakeFontChanger(true, 45);
    changer.ChangeSize = true;
    // Indexed by language, so only Japanese changes the size, from 45 to 30.
    changer.FontSizes = {45, 45, 30};
    driver.Step();
    const float start = Y(changer);
    record.record().Language = 2;
    changer.object().SendMessage("SetFont");
    EXPECT_FLOAT_EQ(Y(changer), start + 4.0f);
    EXPECT_EQ(TextOf(changer).fontSize(), 30);
    record.record().Language = 1;
    changer.object().SendMessage("SetFont");
    // The way down has to match the 4 it rose, even though the font size was 30 in between; a drop
    // worked out from another size could leave the title off its start.
    EXPECT_FLOAT_EQ(Y(changer), start);
    EXPECT_EQ(TextOf(changer).fontSize(), 45);
}

TEST_F(FixedTextTest, AFontChangerSetsSpacingAndSizeWhereItsListsReach) {
    data_test::ScopedRecord record(1);
    FontChanger& changer = MakeFontChanger(false, 20);
    changer.ChangeLineSpace = true;
    changer.LineSpaces = {1.0f, 1.25f};
    changer.ChangeSize = true;
    changer.FontSizes = {24, 28};
    driver.Step();
    changer.object().SendMessage("SetFont");  // its start set Korean, so English applies again
    EXPECT_FLOAT_EQ(TextOf(changer).lineSpacing(), 1.25f);
    EXPECT_EQ(TextOf(changer).fontSize(), 28);
    // The best-fit limit has to follow the font size, or a text that fits itself to its box would
    // keep the old upper bound.
    EXPECT_EQ(TextOf(changer).bestFitMaxSize(), 28);
    EXPECT_EQ(TextOf(changer).font(), (Font{FontLanguage::English, false}));

    record.record().Language = 2;  // beyond both lists
    changer.object().SendMessage("SetFont");
    // Index 2 is past the end of both two-entry lists, so the spacing and size from English stay,
    // while the font still changes to Japanese.
    EXPECT_FLOAT_EQ(TextOf(changer).lineSpacing(), 1.25f);
    EXPECT_EQ(TextOf(changer).fontSize(), 28);
    EXPECT_EQ(TextOf(changer).font(), (Font{FontLanguage::Japanese, false}));
}

TEST_F(FixedTextTest, ASceneTextTakesFontSpacingAndSizeAndStaysPut) {
    data_test::ScopedRecord record(0);
    engine::Object* o = engine::CreateObject("NameTag");
    o->SetActive(false);
    engine::WorldText& text = o->AddComponent<engine::WorldText>();
    FontChanger3D& changer = o->AddComponent<FontChanger3D>();
    changer.isTitle = true;
    changer.ChangeLineSpace = true;
    changer.LineSpaces = {1.0f, 1.1f, 1.3f};
    changer.ChangeSize = true;
    changer.FontSizes = {30, 32, 26};
    o->SetActive(true);
    driver.Step();
    // The changer found the WorldText on its own object; the test never assigns it.
    EXPECT_EQ(changer.myRenderer.get(), &text);

    record.record().Language = 2;
    o->SendMessage("SetFont");
    EXPECT_EQ(text.font(), (Font{FontLanguage::Japanese, true}));
    EXPECT_FLOAT_EQ(text.lineSpacing(), 1.3f);
    EXPECT_EQ(text.fontSize(), 26);
    // Unlike the interface titles above, a scene text marked as a title does not rise in Japanese.
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, 0.0f);
}

TEST_F(FixedTextTest, NothingChangesWithoutAProgressRecord) {
    // No ScopedRecord is made here, so there is no language to read, and SetFont must leave text,
    // font and myLanguage alone.
    FontChanger& changer = MakeFontChanger(true, 45);
    TextOf(changer).SetText("kept");
    driver.Step();
    changer.object().SendMessage("SetFont");
    EXPECT_EQ(changer.myLanguage, 0);
    EXPECT_EQ(TextOf(changer).text(), "kept");
    EXPECT_EQ(TextOf(changer).font(), Font{});
}

TEST_F(FixedTextTest, TheEditorPreviewShowsKoreanTexts) {
    data_test::ScopedRecord english(1);
    TextSet& set = MakeTextSet(5, {3, 4});
    driver.Step(2);
    set.SetTextEditor();
    // The preview takes Korean although the record says English. Korean text 5 has no
    // placeholders, so the numbers 3 and 4 do not show.
    EXPECT_EQ(TextOf(set).text(), "k 5");
    set.useFormatter = true;
    set.FormatString = "@0/@1";
    set.SetTextEditor();
    // With the formatter on, 3 and 4 are read as TextIds, so "@0/@1" becomes "k 3/k 4".
    EXPECT_EQ(TextOf(set).text(), "k 3/k 4");
}

}  // namespace
}  // namespace game
