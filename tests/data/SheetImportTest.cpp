/*
 * Drives the five tables built on SheetImport against a fake web client, from the request on the
 * first frame to the state left behind. Table puts the five behind one interface, so a single
 * parameterised test can cross them with ten ways for a request to end and compare status, flags,
 * rows and log. SheetImportCaseTest serves the cases that need a set-up of their own, such as
 * request addresses, row counts, achievement codes and exceptions. Settings and fields are set
 * before the first driver.Step, because that step starts the import.
 */
#include "data/SheetImport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/AchievementData.h"
#include "data/CharacterData.h"
#include "data/DataTestSupport.h"
#include "data/EventScriptData.h"
#include "data/StageData.h"
#include "data/StringStore_Google.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace game {
namespace {

using data_test::AllLogText;
using data_test::FixtureRows;
using data_test::ReadFixture;
using services::FakeWebClient;

constexpr const char* kAddress = "https://sheets.example/exec";
constexpr const char* kPass = "abcdefghijklmnopqrstuvwxy";

// One importing table under test: how to make it with its delivered rows, answers it would take
// and what it holds.
class Table {
public:
    virtual ~Table() = default;
    virtual SheetImport& import() = 0;
    // A whole, valid answer whose first kept row differs from the delivered one.
    virtual std::string ValidAnswer() const = 0;
    // A readable JSON table that this table must refuse.
    virtual std::string InvalidAnswer() const = 0;
    // The text that tells delivered rows from imported ones; it is compared with DeliveredFirst
    // and ImportedFirst.
    virtual std::string FirstText() const = 0;
    virtual int RowCount() const = 0;
    // The table's ready or running flags after the import has ended.
    virtual bool Ended() const = 0;
    // False for the text and script tables. They do not log a successful status, and their object
    // stays active after unusable data, so the shared test expects different things of them.
    virtual bool RowObjects() const { return true; }
    // No value means that the table has no loadOK flag, and the shared test then skips that check.
    virtual std::optional<bool> LoadOK() const { return std::nullopt; }
    virtual std::string DeliveredFirst() const = 0;
    virtual std::string ImportedFirst() const = 0;
};

// JSON text of rows whose "Name" cell of the first kept row is replaced.
std::string Renamed(std::string text, const std::string& from, const std::string& to) {
    // The quotes are part of the match, so only a whole JSON string is replaced: "Alpha" becomes
    // "Imported", but a longer text that merely contains Alpha stays. Each occurrence changes, not
    // just the first.
    return engine::text::ReplaceAll(std::move(text), "\"" + from + "\"", "\"" + to + "\"");
}

class TextTable : public Table {
public:
    TextTable() {
        t_ = &engine::CreateObject("TextData")->AddComponent<StringStore_Google>();
        t_->SetTexts(FixtureRows("texts.json"));
    }
    SheetImport& import() override { return *t_; }
    std::string ValidAnswer() const override {
        return Renamed(ReadFixture("texts.json"), "안녕 [0]", "Imported");
    }
    std::string InvalidAnswer() const override { return R"([{"Korean": "only one row"}])"; }
    // Reads the first text without a check, so it relies on the constructor having filled the
    // table.
    std::string FirstText() const override { return (*t_->Ostrings1())[0]; }
    int RowCount() const override { return t_->TextCount(); }
    bool Ended() const override { return t_->updated; }
    bool RowObjects() const override { return false; }
    std::string DeliveredFirst() const override { return "안녕 [0]"; }
    std::string ImportedFirst() const override { return "Imported"; }
    StringStore_Google* t_;
};

class CharacterTable : public Table {
public:
    CharacterTable() {
        t_ = &engine::CreateObject("HeroCharaData")->AddComponent<CharacterData>();
        t_->TableName = "Hero";
        t_->SetCharacterData(FixtureRows("characters.json"), false);
    }
    SheetImport& import() override { return *t_; }
    std::string ValidAnswer() const override {
        return Renamed(ReadFixture("characters.json"), "Alpha", "Imported");
    }
    std::string InvalidAnswer() const override {
        // Built on ValidAnswer, so the first row already carries the new name: a table that took
        // the rows before the bad one would show "Imported" and fail the test. The match depends
        // on the fixture holding exactly this BaseHP text; if it did not, the answer would stay
        // valid.
        return engine::text::ReplaceAll(ValidAnswer(), "\"BaseHP\": 2007", "\"BaseHP\": \"lots\"");
    }
    std::string FirstText() const override { return t_->Row(0) ? t_->Row(0)->Name_Korean : ""; }
    int RowCount() const override { return t_->CharacterDataTotal(); }
    // This table flags a running import, while the text and script tables flag a finished one,
    // hence the negation.
    bool Ended() const override { return !t_->updating; }
    std::string DeliveredFirst() const override { return "Alpha"; }
    std::string ImportedFirst() const override { return "Imported"; }
    CharacterData* t_;
};

class StageTable : public Table {
public:
    StageTable() {
        t_ = &engine::CreateObject("Area0")->AddComponent<StageData>();
        t_->TableName = "Area0";
        t_->SetStageData(FixtureRows("stages.json"), false);
        // A table whose loadOK is true sends no request, so the flag is cleared after the
        // delivered rows are in. It also lets the test see that only a valid answer sets it.
        t_->loadOK = false;
    }
    SheetImport& import() override { return *t_; }
    std::string ValidAnswer() const override {
        return Renamed(ReadFixture("stages.json"), "First", "Imported");
    }
    std::string InvalidAnswer() const override {
        // A fraction is still a number in JSON, so the answer parses and has to be refused by the
        // table's own check of the cell.
        return engine::text::ReplaceAll(ValidAnswer(), "\"Gold\": 107", "\"Gold\": 1.5");
    }
    std::string FirstText() const override { return t_->Stage(0) ? t_->Stage(0)->StageName_Korean : ""; }
    int RowCount() const override { return t_->StageDataTotal(); }
    bool Ended() const override { return !t_->updating; }
    std::optional<bool> LoadOK() const override { return t_->loadOK; }
    std::string DeliveredFirst() const override { return "First"; }
    std::string ImportedFirst() const override { return "Imported"; }
    StageData* t_;
};

class AchievementTable : public Table {
public:
    AchievementTable() {
        t_ = &engine::CreateObject("AchievementData")->AddComponent<AchievementData>();
        t_->TableName = "Achievement";
        t_->SetAchievementData(FixtureRows("achievements.json"), false);
        // Cleared for the same reason as in StageTable: with the flag set, the first step would
        // send nothing.
        t_->loadOK = false;
    }
    SheetImport& import() override { return *t_; }
    std::string ValidAnswer() const override {
        return Renamed(ReadFixture("achievements.json"), "Achievement 0", "Imported");
    }
    std::string InvalidAnswer() const override {
        // Here the cell is present but holds an empty text where a number belongs.
        return engine::text::ReplaceAll(ValidAnswer(), "\"Gold\": 300", "\"Gold\": \"\"");
    }
    std::string FirstText() const override { return t_->Row(0) ? t_->Row(0)->Name : ""; }
    int RowCount() const override { return t_->AchievementDataTotal(); }
    bool Ended() const override { return !t_->updating; }
    std::optional<bool> LoadOK() const override { return t_->loadOK; }
    std::string DeliveredFirst() const override { return "Achievement 0"; }
    std::string ImportedFirst() const override { return "Imported"; }
    AchievementData* t_;
};

class ScriptTable : public Table {
public:
    ScriptTable() {
        t_ = &engine::CreateObject("Scene001")->AddComponent<EventScriptData>();
        t_->setData(FixtureRows("script.json"));
    }
    SheetImport& import() override { return *t_; }
    std::string ValidAnswer() const override {
        return Renamed(ReadFixture("script.json"), "첫 제목", "Imported");
    }
    std::string InvalidAnswer() const override {
        // Text in place of a number, again in rows whose first title has already been renamed.
        return engine::text::ReplaceAll(ValidAnswer(), "\"Chara\": 2", "\"Chara\": \"two\"");
    }
    std::string FirstText() const override { return t_->Line(0) ? t_->Line(0)->Text_Korean : ""; }
    int RowCount() const override { return t_->LineCount(); }
    bool Ended() const override { return t_->updated; }
    bool RowObjects() const override { return false; }
    std::string DeliveredFirst() const override { return "첫 제목"; }
    std::string ImportedFirst() const override { return "Imported"; }
    EventScriptData* t_;
};

// Holds a function rather than a table, because the list of kinds is built with the program's
// globals, while a table can only be made once the fixture's driver and settings exist.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<Table>()> make;
};

