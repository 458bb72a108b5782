#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "data/ContentFile.h"
#include "data/SheetImport.h"
#include "data/SheetRowReader.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace game {

// The common part of the character, stage and achievement tables: rows kept by number, from the
// delivered content or a whole, valid answer of the table's sheet. A sheet row takes part when it
// has a "Name" column, and the kept rows are numbered 0, 1, 2 ... in sheet order.
//
// The rows are held by value in one vector that a rebuild replaces as a whole. Rows are handed
// out as shared read-only handles into that vector, so a row that a reader keeps stays valid
// (and unchanged) after a rebuild; the reader sees the new rows on its next lookup.
//
// An answer that is no usable table switches the table's object off (the rows stay readable), so
// each table sits on an object of its own.
template <class RowT>
class RowObjectTable : public SheetImport {
public:
    using RowList = std::shared_ptr<const std::vector<RowT>>;

    std::string TableName;
    bool updating = false;

    int Total() const { return static_cast<int>(rows_->size()); }
    RowList AllRows() const { return rows_; }
    // The row numbered `index`; null, logged once, when there is no such row.
    std::shared_ptr<const RowT> RowAt(int index) const {
        const RowList rows = rows_;
        if (index < 0 || static_cast<std::size_t>(index) >= rows->size()) {
            const std::string what =
                std::string(TableKind()) + " table \"" + TableName + "\" row " + std::to_string(index);
            engine::Log::Once(engine::LogLevel::Warning, what,
                              "No " + what + " (it has " + std::to_string(rows->size()) + " rows)");
            return nullptr;
        }
        return std::shared_ptr<const RowT>(rows, &(*rows)[static_cast<std::size_t>(index)]);
    }

    // Clears the ready flags, logs the opening line and starts the import.
    void DoConnect() {
        ClearLoaded();
        updating = false;
        currentStatus = kOffline;
        engine::Log::Info(OpeningLine());
        ConnectGoogle();
    }
    // Starts the import unless one is running.
    void ConnectGoogle() {
        if (updating) return;
        updating = true;
        StartRoutine(GetDataGoogle());
    }

    // Rebuilds the rows from sheet rows; false, logged, with the rows unchanged when they are not
    // a valid table. The rows are replaced at once either way `CalledOnEditor` is set.
    bool Rebuild(const Rows& rows, bool /*CalledOnEditor*/) {
        std::string why;
        std::optional<Prepared> prepared = Prepare(rows, why);
        if (!prepared) {
            engine::Log::Error(std::string(TableKind()) + " table \"" + TableName + "\" not rebuilt: " + why);
            return false;
        }
        Commit(std::move(*prepared), Total());
        return true;
    }

    // The delivered rows, from a content file in the sheet's form. While the content is kept in
    // memory, the rows read the first time are shared by every later load of the same file (rows
    // are never changed in place).
    bool LoadContent(std::string_view relativePath) {
        const std::string key = std::string(typeid(*this).name()) + ":" + std::string(relativePath);
        if (const auto kept = std::static_pointer_cast<const KeptRows>(ContentFile::KeptValue(key))) {
            Adopt(kept->rows, kept->names, Total());
            return true;
        }
        const services::JsonRows::Result file = ContentFile::ReadRows(relativePath);
        if (!file.ok) {
            engine::Log::Error(std::string(TableKind()) + " table \"" + TableName + "\" not loaded from " +
                               std::string(relativePath) + ": " + file.error);
            return false;
        }
        std::string why;
        std::optional<Prepared> prepared = Prepare(file.rows, why);
        if (!prepared) {
            engine::Log::Error(std::string(TableKind()) + " table \"" + TableName + "\" not rebuilt: " + why);
            return false;
        }
        std::vector<std::string> names = std::move(prepared->names);
        Adopt(std::make_shared<const std::vector<RowT>>(std::move(prepared->rows)), names, Total());
        ContentFile::KeepValue(key, std::make_shared<const KeptRows>(KeptRows{rows_, std::move(names)}));
        return true;
    }

protected:
    RowObjectTable() : rows_(std::make_shared<const std::vector<RowT>>()) {}

    virtual std::string_view TableKind() const = 0;
    virtual std::string_view OpeningLine() const = 0;
    // The first sheet row that is read; rows before it are never looked at.
    virtual std::size_t FirstRow() const = 0;
    // Reads kept row number k; faults go to the reader.
    virtual void ReadRow(SheetRowReader& reader, int k, RowT& row) const = 0;
    // A check of the whole set of kept rows.
    virtual bool CheckRows(const std::vector<RowT>& /*rows*/, std::string& /*why*/) const { return true; }
    // Lines logged while a row is read, after its name.
    virtual std::vector<std::string_view> RowReadLines() const { return {}; }
    virtual void SetLoaded() {}
    virtual void ClearLoaded() {}

    std::string SheetName() const override { return TableName; }
    bool LogsRequestAddress() const override { return false; }

    bool PrepareImport(const Rows& rows, std::string& why) override {
        prepared_ = Prepare(rows, why);
        if (!prepared_) return false;
        // Saved progress refers to the delivered rows by number; an answer may add rows, not drop them.
        if (prepared_->rows.size() < rows_->size()) {
            why = "the answer has " + std::to_string(prepared_->rows.size()) + " rows, the delivered table " +
                  std::to_string(rows_->size());
            prepared_.reset();
            return false;
        }
        return true;
    }

    void ImportSucceeded() override {
        engine::Log::Info(kRetrieved);
        updating = false;
        LogRowRemoval(Total());
        if (prepared_) Commit(std::move(*prepared_), 0);
        prepared_.reset();
    }

    void ImportEnded() override { updating = false; }

    void ImportUnusable() override {
        if (object().activeSelf()) object().SetActive(false);
    }

private:
    struct Prepared {
        std::vector<RowT> rows;
        std::vector<std::string> names;
    };

    std::optional<Prepared> Prepare(const Rows& rows, std::string& why) const {
        Prepared prepared;
        for (std::size_t i = FirstRow(); i < rows.size(); ++i) {
            if (!rows[i].Has("Name")) continue;
            const int k = static_cast<int>(prepared.rows.size());
            SheetRowReader reader(rows[i], static_cast<int>(i));
            RowT row;
            ReadRow(reader, k, row);
            if (!reader.ok()) {
                why = reader.error();
                return std::nullopt;
            }
            prepared.names.push_back(rows[i].Get("Name"));
            prepared.rows.push_back(std::move(row));
        }
        if (prepared.rows.empty()) {
            why = "no rows with a \"Name\" column";
            return std::nullopt;
        }
        if (!CheckRows(prepared.rows, why)) return std::nullopt;
        return prepared;
    }

    struct KeptRows {
        RowList rows;
        std::vector<std::string> names;
    };

    void Commit(Prepared prepared, int childCount) {
        Adopt(std::make_shared<const std::vector<RowT>>(std::move(prepared.rows)), prepared.names,
              childCount);
    }

    // Takes `rows` as the table's rows, logging each row's name and its read lines.
    void Adopt(RowList rows, const std::vector<std::string>& names, int childCount) {
        engine::Log::Debug("Child count  = " + std::to_string(childCount));
        for (const std::string& name : names) {
            engine::Log::Debug(name);
            for (std::string_view line : RowReadLines())
                engine::Log::Debug(line);
        }
        rows_ = std::move(rows);
        SetLoaded();
    }

    RowList rows_;
    std::optional<Prepared> prepared_;
};

}  // namespace game
