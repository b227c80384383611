#pragma once

#include "items/columntype.h"
#include "items/databaseerror.h"
#include "items/field.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rescalo
{

// An open table of the game's database with a current index that can seek one record and
// edit it in place. Records are never added or deleted. Every failure throws DatabaseError.
class TableRecordset
{
  public:
    // How long an edit waits for another program's write lock before it gives up.
    static constexpr int BusyTimeoutMs = 200;

    // Opens the existing file read-write (never creating it) and checks at once that it is
    // a database holding the table; reads no record.
    TableRecordset(const std::string& databaseName, std::string_view tableName);
    ~TableRecordset();
    TableRecordset(const TableRecordset&) = delete;
    TableRecordset& operator=(const TableRecordset&) = delete;

    // Makes one of the table's indexes current; seeks compare its first column.
    void setIndex(std::string_view indexName);
    // Only "=" is offered. The first record whose key equals keyValue becomes current.
    void seek(std::string_view comparison, std::string_view keyValue);
    bool noMatch() const { return noMatch_; }
    // Begins an edit of the current record under the file's write lock. An edit still
    // open from before is rolled back first.
    void edit();
    Field fields(std::string_view fieldName);
    // Writes the fields changed since edit() into the record and commits; on failure
    // nothing is stored. The edit ends either way.
    void update();

  private:
    friend class Field;
    struct PendingEdit;

    void requireEdit() const;
    void writeField(const std::string& fieldName, FieldValue value);
    void abandonEdit();

    SQLite::Database database_;
    std::string table_;
    std::string index_;
    std::string keyField_;
    std::string keyCollation_;
    std::optional<std::int64_t> currentRowid_;
    bool noMatch_ = false;
    // Declared last so that its transaction rolls back before the connection closes.
    std::unique_ptr<PendingEdit> edit_;
};

} // namespace rescalo
