#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/DateTime.h"
#include "engine/TextUtil.h"

namespace services {

// The key-value save-file store. Current values are texts; the older layout kept typed values
// (integer, flag, date-time, text), which are read once for the conversion. Each key holds one
// value of one kind; saving under a key replaces whatever was there, whatever its kind.
//
// Texts are kept as their 16-bit units, so any text (lone surrogates included, in our WTF-8
// form) reads back exactly as it was saved.
//
// Loads give an empty optional when the key is missing or holds another kind of value (the latter
// with a log line); the caller picks the default. Writes give false, logged, when they fail.
class SaveStore {
public:
    virtual ~SaveStore() = default;

    virtual bool Save(std::string_view key, std::string_view text) = 0;
    // The same as Save of the text these 16-bit units spell (lone surrogates included), for
    // callers that hold units already; a store that keeps units saves them without converting.
    virtual bool SaveUnits(std::string_view key, std::u16string_view units) {
        return Save(key, engine::text::ToUtf8(units));
    }
    virtual std::optional<std::string> Load(std::string_view key) = 0;
    // The same as Load, as the text's 16-bit units, for callers that work on units; a store that
    // keeps units hands them over without converting.
    virtual std::optional<std::u16string> LoadUnits(std::string_view key) {
        std::optional<std::string> text = Load(key);
        if (!text) return std::nullopt;
        return engine::text::ToUtf16(*text);
    }
    virtual bool Exists(std::string_view key) = 0;
    // Deleting a missing key is not an error.
    virtual bool Delete(std::string_view key) = 0;

    // The older layout's typed values.
    virtual bool SaveInt(std::string_view key, int value) = 0;
    virtual bool SaveBool(std::string_view key, bool value) = 0;
    virtual bool SaveDateTime(std::string_view key, engine::DateTime value) = 0;
    virtual std::optional<int> LoadInt(std::string_view key) = 0;
    virtual std::optional<bool> LoadBool(std::string_view key) = 0;
    virtual std::optional<engine::DateTime> LoadDateTime(std::string_view key) = 0;
    // The older layout's texts are the same kind as current texts.
    bool SaveText(std::string_view key, std::string_view text) { return Save(key, text); }
    std::optional<std::string> LoadText(std::string_view key) { return Load(key); }

    // Batches: every write between BeginBatch and the matching CommitBatch lands together or not
    // at all (a crash in between leaves none of it). Batches nest; the outermost commit writes.
    // CommitBatch is true only when every write of the batch is stored in the file: a failed write
    // drops the whole batch, and a store kept in memory answers false.
    virtual void BeginBatch() = 0;
    virtual bool CommitBatch() = 0;

    // False when the save file could not be used and this run keeps the values in memory only.
    virtual bool OnDisk() const { return true; }
    // Where a save file that could not be read was moved at opening, given once (so the player is
    // told once); empty afterwards and when no file was moved.
    virtual std::string TakeUnreadableCopy() { return {}; }

    // A batch for a scope: begun when made, committed when it ends (or at Commit).
    class Batch {
    public:
        explicit Batch(SaveStore& store) : store_(&store) { store_->BeginBatch(); }
        ~Batch() { Commit(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // True when the writes are stored; later calls do nothing and give the same answer.
        bool Commit() {
            if (store_ != nullptr) {
                committed_ = store_->CommitBatch();
                store_ = nullptr;
            }
            return committed_;
        }

    private:
        SaveStore* store_;
        bool committed_ = false;
    };
};

// The stores' kinds of value, as they are numbered in the save file.
enum class SaveKind : int { Text = 0, Int = 1, Bool = 2, DateTime = 3 };

// The log line of a load that finds another kind of value under its key than it asks for; `stored`
// may be any number read from a file.
void LogKindMismatch(std::string_view key, std::int64_t stored, SaveKind asked);

}  // namespace services
