#include "services/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/TextUtil.h"
#include "services/JsonRows.h"

namespace services {
namespace {

constexpr const char* kMask = "***";

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required, as tolower is undefined for negative char values.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

using engine::text::ShortestDouble;
using engine::text::Trim;

// The whole text, blanks round it aside, as a float; "inf" and "nan" read too.
std::optional<float> ParseFloat(std::string_view text) {
    const std::string t = Trim(text);
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The number must use up the whole text, so "1.5x" is refused, as are an empty text and a
    // value out of float range. from_chars ignores the locale and also refuses a leading plus
    // sign.
    if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
    return value;
}

// The text form of a JSON leaf as a setting value.
std::string LeafText(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::string:
            return v.get<std::string>();
        case nlohmann::json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::number_integer:
            return std::to_string(v.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(v.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return ShortestDouble(v.get<double>());
        // A null becomes an empty text, not a missing key: it replaces the value of an earlier
        // layer, and GetText then returns the empty text instead of its fallback.
        case nlohmann::json::value_t::null:
            return {};
        // Arrays arrive here and are kept as compact JSON text, for example [1,2].
        default:
            return v.dump();
    }
}

// Walks down objects and joins the names with dots: {"a":{"b":1}} stores "1" under "a.b". An empty
// object adds nothing. If a file also holds the dotted key "a.b" directly beside "a", the dotted
// one wins, because object keys are visited in sorted order and "a" comes first.
void Flatten(const nlohmann::json& node, const std::string& prefix, std::map<std::string, std::string>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            Flatten(it.value(), prefix.empty() ? it.key() : prefix + "." + it.key(), out);
        }
        return;
    }
    if (!prefix.empty()) out[prefix] = LeafText(node);
}

}  // namespace

Settings::Settings() {
    secrets_.emplace("import.pass");
}

std::filesystem::path Settings::ContentFile() {
    return std::filesystem::path(GUILDHALL_SOURCE_DIR) / "content" / "settings.json";
}

// Only collects the texts; whether an entry has a key and a value is checked later by ApplyEntry.
std::vector<std::string> Settings::SetEntriesFromArgs(const std::vector<std::string>& args) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--set") {
            if (i + 1 < args.size()) {
                entries.push_back(args[i + 1]);
                // Steps over the value, so it is not read as an option itself: "--set" followed by
                // "--set=a=1" gives the single entry "--set=a=1".
                ++i;
            } else {
                engine::Log::Warning("--set needs key=value; ignored");
            }
        } else if (a.rfind("--set=", 0) == 0) {
            entries.push_back(a.substr(6));
        }
    }
    return entries;
}

void Settings::LoadLayers(const std::filesystem::path& contentFile, const std::filesystem::path& profileFile,
                          const std::vector<std::string>& setEntries) {
    OverlayFile(contentFile);
    LoadUpperLayers(profileFile, setEntries);
}

void Settings::LoadUpperLayers(const std::filesystem::path& profileFile,
                               const std::vector<std::string>& setEntries) {
    std::error_code ec;
    if (!profileFile.empty() && std::filesystem::exists(profileFile, ec)) OverlayFile(profileFile);
    for (const std::string& entry : setEntries)
        ApplyEntry(entry);
}

std::optional<Settings::Values> Settings::ReadFile(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "settings file " + file.string() + " cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ReadJson(text.str(), file.string(), why);
}

std::optional<Settings::Values> Settings::ReadJson(std::string_view json, std::string_view source,
                                                   std::string& why) {
    const std::string file = "settings file " + std::string(source);
    // Flatten and the JSON writer recurse, so depth is checked before anything is built.
    if (JsonRows::NestingDepth(json) > JsonRows::kMaxNesting) {
        why = file + " is nested deeper than " + std::to_string(JsonRows::kMaxNesting) + " levels";
        return std::nullopt;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        // The reader's byte offset points at the typo that broke the file.
        why = file + " is not readable JSON (the mistake is near byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        // A number beyond the range of a double.
        why = file + " is not readable JSON (a number out of range)";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = file + " does not hold a JSON object";
        return std::nullopt;
    }
    Values flat;
    Flatten(doc, "", flat);
    return flat;
}

bool Settings::OverlayFile(const std::filesystem::path& file) {
    return OverlayRead(ReadFileValues(file), file);
}

Settings::FileRead Settings::ReadFileValues(const std::filesystem::path& file) {
    FileRead read;
    read.values = ReadFile(file, read.why);
    return read;
}

bool Settings::OverlayRead(const FileRead& read, const std::filesystem::path& file) {
    if (!read.values) {
        engine::Log::Error(read.why + "; ignored");
        return false;
    }
    Apply(*read.values, file.string());
    return true;
}

bool Settings::OverlayJson(std::string_view json, std::string_view source) {
    std::string why;
    std::optional<Values> flat = ReadJson(json, source, why);
    if (!flat) {
        engine::Log::Error(why + "; ignored");
        return false;
    }
    Apply(*flat, source);
    return true;
}

