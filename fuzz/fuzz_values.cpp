// Stored and cloud values: the stamped text, the scrambled text and the date-time, each read as the
// game reads a saved value. The first byte picks the reader; a NUL cuts a scrambled text from its key.
#include "FuzzSupport.h"
#include "engine/DateTime.h"
#include "engine/TextUtil.h"
#include "progress/StampedValue.h"
#include "progress/g1.h"

namespace {

using game::Vavevuroz::g1;

void Stamped(std::string_view text) {
    const std::optional<game::StampedValue> v = game::StampedValue::Parse(text);
    if (!v) return;
    const std::optional<game::StampedValue> again =
        game::StampedValue::Parse(game::StampedValue::Compose(v->stampText, v->payload));
    if (!again || again->stampText != v->stampText || again->payload != v->payload ||
        again->stamp != v->stamp)
        fuzz::Fail("a stamped value does not read back");
}

void Scrambled(std::string_view text) {
    const std::vector<std::string> parts = fuzz::Parts(text);
    const std::string key = parts.size() > 1 ? parts[1] : "2026-01-05 12:00:00";
    g1::TryDecrypt(parts[0], key);
    // What is written reads back, for any text the game can hold (16-bit units in our UTF-8 form).
    const auto representable = [](const std::string& t) {
        return engine::text::ToUtf8(engine::text::ToUtf16(t)) == t;
    };
    if (!representable(parts[0]) || !representable(key)) return;
    const std::string written = g1::Encrypt(parts[0], key);
    if (written.empty()) return;
    const std::optional<std::string> read = g1::TryDecrypt(written, key);
    if (!read || *read != parts[0]) fuzz::Fail("a scrambled value does not read back");
}

void Stamp(std::string_view text) {
    const std::optional<engine::DateTime> t = engine::DateTime::Parse(text);
    if (!t) return;
    const std::optional<engine::DateTime> again = engine::DateTime::Parse(t->ToString());
    if (!again || *again != *t) fuzz::Fail("a date-time does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            Stamped(text);
            break;
        case 1:
            Scrambled(text);
            break;
        default:
            Stamp(text);
            break;
    }
    return 0;
}