// The ways a request can end. BrokenJson, EmptyArray, InvalidRows, HugeNumber and DeepNesting all
// lead to the same status, kDataError, by different routes.
enum class Outcome {
    Refusal,
    BrokenJson,
    Valid,
    EmptyArray,
    InvalidRows,
    HugeNumber,
    DeepNesting,
    TimeOut,
    ConnectionError,
    ErrorStatus
};

struct OutcomeCase {
    const char* name;
    Outcome outcome;
};

class SheetImportTest : public ::testing::TestWithParam<std::tuple<Kind, OutcomeCase>> {
protected:
    void SetUp() override {
        services.settings().SetText("import.address", kAddress);
        services.settings().SetText("import.pass", kPass);
        // Must come before the table is made, since AchievementTable loads its delivered rows in
        // its constructor.
        data_test::SetTestAchievementCodes(services.settings());
        table = std::get<0>(GetParam()).make();
        // The import starts with the first step, not when the component is added, so the limit and
        // autoUpdate set here still count.
        table->import().maxWaitTime = 1.0f;
        table->import().autoUpdate = true;
    }

    FakeWebClient::Answer AnswerFor(Outcome outcome) const {
        switch (outcome) {
            case Outcome::Refusal:
                return FakeWebClient::Answer::WithText("\"Incorrect Password.\"", 2);
            case Outcome::BrokenJson:
                // Ends in the middle of a string, as an answer that was cut off would.
                return FakeWebClient::Answer::WithText("[{\"Name\": \"cut", 2);
            case Outcome::Valid:
                return FakeWebClient::Answer::WithText(table->ValidAnswer(), 2);
            case Outcome::EmptyArray:
                return FakeWebClient::Answer::WithText("[]", 2);
            case Outcome::InvalidRows:
                return FakeWebClient::Answer::WithText(table->InvalidAnswer(), 2);
            case Outcome::HugeNumber:
                // Correct JSON by its grammar, but 1e400 lies far beyond the largest double, about
                // 1.8e308.
                return FakeWebClient::Answer::WithText(R"([{"Name": "Knight", "Korean": 1e400}])", 2);
            case Outcome::DeepNesting:
                // The 10000 opening brackets are matched by as many closing ones, so the depth
                // alone is the trouble. A parser that recursed for each level without a limit
                // could run out of stack.
                return FakeWebClient::Answer::WithText(
                    "[{\"Name\": " + std::string(10000, '[') + std::string(10000, ']') + "}]", 2);
            case Outcome::TimeOut:
                // No answer ever comes, so only the table's own maxWaitTime can end the import.
                return FakeWebClient::Answer::Never();
            case Outcome::ConnectionError:
                // The error text carries the pass value twice, once in the address and once in
                // plain words, so the checks at the end of the test cover both places.
                return FakeWebClient::Answer::WithError(std::string("could not reach ") + kAddress +
                                                        "?pass=" + kPass + " (pass " + kPass + ")");
            case Outcome::ErrorStatus:
                return FakeWebClient::Answer::WithStatus(500, "oops", 2);
        }
        return {};
    }

