#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

// A fresh copy of the sample game database, built from items/tavrel9.sql in a temporary
// folder that is the working folder for as long as the copy lives (the packs look for the
// file there, by name alone).
class SampleDatabase
{
  public:
    static constexpr const char* FileName = "tavrel9.qdb";

    SampleDatabase();
    ~SampleDatabase();
    SampleDatabase(const SampleDatabase&) = delete;
    SampleDatabase& operator=(const SampleDatabase&) = delete;

    QString filePath() const;
    QByteArray fileBytes() const;
    void replaceFile(const QByteArray& bytes) const;

    // Runs SQL through a connection of its own, as another program would.
    void execute(const QString& sql) const;
    std::int64_t rowidOf(const QString& table, const QString& keyField, const QString& key) const;

    // The schema and every field of every record, keyed "table/rowid/field" (and
    // "schema/name") with the value as "type:text", so two dumps can be diffed.
    QMap<QString, QString> dump() const;

  private:
    QTemporaryDir folder_;
    QString previousFolder_;
};

// The entries of `after` that differ from `before` or are new in it, and those gone from it
// (with the value "gone").
QMap<QString, QString> changedEntries(const QMap<QString, QString>& before,
                                      const QMap<QString, QString>& after);
