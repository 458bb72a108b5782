#pragma once

#include <string>
#include <string_view>

namespace services {

// The device preference store: small settings by key ("Language", "MusicVolume", "useCloudSave"
// ...), each an integer, a float or a text. A key holds one kind; reading it as another kind
// gives the default, as a missing key does.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every change so far durable.
    virtual void Save() = 0;
};

}  // namespace services
