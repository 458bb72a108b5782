#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

// The program's settings: dotted keys ("import.pass", "backend.latency") with text values, typed
// when read. Layers are applied in order, later ones winning: content/settings.json, then
// <profile>/settings.json, then "--set key=value" entries of the command line, then runtime Set calls.
// Nested JSON objects flatten to dotted keys ({"import": {"pass": ""}} is "import.pass"); a JSON
// file may also use dotted keys directly. Values of secret keys are never logged or shown.
//
// Reads and writes are guarded, so a service worker thread may read settings.
class Settings {
public:
    Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The delivered defaults, <source>/content/settings.json.
    static std::filesystem::path ContentFile();
    // The "key=value" texts of every "--set key=value" (or "--set=key=value") in the arguments.
    static std::vector<std::string> SetEntriesFromArgs(const std::vector<std::string>& args);

    // Applies the three layers: the content file, the profile's settings.json, the command line.
    // A missing profile file is normal; an unreadable file is logged and skipped.
    void LoadLayers(const std::filesystem::path& contentFile, const std::filesystem::path& profileFile,
                    const std::vector<std::string>& setEntries);
    // The two layers above the content file, for a caller that has overlaid the content file's
    // values itself (read once for many starts of the game in one process).
    void LoadUpperLayers(const std::filesystem::path& profileFile,
                         const std::vector<std::string>& setEntries);

    // Overlays a JSON file (an object). False, with a log line and no change, when it is missing
    // or unreadable.
    bool OverlayFile(const std::filesystem::path& file);
    // Overlays JSON text; `source` names it in log lines. False and no change when unreadable.
    bool OverlayJson(std::string_view json, std::string_view source);

    // A settings file's values by flattened key, read without logging or applying anything; empty,
    // with the reason in `why`, when the file cannot be read or is not a JSON object.
    using Values = std::map<std::string, std::string>;
    static std::optional<Values> ReadFile(const std::filesystem::path& file, std::string& why);
    static std::optional<Values> ReadJson(std::string_view json, std::string_view source, std::string& why);
    // A settings file as read: its values, or why it could not be read.
    struct FileRead {
        std::optional<Values> values;
        std::string why;
    };
    static FileRead ReadFileValues(const std::filesystem::path& file);
    // Overlays what was read from `file` (a copy: the read may be overlaid again), with the same
    // log lines as OverlayFile. False and no change when it could not be read.
    bool OverlayRead(const FileRead& read, const std::filesystem::path& file);
    // Applies one "key=value" entry. False, logged, when there is no '=' or the key is empty.
    bool ApplyEntry(std::string_view entry);

    bool Has(std::string_view key) const;
    // Typed reads. A missing key, or a value that does not read as the type, gives the default
    // (the latter with a log line that never shows a secret's value).
    std::string GetText(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    // "true"/"false", "1"/"0", "yes"/"no", "on"/"off", in any case.
    bool GetBool(std::string_view key, bool fallback = false) const;

    void SetText(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetBool(std::string_view key, bool value);
    void Remove(std::string_view key);

    std::vector<std::string> Keys() const;  // sorted
    // Every key that starts with `prefix` and its value, sorted by key.
    std::vector<std::pair<std::string, std::string>> WithPrefix(std::string_view prefix) const;

    // Secret keys: "import.pass" from the start, any key whose last part is "pass", "password",
    // "secret" or "token", and keys marked here. Their values show as "***".
    void MarkSecret(std::string_view key);
    bool IsSecret(std::string_view key) const;
    // The value as it may be shown: "***" for a non-empty secret (an empty one shows empty, so a
    // missing pass value can be seen), else the value; empty for a missing key.
    std::string Shown(std::string_view key) const;
    // Every key and its shown value, one "key = value" line each, sorted by key.
    std::string Describe() const;

private:
    void Apply(const Values& flat, std::string_view source);
    // A copy of the value, taken under the lock.
    std::optional<std::string> Find(std::string_view key) const;

    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> values_;
    std::set<std::string, std::less<>> secrets_;
};

}  // namespace services
