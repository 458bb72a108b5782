#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "services/SqliteSaveStore.h"
#include "support/PowerCutVfs.h"
#include "support/TempFolder.h"

namespace services {
namespace {

using namespace std::chrono_literals;

constexpr int kKeys = 12;
constexpr auto kNoTimer = std::chrono::hours(1);

// The shim decides what a cut keeps, so the real disk's syncs only cost time: a memory file system
// where there is one.
std::filesystem::path Scratch() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
}

std::string Key(int k) {
    return "nKey_" + std::to_string(k);
}

// One step of play: a lone write, or a batch (the game saves every outcome, purchase, draw, class
// change, marriage and reset as one), after which the player goes on only once it is synced.
struct Step {
    bool batch = false;
    std::vector<int> keys;
};

using State = std::array<std::optional<std::string>, kKeys>;

std::vector<Step> Script(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<Step> steps(24 + random() % 24);
    for (Step& s : steps) {
        s.batch = random() % 10 < 3;
        const int writes = s.batch ? 2 + static_cast<int>(random() % 6) : 1;
        for (int w = 0; w < writes; ++w)
            s.keys.push_back(static_cast<int>(random() % kKeys));
    }
    return steps;
}

// The values after steps 0 to `last` (none for -1); step i writes "i:" and the key into its keys,
// with a long tail so that pages fill and spill.
std::string Value(int step, int key) {
    return std::to_string(step) + ":" + std::to_string(key) + std::string(200 + 37 * key, 'v');
}
State After(const std::vector<Step>& steps, int last) {
    State state;
    for (int i = 0; i <= last && i < static_cast<int>(steps.size()); ++i) {
        for (int k : steps[static_cast<std::size_t>(i)].keys)
            state[static_cast<std::size_t>(k)] = Value(i, k);
    }
    return state;
}

struct Cut {
    bool reopened = false;  // the cut file opened as a store on the disk
    bool damaged = false;   // it failed its checks and was moved aside
    int survived = -2;      // the last step whose state the file holds; -2 when it matches none
    int completed = -1;     // the last step finished when the power went
    int synced = -1;        // the last batch known synced when the power went
    std::uint64_t operations = 0;
};

// Plays `steps` on a store over the power-cut file system, cuts the power before operation `at`
// (or at the end), and opens what the disk kept.
Cut PlayAndCut(const std::vector<Step>& steps, std::uint64_t at, std::uint32_t seed) {
    TempFolder live(Scratch());
    TempFolder kept(Scratch());
    Cut cut;
    std::atomic<int> completed{-1};
    std::atomic<int> synced{-1};
    const auto onCut = [&] {
        cut.completed = completed.load();
        cut.synced = synced.load();
    };
    {
        PowerCutVfs vfs;
        vfs.ArmCut(at, seed, onCut);
        {
            SqliteSaveStore store(live / SqliteSaveStore::kFileName, kNoTimer);
            for (std::size_t i = 0; i < steps.size(); ++i) {
                const int step = static_cast<int>(i);
                if (steps[i].batch) {
                    SaveStore::Batch batch(store);
                    for (int k : steps[i].keys)
                        store.Save(Key(k), Value(step, k));
                    EXPECT_TRUE(batch.Commit());
                    EXPECT_TRUE(store.WaitUntilSynced(10s));
                    synced = step;
                } else {
                    EXPECT_TRUE(store.Save(Key(steps[i].keys[0]), Value(step, steps[i].keys[0])));
                }
                completed = step;
            }
            vfs.CutNow(seed, onCut);
        }
        cut.operations = vfs.Operations();
        vfs.WriteCut(kept.Path());
    }
    SqliteSaveStore store(kept / SqliteSaveStore::kFileName, kNoTimer);
    cut.reopened = store.OnDisk();
    cut.damaged = !store.MovedAside().empty();
    State state;
    for (int k = 0; k < kKeys; ++k)
        state[static_cast<std::size_t>(k)] = store.Load(Key(k));
    // A step in progress at the cut may have landed whole.
    for (int j = cut.completed + 1; j >= -1; --j) {
        if (After(steps, j) == state) {
            cut.survived = j;
            break;
        }
    }
    return cut;
}

int CutsToTry() {
    const char* env = std::getenv("GUILDHALL_POWER_CUTS");
    return env != nullptr ? std::max(1, std::atoi(env)) : 1000;
}

// Random cuts at any write, truncation or sync, on the main thread or the store's sync thread, each
// keeping a random part of the unsynced writes: the file always opens whole, holds exactly the
// state after some step, and never loses a batch that was synced.
TEST(SaveStorePowerCut, ACutNeverDamagesTheFileNorLosesASyncedBatch) {
    const int cuts = CutsToTry();
    int lostMost = 0;
    long lostTotal = 0;
    int lostBatches = 0;
    for (int trial = 0; trial < cuts; ++trial) {
        const auto seed = static_cast<std::uint32_t>(trial);
        const std::vector<Step> steps = Script(seed);
        // A first play counts the operations (a few more or less with the sync thread's timing).
        const std::uint64_t operations = PlayAndCut(steps, UINT64_MAX, seed).operations;
        std::mt19937 random(seed * 7919u + 1u);
        const std::uint64_t at = random() % std::max<std::uint64_t>(operations, 1);
        const Cut cut = PlayAndCut(steps, at, seed);
        ASSERT_TRUE(cut.reopened) << "trial " << trial;
        ASSERT_FALSE(cut.damaged) << "trial " << trial << ": the cut file failed its checks";
        ASSERT_NE(cut.survived, -2) << "trial " << trial << ": the file holds a state no step made";
        ASSERT_GE(cut.survived, cut.synced) << "trial " << trial << ": a synced batch was lost";
        const int lost = std::max(0, cut.completed - cut.survived);
        lostMost = std::max(lostMost, lost);
        lostTotal += lost;
        for (int j = cut.survived + 1; j <= cut.completed; ++j)
            lostBatches += steps[static_cast<std::size_t>(j)].batch ? 1 : 0;
    }
    EXPECT_EQ(lostBatches, 0) << "only lone writes since the last sync may be lost";
    std::cout << "power cuts: " << cuts
              << ", files damaged: 0, synced batches lost: 0, lone writes lost: at most " << lostMost
              << " per cut, " << static_cast<double>(lostTotal) / cuts << " on average\n";
}

// Lone writes reach the disk within the interval without being asked; a batch at once.
TEST(SaveStorePowerCut, LoneWritesAreSyncedByTheTimerAndBatchesAtOnce) {
    TempFolder folder;
    const auto syncedWithin = [](SqliteSaveStore& store, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (store.SyncedCommits() < store.Commits()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    };
    {
        SqliteSaveStore store(folder / "timer.db", 50ms);
        ASSERT_TRUE(store.Save("a", "1"));
        EXPECT_EQ(store.Commits(), 1u);
        EXPECT_TRUE(syncedWithin(store, 10s));
    }
    {
        SqliteSaveStore store(folder / "batch.db", kNoTimer);
        ASSERT_TRUE(store.Save("a", "1"));
        std::this_thread::sleep_for(200ms);
        EXPECT_LT(store.SyncedCommits(), store.Commits()) << "a lone write waits for the timer";
        {
            SaveStore::Batch batch(store);
            store.Save("b", "2");
            store.Save("c", "3");
        }
        EXPECT_TRUE(syncedWithin(store, 10s)) << "a batch is synced without waiting for the timer";
        EXPECT_EQ(store.Commits(), 2u);
    }
}

}  // namespace
}  // namespace services
