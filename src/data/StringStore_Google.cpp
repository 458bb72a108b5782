#include "data/StringStore_Google.h"

#include "data/ContentFile.h"
#include "data/FontSet.h"
#include "data/LanguageRule.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TextUtil.h"
#include "engine/ui/ScreenKeyboard.h"

namespace game {

using engine::Log;

engine::Ref<StringStore_Google> StringStore_Google::one;

namespace {

// How the keyboard's entry field tells the player to confirm and cancel.
constexpr int kKeyboardConfirm = 452;
constexpr int kKeyboardCancel = 453;
constexpr int kKeyboardNewLine = 454;

// The entry field's hints in the language of the moment, from the text table of the run.
engine::KeyboardHints KeyboardHintsOfTextTable() {
    engine::KeyboardHints hints;
    const StringStore_Google* texts = StringStore_Google::one.get();
    if (texts == nullptr) return hints;
    hints.confirm = texts->SetStr(kKeyboardConfirm);
    hints.cancel = texts->SetStr(kKeyboardCancel);
    hints.newLine = texts->SetStr(kKeyboardNewLine);
    if (FontSet* fonts = texts->myFontSet.get()) {
        hints.font = fonts->GetFont(false);
    } else {
        hints.font = engine::Font{static_cast<engine::FontLanguage>(CurrentLanguage()), false};
    }
    return hints;
}

}  // namespace

// The arrays start empty, not null, so the size checks here work before any rows have arrived.
StringStore_Google::StringStore_Google()
    : WorksheetImport("TextData"),
      korean_(std::make_shared<std::vector<std::string>>()),
      english_(std::make_shared<std::vector<std::string>>()),
      japanese_(std::make_shared<std::vector<std::string>>()) {
    // Build finds its columns by these names, in the same order as its slots. Setting them here
    // lets rows be loaded before Start has run.
    LanguageCodeString = {"Korean", "English", "Japanese"};
}

void StringStore_Google::Start() {
    engine::DontDestroyOnLoad(object());
    one = this;
    engine::ScreenKeyboard::SetHints(&KeyboardHintsOfTextTable);
    LanguageCodeString = {"Korean", "English", "Japanese"};
    WorksheetImport::Start();
}

StringStore_Google::Texts StringStore_Google::strings() const {
    return ByLanguage(CurrentLanguage(), korean_, english_, japanese_);
}

StringStore_Google::Texts StringStore_Google::strings_Load() const {
    return english_;
}

std::string StringStore_Google::Entry(int strNum) const {
    // Holding the snapshot makes the range check and the read below see the same array.
    const Texts texts = strings();
    if (strNum < 0 || static_cast<std::size_t>(strNum) >= texts->size()) {
        Log::Once(engine::LogLevel::Warning, "TextId " + std::to_string(strNum),
                  "No interface text " + std::to_string(strNum) + " (the table has " +
                      std::to_string(texts->size()) + "); showing nothing");
        return {};
    }
    return (*texts)[static_cast<std::size_t>(strNum)];
}

// The fillers count says which SetStr form was called. With one filler a "[1]" in the text stays
// visible, while a two-filler call with an absent Str1 erases it.
std::string StringStore_Google::Fill(int strNum, std::optional<std::string_view> Str0,
                                     std::optional<std::string_view> Str1,
                                     std::optional<std::string_view> Str2, int fillers) const {
    std::string t = Entry(strNum);
    if (!Str0 || Str0->empty()) return t;
    // The markers are filled in turn: "[0]/[1]" with "3" and "5" becomes "3/[1]", then "3/5". A
    // "[1]" inside Str0 would therefore be filled as well.
    t = engine::text::ReplaceAll(std::move(t), "[0]", *Str0);
    if (fillers >= 2) t = engine::text::ReplaceAll(std::move(t), "[1]", Str1.value_or(std::string_view{}));
    if (fillers >= 3) t = engine::text::ReplaceAll(std::move(t), "[2]", Str2.value_or(std::string_view{}));
    return t;
}

std::string StringStore_Google::SetStr(int strNum) const {
    return Entry(strNum);
}

std::string StringStore_Google::SetStr(int strNum, std::optional<std::string_view> Str0) const {
    return Fill(strNum, Str0, std::nullopt, std::nullopt, 1);
}

std::string StringStore_Google::SetStr(int strNum, std::optional<std::string_view> Str0,
                                       std::optional<std::string_view> Str1) const {
    return Fill(strNum, Str0, Str1, std::nullopt, 2);
}

std::string StringStore_Google::SetStr(int strNum, std::optional<std::string_view> Str0,
                                       std::optional<std::string_view> Str1,
                                       std::optional<std::string_view> Str2) const {
    return Fill(strNum, Str0, Str1, Str2, 3);
}

// A row without a cell for some language leaves an empty text there, so later rows keep their
// TextIds and the three arrays stay equally long.
StringStore_Google::Prepared StringStore_Google::Build(const Rows& rows) const {
    Prepared texts;
    std::array<std::vector<std::string>*, 3> slots = {&texts.korean, &texts.english, &texts.japanese};
    for (std::vector<std::string>* slot : slots)
        slot->resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t k = 0; k < slots.size(); ++k) {
            if (std::optional<std::string> cell = rows[i].Find(LanguageCodeString[k]))
                (*slots[k])[i] = std::move(*cell);
        }
    }
    return texts;
}

