#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/WorksheetImport.h"
#include "engine/Ref.h"

namespace game {

class FontSet;

// The interface texts in Korean, English and Japanese, each named by its TextId (its row in the
// text sheet). One per run, kept across scene loads.
//
// A text array is handed out as a shared, read-only snapshot: an import replaces the three arrays
// by new ones, so a reader that keeps a snapshot keeps reading the texts it got.
class StringStore_Google : public WorksheetImport {
public:
    using Texts = std::shared_ptr<const std::vector<std::string>>;

    static engine::Ref<StringStore_Google> one;

    std::array<std::string, 3> LanguageCodeString;
    engine::Ref<FontSet> myFontSet;

    StringStore_Google();

    // The texts of the current language (Korean while no progress record exists), by TextId.
    Texts strings() const;
    // The English texts whatever the language.
    Texts strings_Load() const;
    Texts Ostrings1() const { return korean_; }
    Texts Ostrings2() const { return english_; }
    Texts Ostrings3() const { return japanese_; }
    int TextCount() const { return static_cast<int>(korean_->size()); }

    // Text strNum of the current language as stored; the empty text for a TextId out of range.
    std::string SetStr(int strNum) const;
    // With a present, non-empty Str0 every "[0]" becomes Str0, then every "[1]" Str1 and every
    // "[2]" Str2 (as far as given; an absent Str1 or Str2 counts as the empty text). Otherwise the
    // text comes back as stored.
    std::string SetStr(int strNum, std::optional<std::string_view> Str0) const;
    std::string SetStr(int strNum, std::optional<std::string_view> Str0,
                       std::optional<std::string_view> Str1) const;
    std::string SetStr(int strNum, std::optional<std::string_view> Str0, std::optional<std::string_view> Str1,
                       std::optional<std::string_view> Str2) const;

    // The delivered texts, read from a content file of rows (ContentFile::TextData).
    bool LoadContent(std::string_view relativePath);
    // Replaces the three arrays by the rows' texts, row i becoming TextId i; false, with nothing
    // changed, when the rows are no usable text table.
    bool SetTexts(const Rows& rows);

protected:
    void Start() override;

    std::string_view SpreadsheetSetting() const override { return "import.spreadsheet.characters_texts"; }
    bool PrepareImport(const Rows& rows, std::string& why) override;
    void ImportSucceeded() override;

private:
    struct Prepared {
        std::vector<std::string> korean, english, japanese;
    };
    Prepared Build(const Rows& rows) const;
    void Commit(Prepared texts);
    std::string Entry(int strNum) const;
    std::string Fill(int strNum, std::optional<std::string_view> Str0, std::optional<std::string_view> Str1,
                     std::optional<std::string_view> Str2, int fillers) const;

    Texts korean_;
    Texts english_;
    Texts japanese_;
    std::optional<Prepared> prepared_;
};

}  // namespace game
