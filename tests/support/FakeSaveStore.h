#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "services/SaveStore.h"

namespace services {

// The save-file store in memory, with the real store's rules: one kind per key, a load of
// another kind is empty, and a batch lands whole at its outermost commit. It can be told to fail
// writes, reads or the next commit (a failed commit drops the whole batch, as a crash would).
class FakeSaveStore final : public SaveStore {
public:
    using Value = std::variant<std::string, int, bool, engine::DateTime>;

    bool Save(std::string_view key, std::string_view text) override;
    std::optional<std::string> Load(std::string_view key) override;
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
    bool OnDisk() const override { return onDisk_; }

    // Scripting.
    void FailWrites(bool fail) { failWrites_ = fail; }  // Save*, Delete give false, store nothing
    void FailReads(bool fail) { failReads_ = fail; }    // Load* are empty, Exists false
    void FailNextCommit() { failNextCommit_ = true; }
    // A store kept in memory: values land, commits answer false.
    void KeepInMemory() { onDisk_ = false; }
    // As if the file at `path` could not be read and was moved there at opening.
    void MoveAsideAt(std::string path) { unreadableCopy_ = std::move(path); }
    std::string TakeUnreadableCopy() override { return std::exchange(unreadableCopy_, std::string()); }

    // Inspection, outside the scripted failures; sees committed values only.
    const std::map<std::string, Value, std::less<>>& Values() const { return values_; }
    int WriteCount() const { return writes_; }  // successful Save* and Delete calls
    int CommitCount() const { return commits_; }
    int BatchDepth() const { return depth_; }

private:
    bool Put(std::string_view key, Value value);
    const Value* Current(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
    // Writes of the open batch, in order; nullopt is a delete.
    std::vector<std::pair<std::string, std::optional<Value>>> pending_;
    int depth_ = 0;
    bool failWrites_ = false;
    bool failReads_ = false;
    bool failNextCommit_ = false;
    bool onDisk_ = true;
    std::string unreadableCopy_;
    int writes_ = 0;
    int commits_ = 0;
};

}  // namespace services
