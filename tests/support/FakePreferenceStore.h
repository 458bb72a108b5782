/*
 * Stands in for stored preferences: writes are readable at once, without waiting for Save, whose
 * count lets a test check that saving was requested.
 */
#pragma once

#include <map>
#include <string>
#include <variant>

#include "services/PreferenceStore.h"

namespace services {

// The preference store in memory. A key holds one kind, as in the real store; Save only counts.
class FakePreferenceStore final : public PreferenceStore {
public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override { ++saves_; }

    int SaveCount() const { return saves_; }
    std::size_t Size() const { return values_.size(); }

private:
    // std::less<> lets find take a string_view without building a std::string, which the lookups
    // rely on. Holding one variant per key is what limits a key to one kind.
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
    int saves_ = 0;
};

}  // namespace services
