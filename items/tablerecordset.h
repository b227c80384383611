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
//
// The table's columns and indexes are read once, when it opens, and the statements built on
// them are prepared once and reused. Each seek first reads the file's schema version and reads
// the schema again if another program changed it. When another program committed between the
// seek and the edit, the edit makes sure under the write lock that the schema has not changed
// and finds the record again by its key.
//
// The file is the one opened: when another program puts another file at the name, the
// recordset's owner opens the name again (DataControl), and an edit that waited for the lock
// meanwhile fails.
class TableRecordset
{
  public:
    // How long an edit waits for another program's write lock before it gives up.
    static constexpr int BusyTimeoutMs = 200;

    // Opens the existing file read-write (never creating it) and checks at once that it is
    // a database holding the table, whose columns and indexes it reads; reads no record.
    TableRecordset(const std::string& databaseName, std::string_view tableName);
    ~TableRecordset();
    TableRecordset(const TableRecordset&) = delete;
    TableRecordset& operator=(const TableRecordset&) = delete;

    // Makes one of the table's indexes current; seeks compare its first column.
    void setIndex(std::string_view indexName);
    // Only "=" is offered. The first record whose key equals keyValue becomes current.
    void seek(std::string_view comparison, std::string_view keyValue);
    bool noMatch() const { return noMatch_; }
    // Begins an edit of the current record under the file's write lock. When another
    // program committed since the seek, the record is found again by its key under the lock,
    // so that a rewrite of the table meanwhile cannot put another record in its place. An edit
    // still open from before is rolled back first. Records are addressed by their row id, so
    // a table that names columns after all of rowid, oid and _rowid_ and has no INTEGER
    // PRIMARY KEY cannot be edited. Fails when it had to wait for the lock and the file open
    // is then no longer the one at its name.
    void edit();
    Field fields(std::string_view fieldName);
    // Writes the fields changed since edit() into the record and commits; on failure
    // nothing is stored. A save that changes other than exactly that one record (a trigger
    // ignored it) is a failure, and so is one that breaks a constraint, whatever conflict
    // clause the table declares. With no field written it commits and stores nothing. The
    // edit ends either way. In WAL mode the commit is then moved into the database file.
    void update();

    // True when the file open is no longer the one at its name: another program renamed
    // another file over it, or removed it.
    bool fileMoved() const;

  private:
    friend class Field;
    class Schema;
    class TransactionStatements;
    class Transaction;
    struct PendingEdit;

    // The declared type of a field of the record being edited, as the schema stands under
    // the edit's write lock.
    const ColumnType& typeOfEditedField(const std::string& fieldName) const;
    void writeField(const std::string& fieldName, FieldValue value);
    void requireEdit() const;
    // Changes whenever the file's contents change, by any connection; no read of the file.
    unsigned int dataVersion() const;
    // Writes go only into the file at the name: throws when the one open is no longer there.
    void requireFileAtName() const;
    void abandonEdit();
    // Reads the schema again when another program changed it; true when it did.
    bool refreshSchema();

    std::string databaseName_;
    SQLite::Database database_;
    struct FileIdentity {
        unsigned long long device;
        unsigned long long inode;
    };
    FileIdentity opened_{}; // the file the connection has open
    // Statements and schema knowledge are declared after the connection they belong to, so
    // that they go before it closes.
    std::unique_ptr<TransactionStatements> transactions_;
    std::unique_ptr<Schema> schema_;
    std::string index_;
    // What the seek found the record by, for the edit to find it again under the lock.
    struct CurrentRecord {
        std::string index;
        std::string key;
        std::int64_t rowid;
        int schemaVersion;        // the schema the seek found the record under
        unsigned int dataVersion; // the file's contents it found it in
    };
    std::optional<CurrentRecord> current_;
    bool noMatch_ = false;
    // Declared last so that its transaction rolls back before anything else goes.
    std::unique_ptr<PendingEdit> edit_;
};

} // namespace rescalo
