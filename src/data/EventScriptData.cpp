#include "data/EventScriptData.h"

#include <iterator>

#include "data/ContentFile.h"
#include "data/LanguageRule.h"
#include "data/SheetRowReader.h"
#include "engine/Log.h"
#include "engine/TextUtil.h"

namespace game {

using engine::Log;

namespace {

// The position is the value: ParseState casts the index to GS, so the order must follow the enum.
// The assertion below catches a missing or extra name, but not two that are swapped.
constexpr std::string_view kStateNames[] = {
    "Logo",        "Guild", "Shop",     "Smite",          "GuildMaster", "HeroList", "NPCList",
    "MobList",     "Party", "Mission",  "SpecialMission", "Dungeon",     "Battle",   "SceneSelect",
    "Achievement", "Event", "Training", "Gift",           "Gacha",       "Option",   "Credit",
};
static_assert(std::size(kStateNames) == static_cast<std::size_t>(GS::Credit) + 1);

// A game state by its name (exact case) or number.
std::optional<GS> ParseState(std::string_view text) {
    constexpr int count = static_cast<int>(std::size(kStateNames));
    for (int i = 0; i < count; ++i) {
        if (kStateNames[static_cast<std::size_t>(i)] == text) return static_cast<GS>(i);
    }
    // Numbers are tried after names: "Shop" and "2" both give index 2, while "21" lies past the
    // last index, 20, and gives nothing.
    if (const std::optional<int> number = engine::text::ParseInt(text);
        number && *number >= 0 && *number < count)
        return static_cast<GS>(*number);
    return std::nullopt;
}

}  // namespace

// Begins with an empty column set rather than a null pointer, because LineCount and the lookups
// dereference columns_ without a check.
EventScriptData::EventScriptData()
    : WorksheetImport("Scene001"), columns_(std::make_shared<const Columns>()) {}

bool EventScriptData::InRange(int num) const {
    if (num >= 0 && num < LineCount()) return true;
    // This text is also the key for logging once, so each bad line number of each worksheet gets
    // its own single warning.
    const std::string what = "Script \"" + worksheetName + "\" line " + std::to_string(num);
    Log::Once(engine::LogLevel::Warning, what,
              "No " + what + " (it has " + std::to_string(LineCount()) + ")");
    return false;
}

std::optional<ScriptLine> EventScriptData::Line(int num) const {
    const ColumnSet c = columns_;
    if (!InRange(num)) return std::nullopt;
    // InRange measures Data_Cmd alone. The same index fits the other columns because Prepare gives
    // them all equal length.
    const auto i = static_cast<std::size_t>(num);
    ScriptLine line;
    line.Cmd = c->Data_Cmd[i];
    line.Chara = c->Data_Chara[i];
    line.Int1 = c->Data_Int1[i];
    line.Int2 = c->Data_Int2[i];
    line.x = c->Data_x[i];
    line.y = c->Data_y[i];
    line.time = c->Data_time[i];
    line.Text_Korean = c->Data_Text_Korean[i];
    line.Text_English = c->Data_Text_English[i];
    line.Text_Japanese = c->Data_Text_Japanese[i];
    return line;
}

const std::string& EventScriptData::Title() const {
    return ByLanguage(CurrentLanguage(), Title_Korean, Title_English, Title_Japanese);
}

std::string EventScriptData::Data_Text(int num) const {
    // The local copy shares ownership, so the columns stay alive until the chosen text has been
    // copied into the result.
    const ColumnSet c = columns_;
    if (!InRange(num)) return {};
    const auto i = static_cast<std::size_t>(num);
    return ByLanguage(CurrentLanguage(), c->Data_Text_Korean[i], c->Data_Text_English[i],
                      c->Data_Text_Japanese[i]);
}

// Works on a local Prepared and is const, so a failure at any row leaves the script untouched. The
// reason goes into why.
std::optional<EventScriptData::Prepared> EventScriptData::Prepare(const Rows& rows, std::string& why) const {
    if (rows.empty()) {
        why = "no rows";
        return std::nullopt;
    }
    Prepared p;
    Columns& c = p.columns;
    const std::size_t n = rows.size();
    // Full length is set up front so the loop can assign by index. A row without a Cmd cell keeps
    // CMD::None and still counts as a line.
    c.Data_Cmd.assign(n, CMD::None);
    c.Data_Chara.assign(n, 0);
    c.Data_Int1.assign(n, 0);
    c.Data_Int2.assign(n, 0);
    c.Data_x.assign(n, 0.0f);
    c.Data_y.assign(n, 0.0f);
    c.Data_time.assign(n, 0.0f);
    c.Data_Text_Korean.assign(n, {});
    c.Data_Text_English.assign(n, {});
    c.Data_Text_Japanese.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        SheetRowReader r(rows[i], static_cast<int>(i));
        if (r.Has("Cmd")) {
            const std::string cell = r.Text("Cmd");
            const std::optional<CMD> command = ParseCMD(cell);
            r.Check(command.has_value(), "Cmd", "\"" + cell.substr(0, 40) + "\" names no command");
            if (command) c.Data_Cmd[i] = *command;
        }
        c.Data_Chara[i] = r.IntOrZero("Chara");
        c.Data_Int1[i] = r.IntOrZero("Int1");
        c.Data_Int2[i] = r.IntOrZero("Int2");
        c.Data_x[i] = r.FloatOrZero("x");
        c.Data_y[i] = r.FloatOrZero("y");
        c.Data_time[i] = r.FloatOrZero("time");
        c.Data_Text_Korean[i] = r.Text("Korean");
        c.Data_Text_Japanese[i] = r.Text("Japanese");
        c.Data_Text_English[i] = r.Text("English");
        // The reader is asked once per row, after all its cells. The first row with an error ends
        // the pass and discards the rows already read.
        if (!r.ok()) {
            why = r.error();
            return std::nullopt;
        }
        // A later Title line replaces an earlier one: with titles on rows 0 and 5, titleLine ends
        // as 5.
        if (c.Data_Cmd[i] == CMD::Title) p.titleLine = static_cast<int>(i);
    }
    return p;
}

