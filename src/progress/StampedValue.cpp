#include "progress/StampedValue.h"

#include <algorithm>

#include "engine/TextUtil.h"

namespace game {

std::string StampedValue::Compose(std::string_view stampText, std::string_view payload) {
    std::string out;
    out.reserve(kMarker.size() + stampText.size() + kSeparator.size() + payload.size());
    out.append(kMarker).append(stampText).append(kSeparator).append(payload);
    return out;
}

std::u16string StampedValue::ComposeUnits(std::string_view stampText, std::u16string_view payload) {
    std::u16string out(kMarker.size() + stampText.size() + kSeparator.size() + payload.size(), u'\0');
    char16_t* at = out.data();
    for (std::string_view part : {kMarker, stampText, kSeparator}) {
        for (char c : part)
            *at++ = static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    std::copy(payload.begin(), payload.end(), at);
    return out;
}

std::optional<StampedValue> StampedValue::Parse(std::string_view text) {
    if (text.substr(0, kMarker.size()) != kMarker) return std::nullopt;
    // The first separator after the marker ends the stamp, so a payload that contains the
    // separator comes back whole.
    const std::size_t separator = text.find(kSeparator, kMarker.size());
    if (separator == std::string_view::npos) return std::nullopt;
    const std::string_view stampText = text.substr(kMarker.size(), separator - kMarker.size());
    std::optional<engine::DateTime> stamp = engine::DateTime::Parse(stampText);
    if (!stamp) return std::nullopt;
    return StampedValue{*stamp, std::string(stampText),
                        std::string(text.substr(separator + kSeparator.size()))};
}

std::optional<StampedValue::OfUnits> StampedValue::ParseUnits(std::u16string_view units) {
    // The marker and the separator are ASCII, and no unit of another character equals an ASCII
    // one, so the parts fall where they fall in the text's UTF-8 form.
    static constexpr std::u16string_view kMarkerUnits = u"!";
    static constexpr std::u16string_view kSeparatorUnits = u"[/]";
    static_assert(kMarkerUnits.size() == kMarker.size() && kSeparatorUnits.size() == kSeparator.size());
    if (units.substr(0, kMarkerUnits.size()) != kMarkerUnits) return std::nullopt;
    const std::size_t separator = units.find(kSeparatorUnits, kMarkerUnits.size());
    if (separator == std::u16string_view::npos) return std::nullopt;
    const std::u16string_view stampUnits = units.substr(kMarkerUnits.size(), separator - kMarkerUnits.size());
    // A stamp is ASCII; a text with anything else in its place goes the long way.
    std::string stampText(stampUnits.size(), '\0');
    for (std::size_t i = 0; i < stampUnits.size(); ++i) {
        if (stampUnits[i] >= 0x80) {
            stampText = engine::text::ToUtf8(stampUnits);
            break;
        }
        stampText[i] = static_cast<char>(stampUnits[i]);
    }
    std::optional<engine::DateTime> stamp = engine::DateTime::Parse(stampText);
    if (!stamp) return std::nullopt;
    return OfUnits{*stamp, std::move(stampText), units.substr(separator + kSeparatorUnits.size())};
}

}  // namespace game
