#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/DateTime.h"

namespace game {

// The text form of every saved value: "!", the stamp text, "[/]", then the payload (scrambled with
// the stamp text as key in the local copy, plain in the cloud copy). Stamps are UTC date-times in
// the fixed form "yyyy-MM-dd HH:mm:ss", so stamps written in any time zone, or on either side of a
// daylight-saving change, compare in the order they were written. Defaults carry the smallest
// date-time, "0001-01-01 00:00:00".
struct StampedValue {
    engine::DateTime stamp;
    std::string stampText;
    std::string payload;

    static constexpr std::string_view kMarker = "!";
    static constexpr std::string_view kSeparator = "[/]";

    static std::string StampText(engine::DateTime stamp) { return stamp.ToString(); }
    static std::string Compose(std::string_view stampText, std::string_view payload);
    // Compose as 16-bit units, for a payload held as units (the stamp text is ASCII).
    static std::u16string ComposeUnits(std::string_view stampText, std::u16string_view payload);
    // The stamp is the text between the leading "!" and the first "[/]"; the payload is all that
    // follows, "[/]" included. Empty when the marker or the separator is missing or the stamp does
    // not read as a date-time.
    static std::optional<StampedValue> Parse(std::string_view text);

    // Parse of a text held as its 16-bit units; the payload stays units, a view into `units`.
    struct OfUnits {
        engine::DateTime stamp;
        std::string stampText;
        std::u16string_view payload;
    };
    static std::optional<OfUnits> ParseUnits(std::u16string_view units);
};

}  // namespace game