void EventScriptData::Commit(Prepared p) {
    const std::optional<int> titleLine = p.titleLine;
    Commit(std::make_shared<const Columns>(std::move(p.columns)), titleLine);
}

void EventScriptData::Commit(ColumnSet columns, std::optional<int> titleLine) {
    ScriptTotal = 0;
    const Columns& c = *columns;
    for (CMD command : c.Data_Cmd) {
        Log::Debug("Command = " + std::string(CMDName(command)));
        ++ScriptTotal;
    }
    if (titleLine) {
        const auto i = static_cast<std::size_t>(*titleLine);
        Title_Korean = c.Data_Text_Korean[i];
        Title_English = c.Data_Text_English[i];
        Title_Japanese = c.Data_Text_Japanese[i];
    }
    columns_ = std::move(columns);
    Log::Debug("ScriptTotal = " + std::to_string(ScriptTotal));
    updated = true;
}

bool EventScriptData::setData(const Rows& rows) {
    std::string why;
    std::optional<Prepared> p = Prepare(rows, why);
    if (!p) {
        Log::Error("Script \"" + worksheetName + "\" not rebuilt: " + why);
        return false;
    }
    Commit(std::move(*p));
    return true;
}

bool EventScriptData::PrepareImport(const Rows& rows, std::string& why) {
    Log::Info("ssObjects = " + std::to_string(rows.size()));
    if (rows.empty()) Log::Warning("Error on Parsing");
    // The result waits here for ImportSucceeded. A failed attempt stores an empty value, so an
    // older result cannot be committed in its place.
    prepared_ = Prepare(rows, why);
    return prepared_.has_value();
}

void EventScriptData::ImportSucceeded() {
    if (prepared_) Commit(std::move(*prepared_));
    // A moved-from optional still holds a value; the reset keeps a second call from committing it.
    prepared_.reset();
}

bool EventScriptData::LoadContent(std::string_view relativePath) {
    const std::string key = "EventScriptData:" + std::string(relativePath);
    std::shared_ptr<const Kept> kept = std::static_pointer_cast<const Kept>(ContentFile::KeptValue(key));
    if (!kept) {
        const services::JsonRows::Result file = ContentFile::ReadRows(relativePath);
        if (!file.ok) {
            Log::Error("Script \"" + worksheetName + "\" not loaded from " + std::string(relativePath) +
                       ": " + file.error);
            return false;
        }
        std::string why;
        std::optional<Prepared> p = Prepare(file.rows, why);
        if (!p) {
            Log::Error("Script \"" + worksheetName + "\" not rebuilt: " + why);
            return false;
        }
        kept = std::make_shared<const Kept>(Kept{std::make_shared<const Columns>(std::move(p->columns)),
                                                 p->titleLine, StateAfterPlayCell(file.rows)});
        ContentFile::KeepValue(key, kept);
    }
    Commit(kept->columns, kept->titleLine);
    if (kept->stateAfterPlay) TakeStateAfterPlay(*kept->stateAfterPlay);
    return true;
}

bool EventScriptData::LoadRows(const Rows& rows) {
    if (!setData(rows)) return false;
    if (const std::optional<std::string> cell = StateAfterPlayCell(rows)) TakeStateAfterPlay(*cell);
    return true;
}

// The state after the scene comes with the delivered lines only (a cell of that name on one of
// them); an import leaves it as delivered.
std::optional<std::string> EventScriptData::StateAfterPlayCell(const Rows& rows) {
    for (const services::JsonRows::Row& row : rows) {
        if (row.Has("StateAfterPlay")) return row.Get("StateAfterPlay");
    }
    return std::nullopt;
}

void EventScriptData::TakeStateAfterPlay(const std::string& cell) {
    const std::optional<GS> state = ParseState(cell);
    if (!state || *state == GS::Event) {
        Log::Error("Script \"" + worksheetName + "\" names no state to end in: \"" + cell.substr(0, 40) +
                   "\"; it ends in the guild");
        StateAfterPlay = GS::Guild;
    } else {
        StateAfterPlay = *state;
    }
}

}  // namespace game