    // Members are destroyed in reverse order, so the table wrapper goes first, then the driver,
    // then the services. The wrapper holds a plain pointer to a component that belongs to the
    // engine and does not delete it.
    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    std::unique_ptr<Table> table;
};

TEST_P(SheetImportTest, EndsWithItsStatusFlagsAndRows) {
    const Outcome outcome = std::get<1>(GetParam()).outcome;
    services.web().SetDefault(AnswerFor(outcome));
    // Drops what loading the delivered rows may have logged, so the checks below see the import
    // alone.
    engine::Log::Clear();

    driver.Step();  // Start sends the request
    ASSERT_EQ(services.web().Requests().size(), 1u);
    EXPECT_FALSE(table->Ended());
    EXPECT_EQ(table->import().currentStatus, SheetImport::kConnecting);
    // The delivered rows serve while the answer is awaited.
    EXPECT_EQ(table->FirstText(), table->DeliveredFirst());

    // The step limit turns an import that never ends into a failure instead of a hang. It has to
    // leave room for the one second of the TimeOut case.
    ASSERT_TRUE(driver.StepUntil([&] { return table->Ended(); }, 200));
    // Two frames more, to show that an ended import does not send its request again.
    driver.Step(2);
    EXPECT_EQ(services.web().Requests().size(), 1u);

    const std::string& status = table->import().currentStatus;
    // The outcomes fall into three groups: replaced rows, unusable data, and the remaining four
    // (Refusal, TimeOut, ConnectionError, ErrorStatus), where no data came and nothing about the
    // table changes but its status.
    const bool replaced = outcome == Outcome::Valid;
    const bool unusable = outcome == Outcome::BrokenJson || outcome == Outcome::EmptyArray ||
                          outcome == Outcome::InvalidRows || outcome == Outcome::HugeNumber ||
                          outcome == Outcome::DeepNesting;
    switch (outcome) {
        case Outcome::Refusal:
            EXPECT_EQ(status, SheetImport::kIncorrectPassword);
            break;
        case Outcome::Valid:
            EXPECT_EQ(status, SheetImport::kRetrieved);
            break;
        case Outcome::BrokenJson:
        case Outcome::EmptyArray:
        case Outcome::InvalidRows:
        case Outcome::HugeNumber:
        case Outcome::DeepNesting:
            EXPECT_EQ(status, SheetImport::kDataError);
            break;
        case Outcome::TimeOut:
            EXPECT_TRUE(engine::Log::Contains(SheetImport::kMaxWaitReached));
            // The elapsed time follows "after" without a space and begins with 1 because the limit
            // is one second. Nothing follows "seconds: " since there is no transfer error to
            // report.
            EXPECT_TRUE(status.starts_with("Connection error after1")) << status;
            EXPECT_TRUE(status.ends_with("seconds: ")) << status;
            break;
        case Outcome::ConnectionError:
            // The error arrives within the first tenth of a second, well before the time limit,
            // which shows that the import does not wait the limit out.
            EXPECT_TRUE(status.starts_with("Connection error after0.0")) << status;
            EXPECT_NE(status.find("seconds: could not reach https://sheets.example/exec"), std::string::npos)
                << status;
            break;
        case Outcome::ErrorStatus:
            EXPECT_TRUE(status.ends_with("seconds: HTTP 500")) << status;
            break;
    }
    // A successful text or script import does not log its status.
    EXPECT_EQ(engine::Log::Contains(status), !(replaced && !table->RowObjects())) << status;
    // Anything but a valid answer must leave the delivered rows in use.
    EXPECT_EQ(table->FirstText(), replaced ? table->ImportedFirst() : table->DeliveredFirst());
    EXPECT_GT(table->RowCount(), 0);
    if (table->LoadOK()) {
        EXPECT_EQ(*table->LoadOK(), replaced);
    }
    // Only unusable data in a row table switches the object off. InvalidRows leaves the Stages
    // object inactive and the Texts object active, and a Refusal leaves both active.
    EXPECT_EQ(table->import().object().activeSelf(), !(unusable && table->RowObjects()));
    // Parsed rows remain only after a success; those of a turned-down answer must not stay behind.
    EXPECT_EQ(table->import().ssObjects.empty(), !replaced);

    // The pass value is sent, encoded, and shown nowhere.
    EXPECT_NE(services.web().Requests()[0].find(std::string("&pass=") + kPass + "&action=GetData"),
              std::string::npos);
    EXPECT_EQ(status.find(kPass), std::string::npos);
    EXPECT_EQ(AllLogText().find(kPass), std::string::npos);
}

