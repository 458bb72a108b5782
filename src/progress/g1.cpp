#include "progress/g1.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <utility>

#include "engine/TextUtil.h"

namespace game::Vavevuroz {
namespace {

// Fillers come from a generator of their own: saving must not move the game's seeded sequence.
// A small one (xorshift64*), seeded once: a value needs about forty fillers.
class FillerGenerator {
public:
    FillerGenerator() {
        std::random_device device;
        state_ = (static_cast<std::uint64_t>(device()) << 32U) ^ device();
        if (state_ == 0) state_ = 0x9E3779B97F4A7C15ULL;
    }
    // `count` units from 32 to 121, two from each step.
    void Fill(char16_t* out, int count) {
        std::uint64_t x = state_;
        for (int i = 0; i < count; i += 2) {
            x ^= x >> 12U;
            x ^= x << 25U;
            x ^= x >> 27U;
            const std::uint64_t r = x * 0x2545F4914F6CDD1DULL;
            out[i] = Unit(r >> 32U);
            if (i + 1 < count) out[i + 1] = Unit(r & 0xFFFFFFFFU);
        }
        state_ = x;
    }

private:
    static char16_t Unit(std::uint64_t bits32) { return static_cast<char16_t>(32 + ((bits32 * 90U) >> 32U)); }
    std::uint64_t state_ = 0;
};

FillerGenerator& FillerSource() {
    thread_local FillerGenerator source;
    return source;
}

std::function<char16_t()>& FillerOverride() {
    static std::function<char16_t()> source;
    return source;
}

// The key block of the last key: every value saved within one second shares its stamp.
const std::u16string& KeyBlock(std::string_view key) {
    thread_local std::string lastKey;
    thread_local std::u16string block;
    thread_local bool filled = false;
    if (!filled || key != lastKey) {
        block = g1::fillKey(engine::text::ToUtf16(key));
        lastKey.assign(key);
        filled = true;
    }
    return block;
}

}  // namespace

void g1::SetFillerSource(std::function<char16_t()> source) {
    FillerOverride() = std::move(source);
}

char16_t g1::addChar(char16_t source, char16_t key) {
    return static_cast<char16_t>((static_cast<unsigned>(source) + key) & 0xFFFFu);
}

char16_t g1::substractChar(char16_t source, char16_t key) {
    return static_cast<char16_t>((static_cast<unsigned>(source) - key) & 0xFFFFu);
}

int g1::checkSum(std::u16string_view str) {
    int sum = 0;
    for (char16_t c : str)
        sum += c;
    return sum;
}

std::u16string g1::Fill(std::u16string_view str, bool randomFillers) {
    const int k = static_cast<int>(str.size());
    const int n = trimSize - k;
    if (n < 3) return {};
    std::u16string block(static_cast<std::size_t>(trimSize), u'\0');
    int sum = 0;
    const auto& source = FillerOverride();
    if (!randomFillers) {
        std::fill(block.begin() + 1, block.begin() + (n - 1), u' ');
    } else if (source) {
        for (int i = 1; i <= n - 2; ++i)
            block[i] = source();
    } else {
        FillerSource().Fill(block.data() + 1, n - 2);
    }
    for (int i = 1; i <= n - 2; ++i)
        sum += block[i];
    // Value unit j is offset by filler 1 + j % (n - 2).
    int filler = 1;
    for (int j = 0; j < k; ++j) {
        const char16_t offset = static_cast<char16_t>(block[filler] % sumKey);
        if (++filler > n - 2) filler = 1;
        block[n + j] = addChar(str[j], offset);
        sum += block[n + j];
    }
    block[0] = static_cast<char16_t>(n + block[1] % sumKey);
    sum += block[0];
    block[n - 1] = static_cast<char16_t>(sumKey - sum % sumKey);
    return block;
}

std::u16string g1::fillStr(std::u16string_view str) {
    return Fill(str, true);
}

std::u16string g1::fillKey(std::u16string_view str) {
    return Fill(str, false);
}

std::u16string g1::AddKey(std::u16string_view source, std::u16string_view key) {
    if (source.size() != key.size()) return {};
    std::u16string out(source.size(), u'\0');
    for (std::size_t i = 0; i < source.size(); ++i)
        out[i] = addChar(source[i], key[i]);
    return out;
}

std::u16string g1::SubsKey(std::u16string_view data, std::u16string_view key) {
    if (data.size() != key.size()) return {};
    std::u16string out(data.size(), u'\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        out[i] = substractChar(data[i], key[i]);
    return out;
}

namespace {

// The value of a value block, written to `out` (room for trimSize units); its length, or -1 when
// the block does not restore.
int RestoreInto(std::u16string_view str, char16_t* out) {
    if (static_cast<int>(str.size()) != g1::trimSize) return -1;
    if (g1::checkSum(str) % g1::sumKey != 0) return -1;
    const int n = static_cast<int>(str[0]) - static_cast<int>(str[1] % g1::sumKey);
    if (n < 3 || n > g1::trimSize) return -1;
    for (int j = 0; j < g1::trimSize - n; ++j) {
        const char16_t offset = static_cast<char16_t>(str[1 + j % (n - 2)] % g1::sumKey);
        // Undone in 16 bits as it was done, so that units near the top of the range (half-width
        // katakana among them) come back instead of failing as negative.
        out[j] = g1::substractChar(str[n + j], offset);
    }
    return g1::trimSize - n;
}

}  // namespace

std::optional<std::u16string> g1::TryRestoreStr(std::u16string_view str) {
    std::array<char16_t, trimSize> value{};
    const int length = RestoreInto(str, value.data());
    if (length < 0) return std::nullopt;
    return std::u16string(value.data(), static_cast<std::size_t>(length));
}

std::u16string g1::RestoreStr(std::u16string_view str) {
    return TryRestoreStr(str).value_or(std::u16string());
}

std::u16string g1::EncryptUnits(std::string_view Data, std::string_view Key) {
    const std::u16string& key = KeyBlock(Key);
    if (key.empty()) return {};
    std::u16string value = fillStr(engine::text::ToUtf16(Data));
    if (value.empty()) return {};
    for (std::size_t i = 0; i < value.size(); ++i)
        value[i] = addChar(value[i], key[i]);
    return value;
}

std::string g1::Encrypt(std::string_view Data, std::string_view Key) {
    return engine::text::ToUtf8(EncryptUnits(Data, Key));
}

std::optional<std::string> g1::TryDecrypt(std::string_view dataEnc, std::string_view Key) {
    return TryDecryptUnits(engine::text::ToUtf16(dataEnc), Key);
}

std::optional<std::string> g1::TryDecryptUnits(std::u16string_view data, std::string_view Key) {
    const std::u16string& key = KeyBlock(Key);
    if (key.empty() || data.size() != key.size()) return std::nullopt;
    // SubsKey and TryRestoreStr on the stack: the load path restores some two hundred values.
    std::array<char16_t, trimSize> block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = substractChar(data[i], key[i]);
    std::array<char16_t, trimSize> value{};
    const int length = RestoreInto(std::u16string_view(block.data(), block.size()), value.data());
    if (length < 0) return std::nullopt;
    return engine::text::ToUtf8(std::u16string_view(value.data(), static_cast<std::size_t>(length)));
}

std::string g1::Decrypt(std::string_view dataEnc, std::string_view Key) {
    return TryDecrypt(dataEnc, Key).value_or(std::string());
}

}  // namespace game::Vavevuroz
