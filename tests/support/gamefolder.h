#pragma once

// The one maker of test databases: a game folder made the working folder (the packs look for
// the database there, by name alone), the sample game database built in it from
// items/tavrel9.sql, and the views of it that the tests compare.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

namespace rescalo::testing
{

inline constexpr int RecordsPerTable = 1'000'000;

// Writes the sample database at path. With big, the two tables that the packs edit grow to
// RecordsPerTable records each with generated ones; the seven item keys stay unique.
void createGameDatabase(const QString& path, bool big = false);

// A temporary folder made the working folder for as long as it lives.
class GameFolder
{
  public:
    static constexpr const char* FileName = "tavrel9.qdb";

    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // The game's database in the working folder.
    static QString databasePath();
    // Creates the database from the sample, then runs sql on it (empty: nothing more).
    void createSampleDatabase(const QString& sql = {});

    QByteArray fileBytes() const;
    void replaceFile(const QByteArray& bytes) const;
    // Runs SQL through a connection of its own, as another program would.
    void execute(const QString& sql) const;
    // Makes table again from its own CREATE TABLE statement with `declaration` replaced by
    // `replacement` (it must be there), keeping its records, their row ids and its indexes.
    void redeclareTable(const QString& table, const QString& declaration,
                        const QString& replacement) const;
    std::int64_t rowidOf(const QString& table, const QString& keyField, const QString& key) const;

    // The schema and every field of every record, keyed "table/rowid/field" (and
    // "schema/name") with the value as "type:text", so two dumps can be diffed. Read in one
    // transaction, waiting for another program's lock; any failure throws.
    QMap<QString, QString> dump() const;

  private:
    QString previous_;
    QTemporaryDir dir_;
};

// The entries of `after` that differ from `before` or are new in it, and those gone from it
// (with the value "gone").
QMap<QString, QString> changedEntries(const QMap<QString, QString>& before,
                                      const QMap<QString, QString>& after);

// Every record of every table of the database file: "Table#rowid" -> field -> quote(value).
// Read in one transaction, waiting for another program's lock; any failure throws.
using DatabaseDump = QMap<QString, QMap<QString, QString>>;
DatabaseDump dumpDatabase();
QStringList dumpLines(const DatabaseDump& dump);

} // namespace rescalo::testing