const Kind kKinds[] = {
    {"Texts", [] { return std::make_unique<TextTable>(); }},
    {"Characters", [] { return std::make_unique<CharacterTable>(); }},
    {"Stages", [] { return std::make_unique<StageTable>(); }},
    {"Achievements", [] { return std::make_unique<AchievementTable>(); }},
    {"Script", [] { return std::make_unique<ScriptTable>(); }},
};

const OutcomeCase kOutcomes[] = {
    {"Refusal", Outcome::Refusal},
    {"BrokenJson", Outcome::BrokenJson},
    {"Valid", Outcome::Valid},
    {"EmptyArray", Outcome::EmptyArray},
    {"InvalidRows", Outcome::InvalidRows},
    {"HugeNumber", Outcome::HugeNumber},
    {"DeepNesting", Outcome::DeepNesting},
    {"TimeOut", Outcome::TimeOut},
    {"ConnectionError", Outcome::ConnectionError},
    {"ErrorStatus", Outcome::ErrorStatus},
};

// Five kinds times ten outcomes make 50 tests, and a new entry in either list is crossed with the
// whole of the other.
INSTANTIATE_TEST_SUITE_P(KindsTimesOutcomes, SheetImportTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kOutcomes)),
                         [](const auto& info) {
                             // Gives names such as Stages_TimeOut. GoogleTest accepts only
                             // letters, digits and underscores here and needs each name to be
                             // unique, so the entries of both lists must keep to that.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

class SheetImportCaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.settings().SetText("import.address", kAddress);
        services.settings().SetText("import.pass", kPass);
        // The three files have different names, so a request shows which setting it was built
        // from.
        services.settings().SetText("import.spreadsheet.characters_texts", "chars-file");
        services.settings().SetText("import.spreadsheet.stages_achievements", "stages-file");
        services.settings().SetText("import.spreadsheet.story", "story-file");
        data_test::SetTestAchievementCodes(services.settings());
        engine::Log::Clear();
    }

    // The component does not start until the next driver.Step, so a test can still set its fields
    // through the returned reference.
    template <class T>
    T& Make(const char* name) {
        return engine::CreateObject(name)->AddComponent<T>();
    }

    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
};

