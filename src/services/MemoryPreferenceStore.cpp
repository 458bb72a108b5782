#include "services/MemoryPreferenceStore.h"

namespace services {

template <class T>
const T* MemoryPreferenceStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int MemoryPreferenceStore::GetInt(std::string_view key, int fallback) const {
    const int* v = Find<int>(key);
    return v != nullptr ? *v : fallback;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const float* v = Find<float>(key);
    return v != nullptr ? *v : fallback;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* v = Find<std::string>(key);
    return v != nullptr ? *v : std::string(fallback);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPreferenceStore::DeleteAll() {
    values_.clear();
}

}  // namespace services