void Settings::Apply(const Values& flat, std::string_view source) {
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, value] : flat)
            values_.insert_or_assign(key, value);
    }
    engine::Log::Info("settings: " + std::to_string(flat.size()) + " values from " + std::string(source));
}

bool Settings::ApplyEntry(std::string_view entry) {
    // The first '=' splits the entry, so "a=b=c" sets "a" to "b=c". The key is trimmed, while the
    // value keeps its blanks.
    const auto eq = entry.find('=');
    const std::string key = eq == std::string_view::npos ? std::string() : Trim(entry.substr(0, eq));
    if (eq == std::string_view::npos || key.empty()) {
        // The entry itself may hold a secret, so it is not repeated.
        engine::Log::Warning("setting entry without key=value form ignored");
        return false;
    }
    SetText(key, entry.substr(eq + 1));
    // Goes through Shown so that a secret given on the command line is masked here too.
    engine::Log::Info("setting " + key + " = " + Shown(key) + " (command line)");
    return true;
}

bool Settings::Has(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

// Returns a copy because a reference into the map could be changed or erased by another thread
// once the lock is released.
std::optional<std::string> Settings::Find(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Settings::GetText(std::string_view key, std::string_view fallback) const {
    std::optional<std::string> text = Find(key);
    return text ? std::move(*text) : std::string(fallback);
}

// The fallback serves both a missing key and unreadable text, but only the second is logged. By
// then Find has released the lock, which Shown needs for itself.
int Settings::GetInt(std::string_view key, int fallback) const {
    const std::optional<std::string> text = Find(key);
    if (!text) return fallback;
    const std::optional<int> value = engine::text::ParseInt(Trim(*text));
    if (!value) {
        engine::Log::Warning("setting " + std::string(key) + " is not an integer (" + Shown(key) +
                             "); using " + std::to_string(fallback));
        return fallback;
    }
    return *value;
}

float Settings::GetFloat(std::string_view key, float fallback) const {
    const std::optional<std::string> text = Find(key);
    if (!text) return fallback;
    const std::optional<float> value = ParseFloat(*text);
    if (!value) {
        engine::Log::Warning("setting " + std::string(key) + " is not a number (" + Shown(key) + "); using " +
                             ShortestDouble(fallback));
        return fallback;
    }
    return *value;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    const std::optional<std::string> found = Find(key);
    if (!found) return fallback;
    // Trimmed and lowered first, so " Yes " reads as true.
    const std::string text = Lower(Trim(*found));
    if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
    if (text == "false" || text == "0" || text == "no" || text == "off") return false;
    engine::Log::Warning("setting " + std::string(key) + " is not a flag (" + Shown(key) + "); using " +
                         (fallback ? "true" : "false"));
    return fallback;
}

void Settings::SetText(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::string(value));
}

void Settings::SetInt(std::string_view key, int value) {
    SetText(key, std::to_string(value));
}

void Settings::SetFloat(std::string_view key, float value) {
    SetText(key, engine::text::ShortestFloat(value));
}

void Settings::SetBool(std::string_view key, bool value) {
    SetText(key, value ? "true" : "false");
}

void Settings::Remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Found first, since erasing directly by string_view needs a newer standard library than
    // looking one up does; a missing key is simply ignored.
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

std::vector<std::string> Settings::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& kv : values_)
        keys.push_back(kv.first);
    return keys;
}

std::vector<std::pair<std::string, std::string>> Settings::WithPrefix(std::string_view prefix) const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, std::string>> found;
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
        found.emplace_back(it->first, it->second);
    return found;
}

void Settings::MarkSecret(std::string_view key) {
    std::lock_guard lock(mutex_);
    secrets_.emplace(key);
}

bool Settings::IsSecret(std::string_view key) const {
    {
        std::lock_guard lock(mutex_);
        // Marked keys must match exactly, including case, unlike the name rule below.
        if (secrets_.find(key) != secrets_.end()) return true;
    }
    // Keys whose last part names a credential are secret even when nobody marked them.
    const auto dot = key.rfind('.');
    // Only the last part counts, in any case: "backend.Token" is secret, "token.count" is not. A
    // key without a dot is tested whole.
    const std::string last = Lower(dot == std::string_view::npos ? key : key.substr(dot + 1));
    return last == "pass" || last == "password" || last == "secret" || last == "token";
}

std::string Settings::Shown(std::string_view key) const {
    // IsSecret and Find each take the lock, so this method must not hold it.
    const bool secret = IsSecret(key);
    std::optional<std::string> value = Find(key);
    if (!value) return {};
    if (secret) return value->empty() ? std::string() : std::string(kMask);
    return std::move(*value);
}

std::string Settings::Describe() const {
    std::string out;
    // Keys returns a snapshot and each Shown locks anew, so a key removed meanwhile by another
    // thread is still listed, with an empty value.
    for (const std::string& key : Keys())
        out += key + " = " + Shown(key) + "\n";
    return out;
}

}  // namespace services
