/*
 * Keeps typed values in a map and queues writes while a batch is open. The Save methods go through
 * Put, and the Load methods and Exists go through Current, so a test's reads see the open batch
 * without knowing of it. A batch is a depth counter with a queue: the CommitBatch that brings the
 * depth back to zero replays the queue into the map or drops it.
 */
#include "support/FakeSaveStore.h"

namespace services {

bool FakeSaveStore::Put(std::string_view key, Value value) {
    if (failWrites_) return false;
    // Counted when accepted, not when it lands, so a write in a batch whose commit later fails
    // stays in the count.
    ++writes_;
    if (depth_ > 0) {
        pending_.emplace_back(std::string(key), std::move(value));
    } else {
        values_.insert_or_assign(std::string(key), std::move(value));
    }
    return true;
}

// The value a read sees: the open batch's latest write first (a connection sees its own
// uncommitted writes), else the committed one.
const FakeSaveStore::Value* FakeSaveStore::Current(std::string_view key) const {
    if (failReads_) return nullptr;
    // Newest first: after Save "a" and Delete "a" in one batch, the delete is met first and "a"
    // reads as absent. It ends the search there, because falling through to values_ would bring
    // the committed value back.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->first == key) return it->second ? &*it->second : nullptr;
    }
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool FakeSaveStore::Save(std::string_view key, std::string_view text) {
    return Put(key, std::string(text));
}
bool FakeSaveStore::SaveInt(std::string_view key, int value) {
    return Put(key, value);
}
bool FakeSaveStore::SaveBool(std::string_view key, bool value) {
    return Put(key, value);
}
bool FakeSaveStore::SaveDateTime(std::string_view key, engine::DateTime value) {
    return Put(key, value);
}

bool FakeSaveStore::Delete(std::string_view key) {
    if (failWrites_) return false;
    ++writes_;
    if (depth_ > 0) {
        // Queued even when the key is unknown. Deleting an absent key succeeds and counts as a
        // write, in a batch or outside one.
        pending_.emplace_back(std::string(key), std::nullopt);
    } else if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    return true;
}

bool FakeSaveStore::Exists(std::string_view key) {
    return Current(key) != nullptr;
}

std::optional<std::string> FakeSaveStore::Load(std::string_view key) {
    const Value* v = Current(key);
    // get_if gives null for another kind, so a key saved as an int loads as no text although
    // Exists is true for it.
    const std::string* s = v != nullptr ? std::get_if<std::string>(v) : nullptr;
    return s != nullptr ? std::optional<std::string>(*s) : std::nullopt;
}

std::optional<int> FakeSaveStore::LoadInt(std::string_view key) {
    const Value* v = Current(key);
    const int* i = v != nullptr ? std::get_if<int>(v) : nullptr;
    return i != nullptr ? std::optional<int>(*i) : std::nullopt;
}

std::optional<bool> FakeSaveStore::LoadBool(std::string_view key) {
    const Value* v = Current(key);
    const bool* b = v != nullptr ? std::get_if<bool>(v) : nullptr;
    return b != nullptr ? std::optional<bool>(*b) : std::nullopt;
}

std::optional<engine::DateTime> FakeSaveStore::LoadDateTime(std::string_view key) {
    const Value* v = Current(key);
    const engine::DateTime* d = v != nullptr ? std::get_if<engine::DateTime>(v) : nullptr;
    return d != nullptr ? std::optional<engine::DateTime>(*d) : std::nullopt;
}

void FakeSaveStore::BeginBatch() {
    ++depth_;
}

bool FakeSaveStore::CommitBatch() {
    if (depth_ == 0) return false;
    // An inner commit reports success before anything has landed: after two BeginBatch calls the
    // first commit leaves depth 1 and returns here, and the second applies the writes.
    if (--depth_ > 0) return true;
    // Only an outermost commit uses the flag up, so an inner one leaves it armed.
    if (failNextCommit_) {
        failNextCommit_ = false;
        pending_.clear();
        return false;
    }
    // Replayed in the order of the calls, so the last write to a key wins.
    for (auto& [key, value] : pending_) {
        if (value) {
            values_.insert_or_assign(key, std::move(*value));
        } else if (auto it = values_.find(key); it != values_.end()) {
            values_.erase(it);
        }
    }
    pending_.clear();
    ++commits_;
    return onDisk_;
}

}  // namespace services
