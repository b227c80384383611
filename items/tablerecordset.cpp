#include "items/tablerecordset.h"

#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace rescalo
{

namespace
{

// SQLite's primary result code; SQLiteCpp's own checks carry no code of SQLite's.
int primaryCode(const SQLite::Exception& error)
{
    const int code = error.getErrorCode();
    return code > 0 ? (code & 0xFF) : SQLITE_ERROR;
}

template <typename Action> decltype(auto) translatingErrors(Action&& action)
{
    try {
        return action();
    } catch (const SQLite::Exception& error) {
        throw DatabaseError(primaryCode(error), error.what());
    }
}

// Only names already read back from the schema reach here; quoting keeps any of their
// characters from being read as SQL.
std::string sqlIdentifier(std::string_view identifier)
{
    std::string text = "\"";
    for (char c : identifier) {
        text += c;
        if (c == '"')
            text += '"';
    }
    return text + '"';
}

SQLite::Database openExisting(const std::string& databaseName)
{
    return translatingErrors([&] {
        return SQLite::Database(databaseName, SQLite::OPEN_READWRITE,
                                TableRecordset::BusyTimeoutMs);
    });
}

// Names compare as SQLite compares them: case folded in ASCII only (its NOCASE).
struct NoCaseLess {
    using is_transparent = void;

    static char folded(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

    bool operator()(std::string_view left, std::string_view right) const
    {
        return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                            [](char l, char r) { return folded(l) < folded(r); });
    }

    static bool equal(std::string_view left, std::string_view right)
    {
        return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                          [](char l, char r) { return folded(l) == folded(r); });
    }
};

// Resets a reused statement when one use of it ends, however it ends: a statement left
// stepped would keep its read of the file open, and with it a lock other programs wait on.
class StatementUse
{
  public:
    explicit StatementUse(SQLite::Statement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.tryReset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    SQLite::Statement& statement_;
};

template <typename Map> auto findByName(Map& map, std::string_view name)
{
    const auto found = map.find(name);
    return found == map.end() ? nullptr : &found->second;
}

void runOnce(SQLite::Statement& statement)
{
    const StatementUse use(statement);
    statement.exec();
}

} // namespace

// What the recordset knows of its table, read in one go, and the statements built on those
// names, which go with it when the schema is read again.
class TableRecordset::Schema
{
  public:
    struct Column {
        std::string name;
        ColumnType type;
    };
    struct Index {
        std::string name;
        std::optional<std::string> keyField; // none when the index starts with an expression
        std::string keyCollation;
        std::optional<SQLite::Statement> seek;
    };

    // Reads the table's columns and indexes (no record); version is the schema version read
    // before them, so that a change made meanwhile shows as a newer one.
    Schema(SQLite::Database& database, std::string_view tableName, int version);

    const std::string& table() const { return table_; }
    int version() const { return version_; }
    const Column* column(std::string_view name) const { return findByName(columns_, name); }
    Index* index(std::string_view name) { return findByName(indexes_, name); }
    // Whether a record can be told apart from the others by its row id: a table may take
    // every name of the row id for columns of its own and have no INTEGER PRIMARY KEY.
    bool addressable() const { return rowid_.has_value(); }

    // The index of that name as the schema has it; throws when it is gone or no longer
    // starts with a field.
    Index& indexNamed(const std::string& name);
    // Under the lock the caller holds: the row id of the first record whose key equals key,
    // compared as the index compares them; none when no record has it.
    std::optional<std::int64_t> firstWithKey(Index& index, const std::string& key);
    SQLite::Statement& updateStatement(const std::vector<std::string>& fieldNames);

  private:
    SQLite::Database& database_;
    int version_;
    std::string table_;
    std::map<std::string, Column, NoCaseLess> columns_;
    std::map<std::string, Index, NoCaseLess> indexes_;
    // The row id as the statements name it; none when the table leaves it no name.
    std::optional<std::string> rowid_;
    // One UPDATE for each list of fields an edit has written, in the order written.
    std::map<std::vector<std::string>, SQLite::Statement> updates_;
};

TableRecordset::Schema::Schema(SQLite::Database& database, std::string_view tableName, int version)
    : database_(database), version_(version)
{
    SQLite::Statement table(database, "SELECT name FROM sqlite_master"
                                      " WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    table.bind(1, std::string(tableName));
    if (!table.executeStep())
        throw DatabaseError(SQLITE_ERROR, "no such table: " + std::string(tableName));
    table_ = table.getColumn(0).getString();

    // Hidden and generated columns can be neither written nor sought, but their names still
    // take the row id's.
    std::set<std::string, NoCaseLess> columnNames;
    std::vector<std::pair<std::string, std::string>> primaryKey; // name and declared type
    SQLite::Statement columns(database,
                              "SELECT name, type, pk, hidden FROM pragma_table_xinfo(?1)");
    columns.bind(1, table_);
    while (columns.executeStep()) {
        std::string name = columns.getColumn(0).getString();
        std::string type = columns.getColumn(1).getString();
        columnNames.insert(name);
        if (columns.getColumn(2).getInt() > 0)
            primaryKey.emplace_back(name, type);
        if (columns.getColumn(3).getInt() == 0)
            columns_.try_emplace(name, Column{name, ColumnType::fromDeclaration(type)});
    }

    bool primaryKeyIndexed = false;
    SQLite::Statement indexes(database, "SELECT list.name, info.name, info.coll, list.origin"
                                        " FROM pragma_index_list(?1) AS list,"
                                        "      pragma_index_xinfo(list.name) AS info"
                                        " WHERE info.seqno = 0");
    indexes.bind(1, table_);
    while (indexes.executeStep()) {
        Index index{indexes.getColumn(0).getString(), std::nullopt,
                    indexes.getColumn(2).getString(), std::nullopt};
        if (!indexes.getColumn(1).isNull())
            index.keyField = indexes.getColumn(1).getString();
        primaryKeyIndexed = primaryKeyIndexed || indexes.getColumn(3).getString() == "pk";
        std::string name = index.name;
        indexes_.try_emplace(std::move(name), std::move(index));
    }

    // A declared column of one of these names is that column wherever the name stands; the
    // first one left free names the row id, as SQLite resolves them.
    for (const char* name : {"rowid", "oid", "_rowid_"}) {
        if (!columnNames.contains(name)) {
            rowid_ = name;
            return;
        }
    }
    // A lone primary key declared exactly INTEGER is the row id itself, unless SQLite keeps
    // it in an index of its own: declared DESC on the column, or a WITHOUT ROWID table.
    if (primaryKey.size() == 1 && !primaryKeyIndexed &&
        NoCaseLess::equal(primaryKey.front().second, "INTEGER"))
        rowid_ = sqlIdentifier(primaryKey.front().first);
}

TableRecordset::Schema::Index& TableRecordset::Schema::indexNamed(const std::string& name)
{
    Index* found = index(name);
    if (!found || !found->keyField)
        throw DatabaseError(SQLITE_ERROR, "the index " + name + " of " + table_ +
                                              " was changed by another program");
    return *found;
}

std::optional<std::int64_t> TableRecordset::Schema::firstWithKey(Index& index,
                                                                 const std::string& key)
{
    if (!index.seek)
        // Compared as the index compares, so the index itself answers the seek.
        // A record found in a table that leaves the row id no name is still found, for the
        // edit to refuse it.
        index.seek.emplace(database_, "SELECT " + rowid_.value_or("NULL") + " FROM " +
                                          sqlIdentifier(table_) + " INDEXED BY " +
                                          sqlIdentifier(index.name) + " WHERE " +
                                          sqlIdentifier(index.keyField.value()) + " = ?1 COLLATE " +
                                          sqlIdentifier(index.keyCollation) + " LIMIT 1");
    const StatementUse use(*index.seek);
    index.seek->bindNoCopy(1, key);
    if (!index.seek->executeStep())
        return std::nullopt;
    // NULL, read as 0, where the table leaves the row id no name; the edit refuses those.
    return index.seek->getColumn(0).getInt64();
}

SQLite::Statement&
TableRecordset::Schema::updateStatement(const std::vector<std::string>& fieldNames)
{
    auto found = updates_.find(fieldNames);
    if (found == updates_.end()) {
        // OR ABORT overrides any conflict clause of the table's constraints: with ON CONFLICT
        // REPLACE, a value that breaks a UNIQUE constraint would delete the other record, and
        // SQLite would not count that deletion among the changes.
        std::string sql = "UPDATE OR ABORT " + sqlIdentifier(table_) + " SET ";
        for (std::size_t i = 0; i < fieldNames.size(); ++i)
            sql += (i ? ", " : "") + sqlIdentifier(fieldNames[i]) + " = ?";
        sql += " WHERE " + rowid_.value() + " = ?";
        found = updates_.try_emplace(fieldNames, database_, sql).first;
    }
    return found->second;
}

// The statements that begin and end a transaction or read the schema version, whatever the
// table's schema; prepared once.
class TableRecordset::TransactionStatements
{
  public:
    explicit TransactionStatements(SQLite::Database& database)
        : beginRead_(database, "BEGIN DEFERRED"), beginWrite_(database, "BEGIN IMMEDIATE"),
          commit_(database, "COMMIT"), rollback_(database, "ROLLBACK"),
          schemaVersion_(database, "PRAGMA schema_version")
    {
    }

    // A read takes its lock at its first statement. IMMEDIATE takes the write lock at once:
    // a record that another program is writing fails there, after the busy timeout, instead
    // of at the save.
    void begin(bool write) { runOnce(write ? beginWrite_ : beginRead_); }
    void commit() { runOnce(commit_); }
    // Also after a failed COMMIT, which may leave the transaction open; where SQLite has
    // already rolled it back, there is nothing left to do and the error says only that.
    void rollback() noexcept
    {
        rollback_.tryExecuteStep();
        rollback_.tryReset();
    }
    int schemaVersion()
    {
        const StatementUse use(schemaVersion_);
        schemaVersion_.executeStep();
        return schemaVersion_.getColumn(0).getInt();
    }

  private:
    SQLite::Statement beginRead_;
    SQLite::Statement beginWrite_;
    SQLite::Statement commit_;
    SQLite::Statement rollback_;
    SQLite::Statement schemaVersion_;
};

// A transaction on the file, rolled back unless committed. A read has nothing to commit:
// ending it either way lets go of the file.
class TableRecordset::Transaction
{
  public:
    enum Kind { Read, Write };

    Transaction(TransactionStatements& statements, Kind kind) : statements_(statements)
    {
        statements_.begin(kind == Write);
    }
    ~Transaction()
    {
        if (!committed_)
            statements_.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        statements_.commit();
        committed_ = true;
    }

  private:
    TransactionStatements& statements_;
    bool committed_ = false;
};

// An edit in progress: its write transaction, the record it found under it and the values
// written so far.
struct TableRecordset::PendingEdit {
    explicit PendingEdit(TransactionStatements& statements)
        : transaction(statements, Transaction::Write)
    {
    }

    Transaction transaction;
    std::int64_t rowid = 0;
    std::vector<std::string> fieldNames; // in the order first written
    std::vector<FieldValue> values;      // the last value written to each
};

TableRecordset::TableRecordset(const std::string& databaseName, std::string_view tableName)
    : databaseName_(databaseName), database_(openExisting(databaseName))
{
    // The file opened is told by its device and inode. They are read from the name after the
    // open, so SQLite is asked whether the name still holds the file it opened.
    struct stat opened {
    };
    int moved = 0;
    if (::stat(databaseName_.c_str(), &opened) != 0 ||
        sqlite3_file_control(database_.getHandle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) !=
            SQLITE_OK ||
        moved != 0)
        throw DatabaseError(SQLITE_CANTOPEN,
                            "the file " + databaseName_ + " was replaced while it was opened");
    opened_ = {opened.st_dev, opened.st_ino};
    translatingErrors([&] {
        transactions_ = std::make_unique<TransactionStatements>(database_);
        // The schema version is the first read, of the file's header: a file that is no
        // database fails here with SQLITE_NOTADB rather than at the first seek.
        schema_ = std::make_unique<Schema>(database_, tableName, transactions_->schemaVersion());
    });
}

TableRecordset::~TableRecordset() = default;

void TableRecordset::setIndex(std::string_view indexName)
{
    translatingErrors([&] {
        const Schema::Index* index = schema_->index(indexName);
        if (!index && refreshSchema())
            index = schema_->index(indexName);
        if (!index)
            throw DatabaseError(SQLITE_ERROR,
                                schema_->table() + " has no index named " + std::string(indexName));
        if (!index->keyField)
            throw DatabaseError(SQLITE_ERROR,
                                "index " + index->name + " does not start with a field");
        index_ = index->name;
    });
}

void TableRecordset::seek(std::string_view comparison, std::string_view keyValue)
{
    if (comparison != "=")
        throw DatabaseError(SQLITE_ERROR, "seek supports only the comparison \"=\"");
    if (index_.empty())
        throw DatabaseError(SQLITE_MISUSE,
                            "seek on " + schema_->table() + " without a current index");
    // Leaving the record drops what was changed in it and not saved.
    abandonEdit();
    current_.reset();
    noMatch_ = true;
    translatingErrors([&] {
        // One read, so that the schema checked here is the one the seek runs under: a seek
        // by what the index covered once, through an index that no longer orders it, would
        // still run, by scanning it.
        const Transaction read(*transactions_, Transaction::Read);
        refreshSchema();
        std::string key(keyValue);
        if (const std::optional<std::int64_t> rowid =
                schema_->firstWithKey(schema_->indexNamed(index_), key)) {
            current_ =
                CurrentRecord{index_, std::move(key), *rowid, schema_->version(), dataVersion()};
            noMatch_ = false;
        }
    });
}

void TableRecordset::edit()
{
    if (!current_)
        throw DatabaseError(SQLITE_MISUSE,
                            "edit of " + schema_->table() + " without a current record");
    abandonEdit();
    translatingErrors([&] {
        const auto askedForLock = std::chrono::steady_clock::now();
        auto pending = std::make_unique<PendingEdit>(*transactions_);
        // The file's owner looks at the name before each activation (DataControl); when the
        // edit had to wait for the lock, another program may have put another file there
        // meanwhile. In WAL mode SQLite would write the file that is no longer at the name
        // into the journal beside the name, for the file now there to read as its own. SQLite
        // sleeps a millisecond at least before it asks for the lock again.
        if (std::chrono::steady_clock::now() - askedForLock >= std::chrono::milliseconds(1))
            requireFileAtName();
        // While the write lock is held no other program can change the file, so what is
        // found here holds until the edit ends. Nothing committed since the seek: the record
        // is the one the seek found.
        std::optional<std::int64_t> rowid = current_->rowid;
        if (dataVersion() != current_->dataVersion ||
            schema_->version() != current_->schemaVersion) {
            // A schema changed since the seek may have renamed or retyped what it used.
            if (transactions_->schemaVersion() != current_->schemaVersion)
                throw DatabaseError(SQLITE_SCHEMA, "another program changed the table " +
                                                       schema_->table() + " since the seek");
            // A program that rewrote the table (deleted its records and inserted them again)
            // gave their row ids to other records: the record is found again by its key.
            rowid = schema_->firstWithKey(schema_->indexNamed(current_->index), current_->key);
        }
        if (!schema_->addressable())
            throw DatabaseError(SQLITE_ERROR,
                                schema_->table() +
                                    " has columns named rowid, oid and _rowid_ and no INTEGER"
                                    " PRIMARY KEY that is the row id: its records cannot be"
                                    " told apart to be saved");
        if (!rowid)
            throw DatabaseError(SQLITE_ERROR, "another program removed the record of " +
                                                  schema_->table() + " with the key sought");
        pending->rowid = *rowid;
        edit_ = std::move(pending);
    });
}

Field TableRecordset::fields(std::string_view fieldName)
{
    // The seek and the edit keep the schema current.
    const Schema::Column* column = schema_->column(fieldName);
    if (!column)
        throw DatabaseError(SQLITE_ERROR,
                            schema_->table() + " has no field named " + std::string(fieldName));
    return Field(*this, column->name);
}

void TableRecordset::update()
{
    requireEdit();
    // The edit ends here whatever happens; on failure its transaction rolls back.
    const std::unique_ptr<PendingEdit> pending = std::move(edit_);
    translatingErrors([&] {
        if (!pending->fieldNames.empty()) {
            SQLite::Statement& statement = schema_->updateStatement(pending->fieldNames);
            const StatementUse use(statement);
            int parameter = 1;
            for (const FieldValue& value : pending->values)
                std::visit([&](const auto& v) { statement.bind(parameter++, v); }, value);
            statement.bind(parameter, pending->rowid);
            // SQLite counts only the rows this UPDATE itself changed, not those its triggers
            // did. None means a trigger ignored it; more, that the record was not addressed by its
            // row id alone.
            const int changed = statement.exec();
            if (changed != 1)
                throw DatabaseError(SQLITE_ERROR, "the save of " + schema_->table() + " changed " +
                                                      std::to_string(changed) +
                                                      " records instead of one");
        }
        pending->transaction.commit();
    });
    // In WAL mode the commit lands in the -wal file. Moving it into the database file now
    // makes the file alone hold the record, whatever ends the program afterwards; emptying
    // the -wal leaves nothing in it for another file put at the name to read. Another
    // program's open read may keep part of it back; the record is saved all the same.
    sqlite3_wal_checkpoint_v2(database_.getHandle(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                              nullptr);
}

bool TableRecordset::fileMoved() const
{
    // A look at the name alone, once an activation: SQLite's own check
    // (SQLITE_FCNTL_HAS_MOVED) looks the whole path up, at twice the cost.
    struct stat now {
    };
    return ::stat(databaseName_.c_str(), &now) != 0 || now.st_dev != opened_.device ||
           now.st_ino != opened_.inode;
}

unsigned int TableRecordset::dataVersion() const
{
    unsigned int version = 0;
    sqlite3_file_control(database_.getHandle(), "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

void TableRecordset::requireFileAtName() const
{
    if (fileMoved())
        throw DatabaseError(SQLITE_READONLY, "the file " + databaseName_ +
                                                 " was replaced or removed by another program");
}

const ColumnType& TableRecordset::typeOfEditedField(const std::string& fieldName) const
{
    requireEdit();
    const Schema::Column* column = schema_->column(fieldName);
    if (!column)
        throw DatabaseError(SQLITE_ERROR, "the field " + fieldName + " of " + schema_->table() +
                                              " was dropped or renamed by another program");
    return column->type;
}

void TableRecordset::writeField(const std::string& fieldName, FieldValue value)
{
    auto& names = edit_->fieldNames;
    const auto written = std::find(names.begin(), names.end(), fieldName);
    if (written != names.end()) {
        edit_->values[std::size_t(written - names.begin())] = std::move(value);
    } else {
        names.push_back(fieldName);
        edit_->values.push_back(std::move(value));
    }
}

void TableRecordset::requireEdit() const
{
    if (!edit_)
        throw DatabaseError(SQLITE_MISUSE, "no edit in progress on " + schema_->table());
}

void TableRecordset::abandonEdit()
{
    edit_.reset();
}

bool TableRecordset::refreshSchema()
{
    const int version = transactions_->schemaVersion();
    if (version == schema_->version())
        return false;
    schema_ = std::make_unique<Schema>(database_, schema_->table(), version);
    return true;
}

} // namespace rescalo
