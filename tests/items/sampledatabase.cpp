/*
 * Builds a throwaway SQLite copy of the sample game database and gives the tests ways to read,
 * overwrite, query and snapshot it. The constructor runs the whole tavrel9.sql script into a new
 * file inside a QTemporaryDir, and only then makes that folder the working folder; the destructor
 * restores the earlier one. Every other method opens a short-lived connection of its own by full
 * path, so none of them keeps the file open between calls. dump flattens the schema and every
 * record into one sorted map, and changedEntries diffs two such maps.
 */
#include "sampledatabase.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace
{

// Throws rather than returning an empty array, so an unreadable file is never mistaken for an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// getText gives the column's value as text, so integers and reals come out as their decimal text;
// dump records the storage class separately.
QString text(const SQLite::Column& column)
{
    return QString::fromUtf8(column.getText());
}

} // namespace

// previousFolder_ is captured in the initializer, before anything moves the working folder. The
// script runs before setCurrent, so if it throws the working folder stays as it was: a constructor
// that throws runs no destructor, and nothing here would need restoring.
SampleDatabase::SampleDatabase() : previousFolder_(QDir::currentPath())
{
    if (!folder_.isValid())
        throw std::runtime_error("no temporary folder");
    const QByteArray sql = readAll(QStringLiteral(RESCALO_SOURCE_DIR "/items/tavrel9.sql"));
    SQLite::Database database(filePath().toStdString(),
                              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    database.exec(sql.constData());
    QDir::setCurrent(folder_.path());
}

SampleDatabase::~SampleDatabase()
{
    QDir::setCurrent(previousFolder_);
}

QString SampleDatabase::filePath() const
{
    return folder_.filePath(QString::fromLatin1(FileName));
}

QByteArray SampleDatabase::fileBytes() const
{
    return readAll(filePath());
}

void SampleDatabase::replaceFile(const QByteArray& bytes) const
{
    QFile file(filePath());
    // Truncate so that a shorter replacement leaves no tail of the old file; a short write counts
    // as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the database file");
}

void SampleDatabase::execute(const QString& sql) const
{
    SQLite::Database database(filePath().toStdString(), SQLite::OPEN_READWRITE);
    database.exec(sql.toStdString());
}

std::int64_t SampleDatabase::rowidOf(const QString& table, const QString& keyField,
                                     const QString& key) const
{
    SQLite::Database database(filePath().toStdString(), SQLite::OPEN_READONLY);
    // Identifiers cannot be bound, so the table and field names are spliced in between double
    // quotes; only the key is a bound parameter. The first matching row is taken.
    SQLite::Statement query(database, QStringLiteral("SELECT rowid FROM \"%1\" WHERE \"%2\" = ?")
                                          .arg(table, keyField)
                                          .toStdString());
    query.bind(1, key.toStdString());
    if (!query.executeStep())
        throw std::runtime_error("no record " + key.toStdString());
    return query.getColumn(0).getInt64();
}

QMap<QString, QString> SampleDatabase::dump() const
{
    QMap<QString, QString> entries;
    SQLite::Database database(filePath().toStdString(), SQLite::OPEN_READONLY);
    QStringList tables;
    // Indexes and triggers get schema entries as well, but only entries of type table are walked
    // for records.
    SQLite::Statement schema(database, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    while (schema.executeStep()) {
        entries.insert("schema/" + text(schema.getColumn(1)), text(schema.getColumn(2)));
        if (text(schema.getColumn(0)) == u"table")
            tables << text(schema.getColumn(1));
    }
    for (const QString& table : tables) {
        SQLite::Statement records(
            database,
            QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table).toStdString());
        while (records.executeStep()) {
            const QString prefix = table + '/' + text(records.getColumn(0)) + '/';
            for (int i = 1; i < records.getColumnCount(); ++i) {
                const SQLite::Column field = records.getColumn(i);
                // The storage class of the stored value is recorded, not the declared type, so the
                // text "100" dumps as text:100 and the number 100 as integer:100.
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
    // The contains check catches a new key whose value is empty, because value() also returns an
    // empty QString for a key that is missing.
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value() || !before.contains(it.key()))
            changes.insert(it.key(), it.value());
    // A key found only in before is reported with the value "gone".
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            changes.insert(it.key(), QStringLiteral("gone"));
    return changes;
}
