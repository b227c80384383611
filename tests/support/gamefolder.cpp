/*
 * Builds the sample game database from the SQL script in the source tree and runs each test in a
 * temporary folder made the working folder, where databasePath finds the file by name. Every
 * helper opens a SQLite connection of its own and closes it on return. The two dumps read the
 * whole file inside one read transaction and key each record by a row id expression that rowIdOf
 * chooses around columns that shadow it, giving sorted maps that can be compared entry by entry.
 */
#include "tests/support/gamefolder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFile>

#include <stdexcept>
#include <string>

namespace rescalo::testing
{

namespace
{

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

QString text(const SQLite::Column& column)
{
    return QString::fromUtf8(column.getText());
}

std::string quoted(const std::string& identifier)
{
    // Doubles each embedded quote, so a"b becomes "a""b" and any name can stand in SQL as an
    // identifier.
    std::string text = "\"";
    for (char c : identifier)
        text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + '"';
}

// How a query names the row id of table: a table may declare columns called rowid, oid or
// _rowid_, which then mean the column. The tests plant such tables, and a dump keyed by a
// column that many records share would hide the records behind one another.
std::string rowIdOf(SQLite::Database& database, const std::string& table)
{
    QStringList declared;
    QString integerKey;
    // pk is the column's position in the primary key, zero for columns outside it.
    SQLite::Statement columns(database, "SELECT name, type, pk FROM pragma_table_info(?1)");
    columns.bind(1, table);
    int keyColumns = 0;
    while (columns.executeStep()) {
        // Lowercased because SQLite matches column names regardless of case, so a column named
        // RowID also hides rowid.
        declared << text(columns.getColumn(0)).toLower();
        if (columns.getColumn(2).getInt() > 0) {
            ++keyColumns;
            if (text(columns.getColumn(1)).compare(u"INTEGER", Qt::CaseInsensitive) == 0)
                integerKey = text(columns.getColumn(0));
        }
    }
    // The first alias not taken by a column wins: a table with columns rowid and oid gets _rowid_.
    for (const char* name : {"rowid", "oid", "_rowid_"})
        if (!declared.contains(QLatin1String(name)))
            return name;
    // A lone INTEGER PRIMARY KEY column is SQLite's alias for the row id, so its own name reads
    // the same value; a composite key or another type does not qualify.
    if (keyColumns == 1 && !integerKey.isEmpty())
        return quoted(integerKey.toStdString());
    throw std::runtime_error(table + " declares every name of the row id and has no integer key");
}

// A consistent view of the file, as another program reads it: waits for a writer's lock
// rather than fail, and reads every table in one transaction, so that a commit landing
// meanwhile shows whole or not at all.
class ReadSnapshot
{
  public:
    explicit ReadSnapshot(const QString& path)
        : database(path.toStdString(), SQLite::OPEN_READONLY, 5000)
    {
        // A deferred BEGIN: the first query takes the read lock and with it the snapshot, which
        // every later query shares.
        database.exec("BEGIN");
    }
    // tryExec reports failure by its return value instead of throwing, so the destructor cannot
    // throw.
    ~ReadSnapshot() { database.tryExec("COMMIT"); }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    SQLite::Database database;
};

QStringList tablesOf(SQLite::Database& database)
{
    QStringList tables;
    SQLite::Statement query(database, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (query.executeStep())
        tables << text(query.getColumn(0));
    return tables;
}

} // namespace

void createGameDatabase(const QString& path, bool big)
{
    const QByteArray sample = readAll(QStringLiteral(RESCALO_SOURCE_DIR "/items/tavrel9.sql"));
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // exec runs each statement of the script in turn and throws at the first that fails.
    database.exec(sample.toStdString());
    if (!big)
        return;
    // Writes go on without waiting for the disk while the large tables are filled.
    database.exec("PRAGMA synchronous = OFF");
    // With RecordsPerTable at 1,000,000 the generator counts i from 1 to 999,991.
    const std::string count = std::to_string(RecordsPerTable - 9);
    database.exec("BEGIN");
    // Every field follows from i: i = 15 gives Saude 15, Moral 105 % 100 = 5, Salario 515, and a
    // Nome that no other generated record shares.
    database.exec("INSERT INTO Contratados (Nome, Profissao, Saude, Moral, Salario, Aposentado)"
                  " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  count +
                  ") SELECT 'Tripulante ' || i, 'Profissao ' || i, i % 100, i * 7 % 100,"
                  " 500 + i % 1000, 'N' FROM n");
    // Peso is a real, i % 500 + 0.5: i = 501 gives 1.5.
    database.exec("INSERT INTO Nave (Pesquisa, Descricao, Estado, Activo, Peso)"
                  " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  count +
                  ") SELECT 'P' || i, 'Componente ' || i, i % 100, 'N', i % 500 + 0.5 FROM n");
    database.exec("COMMIT");
}

GameFolder::GameFolder() : previous_(QDir::currentPath())
{
    // A failure here throws before the working folder has changed.
    if (!dir_.isValid() || !QDir::setCurrent(dir_.path()))
        throw std::runtime_error("cannot make a temporary game folder");
}

GameFolder::~GameFolder()
{
    // Runs before the members are destroyed, so the working folder moves away before dir_ removes
    // the temporary folder.
    QDir::setCurrent(previous_);
}

QString GameFolder::databasePath()
{
    // Resolved against the folder that is current at the call, so it names this folder's file only
    // while a GameFolder lives.
    return QDir::current().filePath(QString::fromLatin1(FileName));
}

void GameFolder::createSampleDatabase(const QString& sql)
{
    createGameDatabase(databasePath());
    if (!sql.isEmpty())
        execute(sql);
}

QByteArray GameFolder::fileBytes() const
{
    return readAll(databasePath());
}

void GameFolder::replaceFile(const QByteArray& bytes) const
{
    QFile file(databasePath());
    // A short write fails like a failed open; Truncate drops any bytes past the new length.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the database file");
}

void GameFolder::execute(const QString& sql) const
{
    // The connection closes at the end of the call, so statements run outside an explicit
    // transaction are committed by then.
    SQLite::Database database(databasePath().toStdString(), SQLite::OPEN_READWRITE);
    database.exec(sql.toStdString());
}

std::int64_t GameFolder::rowidOf(const QString& table, const QString& keyField,
                                 const QString& key) const
{
    SQLite::Database database(databasePath().toStdString(), SQLite::OPEN_READONLY);
    const std::string name = table.toStdString();
    // The key is bound as text; when several records match, the first the query yields is
    // returned.
    SQLite::Statement query(database, "SELECT " + rowIdOf(database, name) + " FROM " +
                                          quoted(name) + " WHERE " +
                                          quoted(keyField.toStdString()) + " = ?");
    query.bind(1, key.toStdString());
    if (!query.executeStep())
        throw std::runtime_error("no record " + key.toStdString());
    return query.getColumn(0).getInt64();
}

void GameFolder::redeclareTable(const QString& table, const QString& declaration,
                                const QString& replacement) const
{
    SQLite::Database database(databasePath().toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Statement schema(database, "SELECT type, sql FROM sqlite_master"
                                       " WHERE tbl_name = ?1 AND sql IS NOT NULL");
    schema.bind(1, table.toStdString());
    QString create;
    QStringList indexes;
    // The table's own statement goes to create, and every other entry that names the table goes to
    // indexes.
    while (schema.executeStep()) {
        if (text(schema.getColumn(0)) == u"table")
            create = text(schema.getColumn(1));
        else
            indexes << text(schema.getColumn(1));
    }
    if (!create.contains(declaration))
        throw std::runtime_error("the declaration of " + table.toStdString() + " has no " +
                                 declaration.toStdString());
    // Every occurrence of declaration is replaced, not only the first.
    create.replace(declaration, replacement);
    const std::string name = quoted(table.toStdString());
    database.exec("BEGIN");
    // The indexes follow the renamed table and are dropped with it, so their saved statements can
    // run only after the DROP, once their names are free.
    database.exec("ALTER TABLE " + name + " RENAME TO RedeclaredTable");
    database.exec(create.toStdString());
    // SELECT * copies by position, so the replacement must keep the columns and their order.
    database.exec("INSERT INTO " + name + " SELECT * FROM RedeclaredTable");
    database.exec("DROP TABLE RedeclaredTable");
    for (const QString& index : indexes)
        database.exec(index.toStdString());
    database.exec("COMMIT");
}

QMap<QString, QString> GameFolder::dump() const
{
    QMap<QString, QString> entries;
    ReadSnapshot snapshot(databasePath());
    SQLite::Database& database = snapshot.database;
    // Every schema object, indexes and triggers included, keyed by its name.
    SQLite::Statement schema(database, "SELECT name, sql FROM sqlite_master ORDER BY name");
    while (schema.executeStep())
        entries.insert("schema/" + text(schema.getColumn(0)), text(schema.getColumn(1)));
    for (const QString& table : tablesOf(database)) {
        const std::string name = table.toStdString();
        SQLite::Statement records(database,
                                  "SELECT " + rowIdOf(database, name) + ", * FROM " + quoted(name));
        while (records.executeStep()) {
            // For Nave with row id 5 the prefix is Nave/5/, and a Peso of 1.5 becomes Nave/5/Peso
            // = real:1.5.
            const QString prefix = table + '/' + text(records.getColumn(0)) + '/';
            for (int i = 1; i < records.getColumnCount(); ++i) {
                const SQLite::Column field = records.getColumn(i);
                // The type is read per value, so a column holding mixed types shows each as
                // stored.
                const char* type = field.isInteger() ? "integer"
                                   : field.isFloat() ? "real"
                                   : field.isText()  ? "text"
                                   : field.isNull()  ? "null"
                                                     : "blob";
                entries.insert(prefix + QString::fromUtf8(field.getName()),
                               QString::fromLatin1(type) + ':' + text(field));
            }
        }
    }
    return entries;
}

QMap<QString, QString> changedEntries(const QMap<QString, QString>& before,
                                      const QMap<QString, QString>& after)
{
    QMap<QString, QString> changes;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value() || !before.contains(it.key()))
            changes.insert(it.key(), it.value());
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            changes.insert(it.key(), QStringLiteral("gone"));
    return changes;
}

DatabaseDump dumpDatabase()
{
    DatabaseDump dump;
    ReadSnapshot snapshot(GameFolder::databasePath());
    SQLite::Database& database = snapshot.database;
    for (const QString& table : tablesOf(database)) {
        const std::string name = table.toStdString();
        // Prepared only for its column names and never stepped.
        SQLite::Statement columns(database, "SELECT * FROM " + quoted(name));
        std::string select = "SELECT " + rowIdOf(database, name);
        for (int i = 0; i < columns.getColumnCount(); ++i)
            select += ", quote(" + quoted(columns.getColumnName(i)) + ")";
        SQLite::Statement rows(database, select + " FROM " + quoted(name));
        while (rows.executeStep()) {
            QMap<QString, QString> fields;
            for (int i = 0; i < columns.getColumnCount(); ++i)
                fields[QString::fromUtf8(columns.getColumnName(i))] = text(rows.getColumn(i + 1));
            dump[table + '#' + text(rows.getColumn(0))] = fields;
        }
    }
    return dump;
}

QStringList dumpLines(const DatabaseDump& dump)
{
    QStringList lines;
    for (auto record = dump.begin(); record != dump.end(); ++record) {
        QStringList fields;
        for (auto field = record->begin(); field != record->end(); ++field)
            fields << field.key() + QLatin1Char('=') + field.value();
        // QMap iterates in key order, so lines sort as text, Nave#10 before Nave#9, each with its
        // fields in alphabetical order.
        lines << record.key() + QLatin1Char(' ') + fields.join(QLatin1Char(' '));
    }
    return lines;
}

} // namespace rescalo::testing