TEST_F(SheetImportCaseTest, EachTableAsksForItsSheetInItsFileWithEncodedValues) {
    // With no answer coming, the tables are still waiting when the flags are checked below.
    services.web().SetDefault(FakeWebClient::Answer::Never());
    // The ampersand would end the parameter early if it were sent as it is, so the value must go
    // out as p%26ss%20word.
    services.settings().SetText("import.pass", "p&ss word");
    auto& texts = Make<StringStore_Google>("TextData");
    texts.autoUpdate = true;
    auto& heroes = Make<CharacterData>("HeroCharaData");
    heroes.TableName = "Hero Table";
    auto& area = Make<StageData>("Area0");
    area.TableName = "Area0";
    auto& achievements = Make<AchievementData>("AchievementData");
    achievements.TableName = "Achievement";
    auto& scene = Make<EventScriptData>("Scene");
    scene.autoUpdate = true;
    // The scene's own file takes the place of the story setting: the request below names
    // own%2Ffile and not story-file.
    scene.spreadsheetId = "own/file";
    scene.worksheetName = "Scene 7";
    driver.Step();

    const std::string base = std::string(kAddress) + "?ssid=";
    const std::string tail = "&pass=p%26ss%20word&action=GetData";
    // ElementsAre also fixes the order, so the requests must go out in the order in which the
    // tables were made.
    EXPECT_THAT(services.web().Requests(),
                ::testing::ElementsAre(
                    base + "chars-file&sheet=TextData" + tail, base + "chars-file&sheet=Hero%20Table" + tail,
                    base + "stages-file&sheet=Area0" + tail, base + "stages-file&sheet=Achievement" + tail,
                    base + "own%2Ffile&sheet=Scene%207" + tail));
    // The text and script tables log the address, without the pass value.
    EXPECT_TRUE(engine::Log::Contains("Connecting to webservice on " + base +
                                      "chars-file&sheet=TextData&pass=***&action=GetData"));
    EXPECT_TRUE(
        engine::Log::Contains("Connecting to webservice on " + base + "own%2Ffile&sheet=Scene%207&pass=***"));
    // Five requests were sent, but only the text and script tables log an address.
    EXPECT_EQ(engine::Log::Count("Connecting to webservice on "), 2u);
    // Looks for the encoded form, as that is how the value would appear in an address.
    EXPECT_EQ(AllLogText().find("p%26ss"), std::string::npos);
    EXPECT_TRUE(engine::Log::Contains("Importing Character Data ...."));
    EXPECT_TRUE(engine::Log::Contains("Importing Stage Data ...."));
    EXPECT_TRUE(engine::Log::Contains("Importing Achievement Data ...."));
    EXPECT_TRUE(heroes.updating);
    EXPECT_FALSE(texts.updated);
    EXPECT_EQ(heroes.currentStatus, SheetImport::kConnecting);
}