void StringStore_Google::Commit(Prepared texts) {
    korean_ = std::make_shared<const std::vector<std::string>>(std::move(texts.korean));
    english_ = std::make_shared<const std::vector<std::string>>(std::move(texts.english));
    japanese_ = std::make_shared<const std::vector<std::string>>(std::move(texts.japanese));
}

// The Korean length stands for all three arrays. It is 0 before the first load, so any non-empty
// answer passes then; after a load of 500 rows, 499 are refused and 500 accepted.
bool StringStore_Google::PrepareImport(const Rows& rows, std::string& why) {
    // Drops what an earlier import left behind, so a refused answer leaves nothing for
    // ImportSucceeded to commit.
    prepared_.reset();
    if (rows.empty()) {
        why = "the answer has no rows";
        return false;
    }
    // The interface names its texts by row; an answer with fewer rows would leave TextIds unfilled.
    if (rows.size() < korean_->size()) {
        why = "the answer has " + std::to_string(rows.size()) + " rows, the delivered table " +
              std::to_string(korean_->size());
        return false;
    }
    prepared_ = Build(rows);
    return true;
}

void StringStore_Google::ImportSucceeded() {
    if (prepared_) Commit(std::move(*prepared_));
    // The move leaves prepared_ set but with its arrays emptied; without the reset a second call
    // would commit those.
    prepared_.reset();
    // Set after the commit, because TextSet fills its text as soon as it sees this flag.
    updated = true;
}

// Unlike PrepareImport, this accepts fewer rows than the present table has, and it leaves updated
// alone.
bool StringStore_Google::SetTexts(const Rows& rows) {
    if (rows.empty()) {
        Log::Error("Interface texts not set: no rows");
        return false;
    }
    Commit(Build(rows));
    return true;
}

bool StringStore_Google::LoadContent(std::string_view relativePath) {
    // While the content is kept, the texts built the first time are shared by later loads (the
    // arrays are never changed in place); the key names the columns they were built from.
    std::string key = "StringStore_Google:" + std::string(relativePath);
    for (const std::string& code : LanguageCodeString)
        key += ":" + code;
    struct Kept {
        Texts korean, english, japanese;
    };
    if (const auto kept = std::static_pointer_cast<const Kept>(ContentFile::KeptValue(key))) {
        korean_ = kept->korean;
        english_ = kept->english;
        japanese_ = kept->japanese;
        return true;
    }
    const services::JsonRows::Result file = ContentFile::ReadRows(relativePath);
    if (!file.ok) {
        Log::Error("Interface texts not loaded from " + std::string(relativePath) + ": " + file.error);
        return false;
    }
    if (!SetTexts(file.rows)) return false;
    ContentFile::KeepValue(key, std::make_shared<const Kept>(Kept{korean_, english_, japanese_}));
    return true;
}

}  // namespace game
