/*
 * Builds the description line of a skill from its type, target mode, subtype and two parameters.
 * The level scales Param1 first; a switch on the type then picks a string number, either fixed or
 * looked up by target mode, and the numbers are formatted and filled into that string. Without the
 * string store, or with a type outside 1 to 19, the result is empty.
 */
#include <algorithm>
#include <optional>
#include <string>

#include "data/StringStore_Google.h"
#include "engine/TextUtil.h"
#include "flow/GameManager.h"

namespace game {
namespace {

constexpr int kPhysicalWord = 177;
constexpr int kMagicWord = 178;

std::string F1(float v) {
    return engine::text::FormatFixed(static_cast<double>(v), 1);
}

std::string Word(int strNum) {
    const StringStore_Google* texts = StringStore_Google::one.get();
    return texts != nullptr ? texts->SetStr(strNum) : std::string();
}

// The text of a kind by target mode: modes 0 to 5 in order, -1 where the kind lists none.
struct ByMode {
    int text[6];
    bool negated;  // modes 1 and 4 show the amount with its sign turned
};

// A mode outside 0 to 5 and a mode marked -1 both come back as 0, which the callers pass on as the
// string number. In the attack table mode 1 gives 180 and mode 0 gives 0.
int TextFor(const ByMode& m, int target) {
    if (target < 0 || target > 5 || m.text[target] < 0) return 0;
    return m.text[target];
}

}  // namespace

std::string GameManager::getSkillDesc(int Level, int SkillType, int target, int Subtype, float Param1,
                                      float Param2) const {
    const StringStore_Google* texts = StringStore_Google::one.get();
    if (texts == nullptr || SkillType < 1 || SkillType > 19) return {};
    // Each level above the first adds one percent, capped at double from level 101 on: Param1 40
    // at level 51 gives 1.5 * 40 = 60.
    const float f = std::min(1.0f + static_cast<float>(Level - 1) * 0.01f, 2.0f);
    float v = f * Param1;
    const auto fill = [texts](int text, std::string a, std::optional<std::string> b = std::nullopt,
                              std::optional<std::string> c = std::nullopt) {
        // Tested from the last argument back; c may only be passed together with b, because this
        // branch reads b unchecked.
        if (c) return texts->SetStr(text, a, *b, *c);
        if (b) return texts->SetStr(text, a, *b);
        return texts->SetStr(text, a);
    };
    // Turns the sign of v itself through the reference, so it must run in its own statement before
    // fill: as an argument of the same call, its order against F1(v) would not be fixed. Param1
    // -12 at level 1 with target 1 is shown as 12.
    const auto negate = [&v, target](const ByMode& m) {
        if (m.negated && (target == 1 || target == 4)) v = -v;
        return TextFor(m, target);
    };
    constexpr ByMode kAttack{{-1, 180, -1, -1, 181, -1}, false};
    constexpr ByMode kHeal{{182, -1, 183, 184, -1, -1}, false};
    constexpr ByMode kBuff{{185, 188, 186, 187, 189, -1}, true};
    constexpr ByMode kDefence{{191, 194, 192, 193, 195, -1}, true};
    constexpr ByMode kHaste{{196, 199, 197, 198, 200, -1}, true};
    constexpr ByMode kStun{{-1, 202, -1, -1, 203, -1}, false};
    constexpr ByMode kBurn{{-1, 204, -1, -1, 205, -1}, false};
    constexpr ByMode kDispel{{251, 254, 252, 253, 255, -1}, false};
    constexpr ByMode kGuard{{266, -1, 267, 268, -1, -1}, false};

    switch (SkillType) {
        case 1:
        case 3:
            return fill(TextFor(kAttack, target), F1(v), Word(kPhysicalWord));
        case 2:
        case 4:
            return fill(TextFor(kAttack, target), F1(v), Word(kMagicWord));
        case 5:
            return fill(TextFor(kHeal, target), F1(v));
        case 6: {
            const int text = negate(kBuff);
            switch (Subtype) {
                case 1:
                    // Subtypes 1 and 2 show the product with Param2: a scaled amount of 3 and
                    // Param2 10 give 30. Subtypes 3 and 4 show the amount alone.
                    return fill(text, Word(147), F1(Param2), F1(v * Param2));
                case 2:
                    return fill(text, Word(148), F1(Param2), F1(v * Param2));
                case 3:
                    return fill(text, Word(149), F1(Param2), F1(v));
                case 4:
                    return fill(text, Word(150), F1(Param2), F1(v));
                case 5:
                    // The amount is a fraction here, so 0.25 is shown as 25 percent; subtype 6
                    // gets its sign without the factor.
                    return fill(text, Word(190), F1(Param2), F1(v * 100.0f) + "%");
                case 6:
                    return fill(text, Word(155), F1(Param2), F1(v) + "%");
                default:
                    return {};
            }
        }
        case 7:
        case 8: {
            const int text = negate(kDefence);
            return fill(text, Word(SkillType == 7 ? kPhysicalWord : kMagicWord), F1(v));
        }
        case 9: {
            const int text = negate(kHaste);
            return fill(text, F1(v));
        }
        case 10:
            return fill(201, F1(v));
        case 11:
            return fill(TextFor(kStun, target), F1(v));
        case 12:
            return fill(TextFor(kBurn, target), F1(v));
        case 13:
            return fill(250, F1(v));
        case 14:
            // Both parameters go in as given, so the level has no effect on this type.
            return fill(TextFor(kDispel, target), engine::text::ShortestFloat(Param1),
                        engine::text::ShortestFloat(Param2));
        case 15:
            return fill(256, F1(v));
        case 16:
            return fill(264, F1(v * 100.0f));
        case 17:
            return fill(265, F1(v * 100.0f));
        case 18:
            return fill(TextFor(kGuard, target), F1(v));
        default:
            // Only type 19 gets here; the range check and the cases above take the other values.
            return fill(269, F1(v));
    }
}

}  // namespace game