TEST_F(SheetImportCaseTest, ASecondConnectWhileWaitingSendsNothing) {
    services.web().SetDefault(FakeWebClient::Answer::Never());
    auto& heroes = Make<CharacterData>("HeroCharaData");
    // This step sends the one request. The two calls below come while it is still waiting and must
    // not start another.
    driver.Step();
    heroes.ConnectGoogle();
    heroes.ConnectGoogle();
    EXPECT_EQ(services.web().Requests().size(), 1u);
}

TEST_F(SheetImportCaseTest, TablesThatAreNotToImportSendNothing) {
    auto& texts = Make<StringStore_Google>("TextData");
    auto& scene = Make<EventScriptData>("Scene");
    auto& heroes = Make<CharacterData>("HeroCharaData");
    // The tables are held back in different ways: the text and script tables by autoUpdate being
    // left alone, this one by switching it off, the stage and achievement tables by loadOK being
    // set already.
    heroes.autoUpdate = false;
    auto& area = Make<StageData>("Area0");
    area.loadOK = true;
    auto& achievements = Make<AchievementData>("AchievementData");
    achievements.loadOK = true;
    driver.Step(3);
    EXPECT_TRUE(services.web().Requests().empty());
    // Without an import the flag still becomes true, so code that waits for it is not held up.
    EXPECT_TRUE(texts.updated);
    EXPECT_TRUE(scene.updated);
    EXPECT_TRUE(area.loadOK);
    // The achievement table makes itself reachable through one even when it imports nothing.
    EXPECT_EQ(AchievementData::one.get(), &achievements);
}

TEST_F(SheetImportCaseTest, WithoutAServiceAddressNothingIsSent) {
    services.settings().SetText("import.address", "");
    auto& heroes = Make<CharacterData>("HeroCharaData");
    driver.Step();
    EXPECT_TRUE(services.web().Requests().empty());
    EXPECT_FALSE(heroes.updating);
    // The import ends before any time has passed, so the elapsed part is a plain 0 and the whole
    // text can be compared.
    EXPECT_EQ(heroes.currentStatus, "Connection error after0seconds: no service address is set");
}

TEST_F(SheetImportCaseTest, ARefusalWithoutItsQuotesIsUnreadable) {
    // Without the quotes this is not JSON, so it counts as broken data. The object is switched
    // off, whereas the quoted refusal leaves it active.
    services.web().SetDefault(FakeWebClient::Answer::WithText("Incorrect Password."));
    auto& heroes = Make<CharacterData>("HeroCharaData");
    heroes.SetCharacterData(FixtureRows("characters.json"), false);
    driver.Step(3);
    EXPECT_EQ(heroes.currentStatus, SheetImport::kDataError);
    EXPECT_FALSE(heroes.object().activeSelf());
    EXPECT_EQ(heroes.CharacterDataTotal(), 2);
    ASSERT_TRUE(heroes.Row(1));
    EXPECT_EQ(heroes.Row(1)->Name_Korean, "Beta");
}

TEST_F(SheetImportCaseTest, ARowTableRebuildLogsItsStepsAndKeepsHandedOutRows) {
    services.web().SetDefault(
        FakeWebClient::Answer::WithText(Renamed(ReadFixture("characters.json"), "Alpha", "Imported"), 2));
    auto& heroes = Make<CharacterData>("HeroCharaData");
    heroes.SetCharacterData(FixtureRows("characters.json"), false);
    // Holds the old row across the import. The rebuild must make new row objects and not write
    // into the old ones, or the name checked below would change under its holder.
    const std::shared_ptr<const CharacterSet> kept = heroes.Row(0);
    engine::Log::Clear();
    driver.Step(4);

    EXPECT_EQ(heroes.currentStatus, SheetImport::kRetrieved);
    ASSERT_TRUE(heroes.Row(0));
    EXPECT_EQ(heroes.Row(0)->Name_Korean, "Imported");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Name_Korean, "Alpha");
    std::vector<std::string> lines;
    for (const engine::LogLine& line : engine::Log::Recent())
        lines.push_back(line.text);
    // The whole log is fixed here, so one extra line anywhere in the import fails the test. The
    // status comes before the rebuild, the count falls from 2 to 0 as the delivered rows are taken
    // away, and each new row then logs its name and three descriptions.
    EXPECT_THAT(lines,
                ::testing::ElementsAre("Importing Character Data ....", "Data Successfully Retrieved!",
                                       "Child count  = 2", "Child count  = 1", "Child count  = 0", "Imported",
                                       "Desc", "Desc1", "Desc2", "Beta", "Desc", "Desc1", "Desc2"));
}

