#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace game::Vavevuroz {

// The value scrambler of the local save copy. A value is padded into a block of trimSize 16-bit
// units (a header, random fillers, a check unit, then the value offset by the fillers) and a block
// built the same way from the key, with space fillers, is added unit by unit. Every unit sum of a
// block is a multiple of sumKey, so an edited text fails to restore. Stateless: the operations are
// used as plain functions. Failures give the empty text and are not logged.
class g1 : public engine::Component {
public:
    // L: a block's length in units; values and keys of more than L - 3 units cannot be scrambled.
    // It leaves room for the longest saved value (a date-time text, the ten-unit name, an int)
    // and for the stamp key with margin.
    static constexpr int trimSize = 48;
    // M: the modulus of the filler offsets, the header and the check unit.
    static constexpr int sumKey = 997;

    // Texts are UTF-8 (lone surrogates in their generalized form), worked on as 16-bit units.
    static std::string Encrypt(std::string_view Data, std::string_view Key);
    // Encrypt's result as its 16-bit units (empty when it fails), for the save path.
    static std::u16string EncryptUnits(std::string_view Data, std::string_view Key);
    static std::string Decrypt(std::string_view dataEnc, std::string_view Key);
    // Decrypt that tells a text that does not restore (empty) from a restored empty value.
    static std::optional<std::string> TryDecrypt(std::string_view dataEnc, std::string_view Key);
    // TryDecrypt of a scrambled text held as its 16-bit units, for the load path.
    static std::optional<std::string> TryDecryptUnits(std::u16string_view dataEnc, std::string_view Key);

    // The steps.
    static std::u16string fillStr(std::u16string_view str);
    static std::u16string fillKey(std::u16string_view str);
    static std::u16string AddKey(std::u16string_view source, std::u16string_view key);
    static std::u16string SubsKey(std::u16string_view data, std::u16string_view key);
    static std::u16string RestoreStr(std::u16string_view str);
    static std::optional<std::u16string> TryRestoreStr(std::u16string_view str);
    static char16_t addChar(char16_t source, char16_t key);
    static char16_t substractChar(char16_t source, char16_t key);
    static int checkSum(std::u16string_view str);

    // Where the value block's fillers come from (each a unit from 32 to 121); empty restores the
    // random source. Tests give a fixed sequence to pin the scrambled form.
    static void SetFillerSource(std::function<char16_t()> source);

private:
    static std::u16string Fill(std::u16string_view str, bool randomFillers);
};

}  // namespace game::Vavevuroz
