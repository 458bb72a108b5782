#include "services/MemorySaveStore.h"

#include "engine/TextUtil.h"

namespace services {

bool MemorySaveStore::Put(std::string_view key, Value value) {
    const auto at = values_.find(key);
    if (at != values_.end()) {
        at->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    return true;
}

const MemorySaveStore::Value* MemorySaveStore::Find(std::string_view key, Kind kind) const {
    const auto at = values_.find(key);
    if (at == values_.end()) return nullptr;
    if (at->second.kind != kind) {
        LogKindMismatch(key, at->second.kind, static_cast<SaveKind>(kind));
        return nullptr;
    }
    return &at->second;
}

bool MemorySaveStore::Save(std::string_view key, std::string_view text) {
    return Put(key, Value{kText, engine::text::ToUtf16(text), 0});
}

bool MemorySaveStore::SaveUnits(std::string_view key, std::u16string_view units) {
    return Put(key, Value{kText, std::u16string(units), 0});
}

std::optional<std::string> MemorySaveStore::Load(std::string_view key) {
    const Value* v = Find(key, kText);
    if (v == nullptr) return std::nullopt;
    return engine::text::ToUtf8(v->units);
}

std::optional<std::u16string> MemorySaveStore::LoadUnits(std::string_view key) {
    const Value* v = Find(key, kText);
    if (v == nullptr) return std::nullopt;
    return v->units;
}

bool MemorySaveStore::Exists(std::string_view key) {
    return values_.find(key) != values_.end();
}

bool MemorySaveStore::Delete(std::string_view key) {
    const auto at = values_.find(key);
    if (at != values_.end()) values_.erase(at);
    return true;
}

bool MemorySaveStore::SaveInt(std::string_view key, int value) {
    return Put(key, Value{kInt, {}, value});
}

bool MemorySaveStore::SaveBool(std::string_view key, bool value) {
    return Put(key, Value{kBool, {}, value ? 1 : 0});
}

bool MemorySaveStore::SaveDateTime(std::string_view key, engine::DateTime value) {
    return Put(key, Value{kDateTime, {}, value.ToUnixSeconds()});
}

std::optional<int> MemorySaveStore::LoadInt(std::string_view key) {
    const Value* v = Find(key, kInt);
    if (v == nullptr) return std::nullopt;
    return static_cast<int>(v->number);
}

std::optional<bool> MemorySaveStore::LoadBool(std::string_view key) {
    const Value* v = Find(key, kBool);
    if (v == nullptr) return std::nullopt;
    return v->number != 0;
}

std::optional<engine::DateTime> MemorySaveStore::LoadDateTime(std::string_view key) {
    const Value* v = Find(key, kDateTime);
    if (v == nullptr) return std::nullopt;
    return engine::DateTime::FromUnixSeconds(v->number);
}

void MemorySaveStore::BeginBatch() {
    ++batchDepth_;
}

bool MemorySaveStore::CommitBatch() {
    if (batchDepth_ == 0) return false;
    --batchDepth_;
    return true;
}

}  // namespace services