TEST_F(SheetImportCaseTest, AnAnswerWithFewerRowsThanDeliveredIsRefused) {
    // Renaming the key takes the Name cell from one row. A row without it is not kept, so the
    // fixture's 4 rows count as 3.
    services.web().SetDefault(FakeWebClient::Answer::WithText(
        engine::text::ReplaceAll(ReadFixture("stages.json"), "\"Name\": \"Fourth\"", "\"Nameless\": 1")));
    auto& area = Make<StageData>("Area0");
    area.SetStageData(FixtureRows("stages.json"), false);
    area.loadOK = false;
    driver.Step(3);
    EXPECT_EQ(area.currentStatus, SheetImport::kDataError);
    EXPECT_EQ(area.StageDataTotal(), 4);
    EXPECT_FALSE(area.loadOK);
    EXPECT_TRUE(engine::Log::Contains("the answer has 3 rows, the delivered table 4"));
}

TEST_F(SheetImportCaseTest, AnAnswerWithMoreRowsIsTaken) {
    std::string longer = ReadFixture("stages.json");
    // The last bracket in the text closes the array, so the new row goes in just before it and the
    // JSON stays whole.
    longer.insert(longer.rfind(']'),
                  R"(, {"Name": "Fifth", "Level": 1, "Random": 0, "Background": 0, "Music": 0,
        "MobCount": 1, "isBoss": 0, "Flag": 0, "Gold": 0, "Drop1": 0, "Drop2": 0, "Mob1": 0, "Mob1Lv": 0,
        "Mob2": 0, "Mob2Lv": 0, "Mob3": 0, "Mob3Lv": 0, "Mob4": 0, "Mob4Lv": 0})");
    services.web().SetDefault(FakeWebClient::Answer::WithText(longer));
    auto& area = Make<StageData>("Area0");
    area.SetStageData(FixtureRows("stages.json"), false);
    area.loadOK = false;
    driver.Step(3);
    EXPECT_EQ(area.currentStatus, SheetImport::kRetrieved);
    EXPECT_EQ(area.StageDataTotal(), 5);
    // Starts out false above, so true here comes from the import and not from the delivered rows.
    EXPECT_TRUE(area.loadOK);
}

// One edit of the fixture, replacing from by to, and a part of the log line that must explain the
// refusal.
struct AchievementAnswerCase {
    const char* name;
    const char* from;
    const char* to;
    const char* why;
};

// Adds only the parameter interface, because SheetImportCaseTest already derives from
// testing::Test and TestWithParam would bring in that base a second time.
class AchievementAnswerTest : public SheetImportCaseTest,
                              public ::testing::WithParamInterface<AchievementAnswerCase> {};

TEST_P(AchievementAnswerTest, OnlyTheFortyInTheirOrderWithTheirCodesAreTaken) {
    const AchievementAnswerCase& c = GetParam();
    services.web().SetDefault(FakeWebClient::Answer::WithText(
        engine::text::ReplaceAll(ReadFixture("achievements.json"), c.from, c.to)));
    // No rows are delivered first, so the refusal cannot come from a comparison with them, and the
    // count of 0 below shows that nothing of the answer was kept.
    auto& achievements = Make<AchievementData>("AchievementData");
    driver.Step(3);
    EXPECT_EQ(achievements.currentStatus, SheetImport::kDataError);
    EXPECT_EQ(achievements.AchievementDataTotal(), 0);
    EXPECT_TRUE(engine::Log::Contains(c.why)) << AllLogText();
}

