#include "items/tablerecordset.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <algorithm>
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

} // namespace

struct TableRecordset::PendingEdit {
    PendingEdit(SQLite::Database& database, std::int64_t row)
        : transaction(database, SQLite::TransactionBehavior::IMMEDIATE), rowid(row)
    {
    }

    SQLite::Transaction transaction; // rolls back unless committed
    std::int64_t rowid;
    std::vector<std::pair<std::string, FieldValue>> values;
};

TableRecordset::TableRecordset(const std::string& databaseName, std::string_view tableName)
    : database_(openExisting(databaseName))
{
    translatingErrors([&] {
        // The first statement reads the file's header: a file that is no database fails
        // here with SQLITE_NOTADB rather than at the first seek.
        SQLite::Statement query(database_, "SELECT name FROM sqlite_master"
                                           " WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
        query.bind(1, std::string(tableName));
        if (!query.executeStep())
            throw DatabaseError(SQLITE_ERROR, "no such table: " + std::string(tableName));
        table_ = query.getColumn(0).getString();
    });
}

TableRecordset::~TableRecordset() = default;

void TableRecordset::setIndex(std::string_view indexName)
{
    translatingErrors([&] {
        SQLite::Statement query(database_,
                                "SELECT list.name, info.name, info.coll"
                                " FROM pragma_index_list(?1) AS list,"
                                "      pragma_index_xinfo(list.name) AS info"
                                " WHERE list.name = ?2 COLLATE NOCASE AND info.seqno = 0");
        query.bind(1, table_);
        query.bind(2, std::string(indexName));
        if (!query.executeStep())
            throw DatabaseError(SQLITE_ERROR,
                                table_ + " has no index named " + std::string(indexName));
        if (query.getColumn(1).isNull())
            throw DatabaseError(SQLITE_ERROR, "index " + query.getColumn(0).getString() +
                                                  " does not start with a field");
        index_ = query.getColumn(0).getString();
        keyField_ = query.getColumn(1).getString();
        keyCollation_ = query.getColumn(2).getString();
    });
}

void TableRecordset::seek(std::string_view comparison, std::string_view keyValue)
{
    if (comparison != "=")
        throw DatabaseError(SQLITE_ERROR, "seek supports only the comparison \"=\"");
    if (index_.empty())
        throw DatabaseError(SQLITE_MISUSE, "seek on " + table_ + " without a current index");
    // Leaving the record drops what was changed in it and not saved.
    abandonEdit();
    currentRowid_.reset();
    noMatch_ = true;
    translatingErrors([&] {
        // Compared as the index compares, so the index itself answers the seek.
        SQLite::Statement query(database_, "SELECT rowid FROM " + sqlIdentifier(table_) +
                                               " INDEXED BY " + sqlIdentifier(index_) + " WHERE " +
                                               sqlIdentifier(keyField_) + " = ?1 COLLATE " +
                                               sqlIdentifier(keyCollation_) + " LIMIT 1");
        query.bind(1, std::string(keyValue));
        if (query.executeStep()) {
            currentRowid_ = query.getColumn(0).getInt64();
            noMatch_ = false;
        }
    });
}

void TableRecordset::edit()
{
    if (!currentRowid_)
        throw DatabaseError(SQLITE_MISUSE, "edit of " + table_ + " without a current record");
    abandonEdit();
    translatingErrors([&] {
        // BEGIN IMMEDIATE: a record that another program is writing fails here, after the
        // busy timeout, instead of at the save.
        auto pending = std::make_unique<PendingEdit>(database_, *currentRowid_);
        SQLite::Statement stillThere(database_, "SELECT 1 FROM " + sqlIdentifier(table_) +
                                                    " WHERE rowid = ?1");
        stillThere.bind(1, *currentRowid_);
        if (!stillThere.executeStep())
            throw DatabaseError(SQLITE_ERROR, "the current record of " + table_ +
                                                  " was deleted by another program");
        edit_ = std::move(pending);
    });
}

Field TableRecordset::fields(std::string_view fieldName)
{
    return translatingErrors([&] {
        SQLite::Statement query(database_, "SELECT name, type FROM pragma_table_info(?1)"
                                           " WHERE name = ?2 COLLATE NOCASE");
        query.bind(1, table_);
        query.bind(2, std::string(fieldName));
        if (!query.executeStep())
            throw DatabaseError(SQLITE_ERROR,
                                table_ + " has no field named " + std::string(fieldName));
        return Field(*this, query.getColumn(0).getString(),
                     ColumnType::fromDeclaration(query.getColumn(1).getString()));
    });
}

void TableRecordset::update()
{
    requireEdit();
    // The edit ends here whatever happens; on failure its transaction rolls back.
    const std::unique_ptr<PendingEdit> pending = std::move(edit_);
    translatingErrors([&] {
        if (!pending->values.empty()) {
            std::string sql = "UPDATE " + sqlIdentifier(table_) + " SET ";
            for (std::size_t i = 0; i < pending->values.size(); ++i)
                sql += (i ? ", " : "") + sqlIdentifier(pending->values[i].first) + " = ?";
            sql += " WHERE rowid = ?";

            SQLite::Statement statement(database_, sql);
            int parameter = 1;
            for (const auto& [name, value] : pending->values)
                std::visit([&](const auto& v) { statement.bind(parameter++, v); }, value);
            statement.bind(parameter, pending->rowid);
            statement.exec();
        }
        pending->transaction.commit();
    });
}

void TableRecordset::requireEdit() const
{
    if (!edit_)
        throw DatabaseError(SQLITE_MISUSE, "no edit in progress on " + table_);
}

void TableRecordset::writeField(const std::string& fieldName, FieldValue value)
{
    auto& values = edit_->values;
    const auto written = std::find_if(values.begin(), values.end(),
                                      [&](const auto& entry) { return entry.first == fieldName; });
    if (written != values.end())
        written->second = std::move(value);
    else
        values.emplace_back(fieldName, std::move(value));
}

void TableRecordset::abandonEdit()
{
    edit_.reset();
}

} // namespace rescalo
