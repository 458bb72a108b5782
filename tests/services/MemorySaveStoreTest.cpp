#include "services/MemorySaveStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/TextUtil.h"
#include "services/SqliteSaveStore.h"
#include "support/TempFolder.h"

namespace services {
namespace {

// Everything a store answers to one scripted run, as text, so two stores can be compared.
std::vector<std::string> Answers(SaveStore& store) {
    std::vector<std::string> said;
    auto text = [&said](const std::optional<std::string>& v) { said.push_back(v ? "text:" + *v : "none"); };
    auto number = [&said](const std::optional<int>& v) { said.push_back(v ? std::to_string(*v) : "none"); };
    auto flag = [&said](bool v) { said.push_back(v ? "yes" : "no"); };
    auto when = [&said](const std::optional<engine::DateTime>& v) {
        said.push_back(v ? std::to_string(v->ToUnixSeconds()) : "none");
    };
    // A lone surrogate and a pair, as units, read back unit for unit.
    const std::u16string units = {u'a', 0xD800, u'b', 0xD83D, 0xDE00};
    flag(store.SaveUnits("units", units));
    const std::optional<std::string> back = store.Load("units");
    flag(back && engine::text::ToUtf16(*back) == units);
    const std::optional<std::u16string> backUnits = store.LoadUnits("units");
    flag(backUnits && *backUnits == units);
    flag(store.Save("plain", "gold 1034"));
    flag(store.Save("wide", "길드 ギルド"));
    text(store.Load("plain"));
    text(store.Load("wide"));
    text(store.Load("missing"));
    const auto unitsOf = [&](std::string_view key) {
        const std::optional<std::u16string> u = store.LoadUnits(key);
        said.push_back(u ? "units:" + engine::text::ToUtf8(*u) : "none");
    };
    unitsOf("wide");
    unitsOf("missing");
    // One kind per key: a save of another kind replaces it, a load of another kind is empty.
    flag(store.SaveInt("plain", 7));
    text(store.Load("plain"));
    number(store.LoadInt("plain"));
    flag(store.Exists("plain"));
    flag(store.SaveBool("flag", true));
    const std::optional<bool> read = store.LoadBool("flag");
    said.push_back(read ? (*read ? "true" : "false") : "none");
    number(store.LoadInt("flag"));
    unitsOf("flag");  // another kind: none, with the log line
    flag(store.SaveDateTime("when", *engine::DateTime::FromParts(2026, 1, 5, 12, 0, 30)));
    when(store.LoadDateTime("when"));
    text(store.Load("when"));
    flag(store.Delete("wide"));
    flag(store.Delete("never there"));
    flag(store.Exists("wide"));
    // Batches nest; a batch's writes are read at once; the outermost commit answers.
    store.BeginBatch();
    flag(store.Save("batched", "1"));
    store.BeginBatch();
    flag(store.SaveInt("inner", 2));
    flag(store.CommitBatch());
    text(store.Load("batched"));
    number(store.LoadInt("inner"));
    flag(store.CommitBatch());
    flag(store.CommitBatch());  // none open
    flag(store.OnDisk());
    return said;
}

TEST(MemorySaveStore, AnswersEveryCallAsTheFileStoreDoes) {
    const TempFolder folder;
    SqliteSaveStore file(folder / SqliteSaveStore::kFileName);
    MemorySaveStore memory;
    engine::Log::Clear();
    const std::vector<std::string> fromFile = Answers(file);
    const std::size_t fileWarnings = engine::Log::Count("save store: key ");
    engine::Log::Clear();
    const std::vector<std::string> fromMemory = Answers(memory);
    EXPECT_EQ(fromMemory, fromFile);
    // The kind mismatches are told in the log as the file store tells them.
    EXPECT_EQ(engine::Log::Count("save store: key "), fileWarnings);
    EXPECT_GT(fileWarnings, 0u);
}

}  // namespace
}  // namespace services