// The achievements are numbered from 0, so Achievement 39 is the last of 40 and losing its Name
// leaves 39. In the Swapped case the row for achievementLovers carries another known name, which
// shows that the position counts as well as the name.
INSTANTIATE_TEST_SUITE_P(
    Faults, AchievementAnswerTest,
    ::testing::Values(AchievementAnswerCase{"WrongCode", "test.achievement.05", "other.code",
                                            "achievement 5 (achievementRefused) has the code \"other.code\""},
                      AchievementAnswerCase{"MissingRow", "\"Name\": \"Achievement 39\"", "\"Nameless\": 0",
                                            "39 achievements instead of 40"},
                      AchievementAnswerCase{"Swapped", "\"AchieveName\": \"achievementLovers\"",
                                            "\"AchieveName\": \"achievementCasanova\"",
                                            "must be achievementLovers"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetImportCaseTest, AnEmptyScriptAnswerKeepsTheLinesAndEndsTheImport) {
    services.web().SetDefault(FakeWebClient::Answer::WithText("[]"));
    auto& scene = Make<EventScriptData>("Scene");
    scene.setData(FixtureRows("script.json"));
    scene.autoUpdate = true;
    driver.Step(3);
    EXPECT_TRUE(engine::Log::Contains("ssObjects = 0"));
    EXPECT_TRUE(engine::Log::Contains("Error on Parsing"));
    // The import counts as ended although it failed, so nothing waits for it for ever, and the
    // five lines from setData stay in use.
    EXPECT_TRUE(scene.updated);
    EXPECT_EQ(scene.LineCount(), 5);
    EXPECT_TRUE(scene.object().activeSelf());
}

// A table whose own steps throw: the import must still end, as unreadable data.
class ThrowingTable : public SheetImport {
public:
    // Prepare throws while the rows are being checked, Succeed after they have been accepted; the
    // import has to handle both alike.
    enum class Where { Prepare, Succeed };
    Where where = Where::Prepare;
    // These count the calls of the two closing steps, so that a step left out and a step run twice
    // both show.
    int ended = 0;
    int unusable = 0;

protected:
    void Start() override { StartRoutine(GetDataGoogle()); }
    std::string SheetName() const override { return "Throwing"; }
    std::string_view SpreadsheetSetting() const override { return "import.spreadsheet.story"; }
    bool LogsRequestAddress() const override { return false; }
    bool PrepareImport(const Rows& rows, std::string& /*why*/) override {
        // An index equal to the size is one past the last row, so at throws whatever the number of
        // rows; the one row sent by the test makes it at(1).
        if (where == Where::Prepare) (void)rows.at(rows.size());
        return true;
    }
    void ImportSucceeded() override {
        if (where == Where::Succeed) throw std::runtime_error("row 3 broke");
    }
    void ImportEnded() override { ++ended; }
    void ImportUnusable() override { ++unusable; }
};

TEST_F(SheetImportCaseTest, AnExceptionInATablesStepsStillEndsTheImport) {
    for (const ThrowingTable::Where where : {ThrowingTable::Where::Prepare, ThrowingTable::Where::Succeed}) {
        services.web().SetDefault(FakeWebClient::Answer::WithText(R"([{"Name": "Knight"}])"));
        engine::Log::Clear();
        auto& table = Make<ThrowingTable>("Throwing");
        // Set after the component was made but before the step that starts the import, so the
        // default never decides the case.
        table.where = where;
        driver.Step(3);
        // In the Succeed round the rows had already passed PrepareImport, yet the status must
        // still end as a data error and not as a success.
        EXPECT_EQ(table.currentStatus, SheetImport::kDataError);
        EXPECT_EQ(table.ended, 1);
        EXPECT_EQ(table.unusable, 1);
        EXPECT_TRUE(engine::Log::Contains(
            "\"Throwing\" not imported, the delivered rows stay: the rows could not be read"));
        EXPECT_FALSE(engine::Log::Contains("failed"));
        // The extra step gives the engine a frame to finish with this table before the next round
        // makes another of the same name.
        engine::Destroy(&table.object());
        driver.Step();
    }
}

}  // namespace
}  // namespace game
