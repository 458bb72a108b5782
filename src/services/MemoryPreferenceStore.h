#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <variant>

#include "services/PreferenceStore.h"

namespace services {

// The preference store of a run that keeps nothing afterwards (a headless battle on a throwaway
// profile): the values in memory only. It answers every call as the file store does (one kind per
// key, a read of another kind gives the default), and nothing can fail, so it logs nothing.
class MemoryPreferenceStore : public PreferenceStore {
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
    void Save() override {}

    std::size_t Size() const { return values_.size(); }

private:
    using Value = std::variant<int, float, std::string>;
    template <class T>
    const T* Find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace services
