/*
 * Keeps preferences in one map from key to a variant of int, float or string. A getter returns its
 * fallback when the key is missing or holds another kind, and a setter replaces value and kind
 * together.
 */
#include "support/FakePreferenceStore.h"

namespace services {

bool FakePreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int FakePreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    // get_if gives null for another kind and converts nothing: after SetFloat("x", 2.5f),
    // GetInt("x", 7) returns 7, although HasKey("x") is true.
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v != nullptr ? *v : fallback;
}

float FakePreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v != nullptr ? *v : fallback;
}

std::string FakePreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : std::string(fallback);
}

void FakePreferenceStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
}

void FakePreferenceStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
}

void FakePreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

void FakePreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Erasing end() is undefined, so a missing key has to be skipped.
    if (it != values_.end()) values_.erase(it);
}

void FakePreferenceStore::DeleteAll() {
    values_.clear();
}

}  // namespace services
