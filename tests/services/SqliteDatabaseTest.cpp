#include "services/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "support/TempFolder.h"

namespace services {
namespace {

bool MakeTable(SqliteDatabase& db) {
    return db.Exec("CREATE TABLE IF NOT EXISTS t (k TEXT PRIMARY KEY)");
}

std::int64_t Rows(SqliteDatabase& db) {
    SqliteDatabase::Statement count = db.Prepare("SELECT count(*) FROM t");
    return count.Next() ? count.ColumnInt(0) : -1;
}

// The transaction statements are kept from one batch to the next; they belong to one connection.
// After the database is opened on another file, a batch must begin, write and roll back on the new
// connection, not on the old one.
TEST(SqliteDatabaseTest, BatchesRunOnTheConnectionOpenedLast) {
    TempFolder folder;
    SqliteDatabase db;
    ASSERT_TRUE(db.Open(folder / "first.db", "test", MakeTable));
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Exec("INSERT INTO t VALUES ('a')"));
    ASSERT_TRUE(db.Commit());
    EXPECT_EQ(Rows(db), 1);

    ASSERT_TRUE(db.Open(folder / "second.db", "test", MakeTable));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(db.Begin());
        ASSERT_TRUE(db.Exec("INSERT INTO t VALUES ('b')"));
        ASSERT_TRUE(db.Rollback());
        EXPECT_EQ(Rows(db), 0) << "round " << round;
    }
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Exec("INSERT INTO t VALUES ('c')"));
    ASSERT_TRUE(db.Commit());
    EXPECT_EQ(Rows(db), 1);
}

// A commit refused by the file (a deferred rule broken) is logged with the statement, rolls the
// whole transaction back, and leaves the next transaction free to begin and commit.
TEST(SqliteDatabaseTest, ARefusedCommitRollsBackAndTheNextBatchCommits) {
    TempFolder folder;
    SqliteDatabase db;
    ASSERT_TRUE(db.Open(folder / "rules.db", "rules", [](SqliteDatabase& d) {
        return d.Exec("PRAGMA foreign_keys=ON") && MakeTable(d) &&
               d.Exec(
                   "CREATE TABLE IF NOT EXISTS child (p TEXT REFERENCES t(k) DEFERRABLE INITIALLY DEFERRED)");
    }));
    engine::Log::Clear();
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Exec("INSERT INTO t VALUES ('kept?')"));
    ASSERT_TRUE(db.Exec("INSERT INTO child VALUES ('missing')"));
    EXPECT_FALSE(db.Commit());
    EXPECT_EQ(engine::Log::Count("rules: COMMIT: FOREIGN KEY constraint failed"), 1u);
    EXPECT_EQ(db.Depth(), 0);
    EXPECT_EQ(Rows(db), 0);

    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Exec("INSERT INTO t VALUES ('a')"));
    EXPECT_TRUE(db.Commit());
    EXPECT_EQ(Rows(db), 1);
    EXPECT_EQ(engine::Log::Count("rules:"), 1u);
}

}  // namespace
}  // namespace services
