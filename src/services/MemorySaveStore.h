#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "services/SaveStore.h"

namespace services {

// A save-file store that keeps its values in memory for a run that keeps nothing afterwards (a
// headless battle on a throwaway profile). It follows the file store's rules: texts are kept as
// their 16-bit units, one kind per key (a load of another kind is empty, with a log line), and a
// batch's writes are seen at once and land together. Nothing can fail, so every outermost commit
// answers true, as a file store's does.
class MemorySaveStore final : public SaveStore {
public:
    bool Save(std::string_view key, std::string_view text) override;
    bool SaveUnits(std::string_view key, std::u16string_view units) override;
    std::optional<std::string> Load(std::string_view key) override;
    std::optional<std::u16string> LoadUnits(std::string_view key) override;
    bool Exists(std::string_view key) override;
    bool Delete(std::string_view key) override;

    bool SaveInt(std::string_view key, int value) override;
    bool SaveBool(std::string_view key, bool value) override;
    bool SaveDateTime(std::string_view key, engine::DateTime value) override;
    std::optional<int> LoadInt(std::string_view key) override;
    std::optional<bool> LoadBool(std::string_view key) override;
    std::optional<engine::DateTime> LoadDateTime(std::string_view key) override;

    void BeginBatch() override;
    bool CommitBatch() override;

private:
    enum Kind { kText = 0, kInt = 1, kBool = 2, kDateTime = 3 };
    struct Value {
        Kind kind = kText;
        std::u16string units;
        std::int64_t number = 0;
    };
    bool Put(std::string_view key, Value value);
    // The value under `key` when it is of `kind`; null otherwise (a kind mismatch logged).
    const Value* Find(std::string_view key, Kind kind) const;

    // Found by hash: a fresh profile writes and reads some two hundred keys that share prefixes.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    int batchDepth_ = 0;
};

}  // namespace services
