/*
 * Writes table texts into an interface text and follows changes of language. Start launches a
 * routine that waits until the text table is ready and then calls SetText, which sets both font
 * and text. Later refreshes go through SetFont, which compares myLanguage, the language of the
 * last fill, with the progress record and stops when they agree.
 */
#include "data/TextSet.h"

#include "data/FontSet.h"
#include "data/LanguageRule.h"
#include "data/StringStore_Google.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace game {

// Reads "@" and the character after it as a pair. With textNums {12, 40}, the pattern "@1-@0"
// gives text 40, a hyphen and text 12.
std::string TextSet::Format(std::string_view pattern, const std::vector<int>& textNums,
                            const std::function<std::string(int)>& text) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '@') {
            out.push_back(pattern[i]);
            continue;
        }
        // An "@" at the very end gives -1, and a character below '0' also gives a negative slot;
        // both end in the warning.
        const int slot = i + 1 < pattern.size() ? pattern[i + 1] - '0' : -1;
        if (slot >= 0 && static_cast<std::size_t>(slot) < textNums.size()) {
            out += text(textNums[static_cast<std::size_t>(slot)]);
        } else {
            engine::Log::Once(
                engine::LogLevel::Warning, "TextSet pattern " + std::string(pattern),
                "Text pattern \"" + std::string(pattern) + "\" has an \"@\" that selects no text");
        }
        ++i;
    }
    return out;
}

void TextSet::Start() {
    myText = GetComponent<engine::Text>();
    myLanguage = kKorean;
    StartRoutine(FillWhenReady());
}

engine::Routine TextSet::FillWhenReady() {
    for (;;) {
        // Looked up anew each frame, since the table may appear or be replaced while this waits.
        // If it is ready already, the text is filled within Start, without a frame's delay.
        const StringStore_Google* table = StringStore_Google::one.get();
        if (table != nullptr && table->updated) break;
        co_await engine::NextFrame();
    }
    SetText();
}

void TextSet::OnMessage(std::string_view name) {
    if (name == "SetFont") SetFont();
}

void TextSet::SetText() {
    myLanguage = CurrentLanguage();
    engine::Text* text = myText.get();
    const StringStore_Google* table = StringStore_Google::one.get();
    if (text == nullptr || table == nullptr) {
        engine::Log::Once(engine::LogLevel::Warning, "TextSet without text on " + object().name(),
                          "TextSet on \"" + object().name() + "\" has no interface text or text table");
        return;
    }
    // With no font to offer, the text keeps the one it has.
    if (const std::optional<engine::Font> font = FontSet::OfTextTable(isTitle)) text->SetFont(*font);
    if (useFormatter) {
        text->SetText(Format(FormatString, textNums, [table](int id) { return table->SetStr(id); }));
        return;
    }
    const auto number = [this](std::size_t i) { return std::to_string(textNums[i]); };
    switch (textNums.size()) {
        case 0:
            text->SetText(table->SetStr(textNum));
            break;
        case 1:
            text->SetText(table->SetStr(textNum, number(0)));
            break;
        case 2:
            text->SetText(table->SetStr(textNum, number(0), number(1)));
            break;
        // Three or more numbers: the first three are used and the rest ignored.
        default:
            text->SetText(table->SetStr(textNum, number(0), number(1), number(2)));
            break;
    }
}

void TextSet::SetFont() {
    // Fetched again here because OnEnable comes before Start, so myText may not be set yet.
    myText = GetComponent<engine::Text>();
    const PlayerData* record = PlayerData::one.get();
    // Leaving early loses nothing for a component that is not live: its next enabling calls
    // SetFont again.
    if (record == nullptr || !StringStore_Google::one || !isActiveAndEnabled()) return;
    if (myLanguage == record->Language) return;
    // Must be saved before SetText, which overwrites myLanguage.
    PrevLanguage = myLanguage;
    SetText();
    myLanguage = record->Language;
    engine::Text* text = myText.get();
    if (text == nullptr) return;
    if (const std::optional<engine::Font> font = FontSet::OfTextTable(isTitle)) text->SetFont(*font);
    if (isTitle) raise_.Apply(transform(), myLanguage == kJapanese, text->fontSize());
}

// Finds the table by object name instead of through one, so the table's Start need not have run. A
// TextId out of range shows as empty, without a warning.
void TextSet::SetTextEditor() {
    engine::Text* text = GetComponent<engine::Text>();
    engine::Runtime* runtime = engine::Runtime::Current();
    engine::Object* holder = runtime == nullptr ? nullptr : runtime->FindObject("TextData");
    const StringStore_Google* table =
        holder == nullptr ? nullptr : holder->GetComponent<StringStore_Google>();
    if (text == nullptr || table == nullptr) return;
    const StringStore_Google::Texts korean = table->Ostrings1();
    const auto entry = [&korean](int id) {
        return id >= 0 && static_cast<std::size_t>(id) < korean->size()
                   ? (*korean)[static_cast<std::size_t>(id)]
                   : std::string();
    };
    text->SetText(useFormatter ? Format(FormatString, textNums, entry) : entry(textNum));
}

}  // namespace game
