#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/TextUtil.h"
#include "progress/StampedValue.h"
#include "progress/g1.h"

using game::StampedValue;
using game::Vavevuroz::g1;

namespace {

// Stored texts as the load path meets them: whole scrambled values of every kind of content, and
// texts that must not read (no marker, no separator, a stamp that is no date-time, tampering).
struct Stored {
    std::u16string units;
    std::optional<std::string> value;  // what a whole value restores to; empty where it need not
};

std::vector<Stored> StoredTexts() {
    const std::string stamp = "2026-01-05 12:00:00";
    std::vector<Stored> texts;
    for (const std::string& value :
         {std::string(), std::string("1034"), std::string("길드 ギルド"), std::string("ｷﾞﾙﾄﾞ"),
          std::string("Hero \xF0\x9F\x90\x89"), std::string("!a[/]b[/]"),
          engine::text::ToUtf8(std::u16string{u'a', 0xD800, u'b', 0xDC00, 0xFFFF})}) {
        const std::u16string stored = StampedValue::ComposeUnits(stamp, g1::EncryptUnits(value, stamp));
        texts.push_back({stored, value});
        std::u16string edited = stored;
        edited[edited.size() - 2] = static_cast<char16_t>(edited[edited.size() - 2] + 1);
        texts.push_back({edited, std::nullopt});
        texts.push_back({stored.substr(0, stored.size() - 1), std::nullopt});
        texts.push_back({StampedValue::ComposeUnits("0001-01-01 00:00:00", g1::EncryptUnits(value, stamp)),
                         std::nullopt});
    }
    texts.push_back({u"", std::nullopt});
    texts.push_back({u"!", std::nullopt});
    texts.push_back({u"2026-01-05 12:00:00[/]12", std::nullopt});
    texts.push_back({u"!2026-01-05 12:00:00 12", std::nullopt});
    texts.push_back({u"!2026-13-05 12:00:00[/]12", std::nullopt});
    texts.push_back({u"!2026-01-05 12:00:00[/]", std::nullopt});
    texts.push_back({u"![/]x", std::nullopt});
    texts.push_back({std::u16string(u"!2026-01-05 12:00:0") + char16_t(0xD800) + u"[/]x", std::nullopt});
    texts.push_back(
        {std::u16string(u"!2026-01-05 12:00:00[/]") + char16_t(0xDC00) + u"[/]" + char16_t(0xD83D),
         std::nullopt});
    return texts;
}

// The load path works on the stored units; it must read every stored text exactly as reading its
// UTF-8 form does: the same stamp, the same payload and the same restored value or failure.
TEST(StampedUnits, ReadEveryStoredTextAsItsUtf8FormReads) {
    int restored = 0;
    for (const auto& [units, whole] : StoredTexts()) {
        const std::string text = engine::text::ToUtf8(units);
        const std::optional<StampedValue> fromText = StampedValue::Parse(text);
        const std::optional<StampedValue::OfUnits> fromUnits = StampedValue::ParseUnits(units);
        ASSERT_EQ(fromUnits.has_value(), fromText.has_value()) << text;
        if (!fromText) continue;
        EXPECT_EQ(fromUnits->stamp, fromText->stamp) << text;
        EXPECT_EQ(fromUnits->stampText, fromText->stampText) << text;
        EXPECT_EQ(engine::text::ToUtf8(fromUnits->payload), fromText->payload) << text;
        const std::optional<std::string> value = g1::TryDecrypt(fromText->payload, fromText->stampText);
        EXPECT_EQ(g1::TryDecryptUnits(fromUnits->payload, fromUnits->stampText), value) << text;
        if (whole) {
            EXPECT_EQ(value, whole) << text;
            ++restored;
        }
    }
    EXPECT_EQ(restored, 7) << "every whole value parsed";
}

}  // namespace
