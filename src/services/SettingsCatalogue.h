#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class Settings;

// Every setting the program reads, with the form its value must take and one line saying what it
// does; `--help` lists them and `--set key=value` is checked against them.
struct SettingInfo {
    enum class Kind { Text, Secret, Integer, Number, Flag, Choice, Language, Folders };
    std::string_view key;  // a key ending in ".<name>" stands for a family of keys
    Kind kind;
    std::string_view meaning;
    std::vector<std::string_view> choices = {};  // Choice: the values allowed
    double minimum = 0.0;                        // Integer and Number: the smallest value allowed
};

class SettingsCatalogue {
public:
    static const std::vector<SettingInfo>& All();
    // The entry for a key: its own, or its family's when `delivered` holds the key (the families'
    // members are the keys of content/settings.json). Null for an unknown key.
    static const SettingInfo* Find(std::string_view key, const Settings& delivered);
    // Why "key=value" cannot be used, or nothing when it can.
    static std::optional<std::string> Check(std::string_view key, std::string_view value,
                                            const Settings& delivered);
    // Why the settings file cannot be used, one reason per unknown key or wrong value (each naming
    // the file and the key), or one when the file is not a readable JSON object. Empty when it can
    // be used or does not exist (a profile needs none).
    static std::vector<std::string> CheckFile(const std::filesystem::path& file, const Settings& delivered);
    // One line per setting: key, the value's form, what it does.
    static std::string Describe();
};

}  // namespace services
