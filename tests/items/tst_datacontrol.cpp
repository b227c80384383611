/*
 * Drives DataControl and its TableRecordset through the steps of a pack activation: bind,
 * setIndex, seek, edit, the field writes and the save. Each run works on a fresh sample game
 * database that init builds before every test row and cleanup drops. Each test snapshots the file,
 * as raw bytes or as a dump of table/rowid/field entries, runs the steps and compares afterwards.
 * It checks both which step throws, with which SQLite code, and that only the intended fields, or
 * nothing at all, reach the file. Separate SQLite connections (LockHolder) stand in for other
 * programs.
 */
#include "items/datacontrol.h"
#include "packs/packs.h"
#include "tests/support/busywaithook.h"
#include "tests/support/gamefolder.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <cstdio>
#include <functional>
#include <optional>

using namespace rescalo;
using namespace rescalo::testing;

namespace
{

// What an item of each kind touches, as the activation will use it.
struct ItemTarget {
    // control and table are what DataControl is constructed with; index is the name passed to
    // setIndex.
    const char* control;
    const char* table;
    const char* index;
    const char* keyField; // the field the index covers, for the test's own look-ups
};

// Hospital items go to the crew table Contratados; every other kind is handled as an Oficina item
// on Nave.
ItemTarget targetOf(ItemKind kind)
{
    if (kind == HospitalItem)
        return {"Hospital", "Contratados", "IndProf", "Profissao"};
    return {"Oficina", "Nave", "IndPesquisa", "Pesquisa"};
}

// Uses the view's size, since a string_view need not be null-terminated.
QString qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A field write as a test row gives it: an int is the 16-bit integer, a string the text.
void setField(TableRecordset& recordset, const QString& field, const QVariant& value)
{
    Field target = recordset.fields(utf8(field));
    // The int is cast to int16_t, so a row's int must fit 16 bits to reach the field as written.
    // Any other variant, numbers held in strings included, is written as text.
    if (value.typeId() == QMetaType::Int)
        target.setValue(std::int16_t(value.toInt()));
    else
        target.setValue(utf8(value.toString()));
}

// Another program's connection that holds the file's write lock (or, exclusive, keeps
// readers out too) until it commits or goes away.
class LockHolder
{
  public:
    // BEGIN IMMEDIATE takes the write lock at once; EXCLUSIVE takes it as well. The optional SQL
    // runs inside that transaction, so other connections do not see its changes until commit.
    LockHolder(const QString& path, const QString& sqlInsideLock, bool exclusive = false)
        : database_(path.toStdString(), SQLite::OPEN_READWRITE)
    {
        database_.exec(exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
        if (!sqlInsideLock.isEmpty())
            database_.exec(sqlInsideLock.toStdString());
    }
    // Without a commit, destruction rolls back, so letting a holder go out of scope leaves the
    // file as it was before its SQL.
    ~LockHolder()
    {
        if (!committed_)
            database_.exec("ROLLBACK");
    }
    void commit()
    {
        database_.exec("COMMIT");
        // committed_ is set only after COMMIT succeeds, so a failed commit still leaves the
        // rollback to the destructor.
        committed_ = true;
    }

  private:
    SQLite::Database database_;
    bool committed_ = false;
};

// True when a fresh connection takes the write lock at once: nothing of ours holds it.
bool writeLockIsFree(const QString& path)
{
    // A connection of its own, separate from the control's, so it competes for the lock the way
    // another program would. If the control left a write transaction open, BEGIN IMMEDIATE throws
    // and the result is false.
    SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE);
    try {
        other.exec("BEGIN IMMEDIATE");
        other.exec("ROLLBACK");
        return true;
    } catch (const SQLite::Exception&) {
        return false;
    }
}

// The dump entries of one record's saved fields, given as "Field=type:value".
QMap<QString, QString> savedEntries(const QString& record, const QStringList& savedFields)
{
    // Each "Field=type:value" is split at its first '='. The part before is appended to the record
    // prefix, and the rest is the expected value. Example: the record "Nave/5/" and
    // "Estado=integer:100" give the entry Nave/5/Estado → integer:100.
    QMap<QString, QString> entries;
    for (const QString& saved : savedFields)
        entries.insert(record + saved.section('=', 0, 0), saved.section('=', 1));
    return entries;
}

// How the file differs from the sample. In RowIdNamesTaken*, UpdatesIgnored and
// *UniqueReplace, Nave's records cannot be saved: every name of the row id is a column
// holding 1 in each record, and the table has no INTEGER PRIMARY KEY, or one declared DESC,
// which is not the row id; or a trigger ignores every change of the table; or another
// component is already at Estado 100 and Activo 'N', and a UNIQUE constraint on Estado (or on
// Estado and Activo) would replace it, deleting it. In LockedAtBind another program holds
// the file exclusively while the control binds, and lets go before the steps.
enum class FileState {
    Sample,
    Missing,
    RandomBytes,
    Empty,
    RowIdNamesTakenNoKey,
    RowIdNamesTakenKeyDesc,
    UpdatesIgnored,
    ColumnUniqueReplace,
    TableUniqueReplace,
    LockedAtBind
};
// Names the stage of runSteps that failed; None is what the tests compare against when no step
// failed.
enum class Step { Bind, SetIndex, Seek, Edit, Field, Save, None };

using Failures = QList<QPair<Step, int>>;

// The steps of an activation, each run even after a failure as the activation runs them,
// except that the record is edited only after a seek that found it; the failures in order.
Failures runSteps(DataControl& control, const QString& index, const QString& comparison,
                  const QString& key, const QList<QPair<QString, QVariant>>& writes,
                  const std::function<void()>& afterSeek = {})
{
    Failures failures;
    // Only DatabaseError is recorded; any other exception escapes and fails the test.
    const auto attempt = [&](Step step, const std::function<void()>& action) {
        try {
            action();
        } catch (const DatabaseError& error) {
            failures.append({step, error.code()});
        }
    };
    // bind() itself is not wrapped by the callers, so a failed bind shows here: the first
    // recordset() call throws with that bind's code, and the failure is recorded as the Bind step.
    attempt(Step::Bind, [&] { control.recordset(); });
    attempt(Step::SetIndex, [&] { control.recordset().setIndex(utf8(index)); });
    attempt(Step::Seek, [&] { control.recordset().seek(utf8(comparison), utf8(key)); });
    // afterSeek lets a test change the file between the seek and the edit, the gap an activation
    // leaves open.
    if (afterSeek)
        afterSeek();
    // Edit, writes and save run only when nothing has failed yet and the seek found a record. A
    // miss is not a failure, so it records nothing.
    if (failures.isEmpty() && !control.recordset().noMatch()) {
        attempt(Step::Edit, [&] { control.recordset().edit(); });
        // Each write is a separate attempt, so a refused field stops neither the later writes nor
        // the save.
        for (const auto& [field, value] : writes)
            attempt(Step::Field, [&] { setField(control.recordset(), field, value); });
        attempt(Step::Save, [&] { control.updateRecord(); });
    }
    return failures;
}

} // namespace

// Registered so that both enums can be QTest data columns.
Q_DECLARE_METATYPE(FileState)
Q_DECLARE_METATYPE(Step)

class TestDataControl : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void seekAndSaveChangeOnlyTheItemFields_data();
    void seekAndSaveChangeOnlyTheItemFields();
    void absentKeyMatchesNothing_data();
    void absentKeyMatchesNothing();
    void failureLeavesFileUntouched_data();
    void failureLeavesFileUntouched();
    void lockedRecordFailsEditUntilReleased_data();
    void lockedRecordFailsEditUntilReleased();
    void goodWritesAreSavedPastARefusedOne_data();
    void goodWritesAreSavedPastARefusedOne();
    void abandonedEditIsRolledBack_data();
    void abandonedEditIsRolledBack();
    void schemaChangedAfterBind_data();
    void schemaChangedAfterBind();
    void fileReplacedWhileBound_data();
    void fileReplacedWhileBound();

  private:
    // optional, so that init and cleanup can build a fresh folder and drop it around every test
    // row.
    std::optional<GameFolder> sample_;
};

void TestDataControl::init()
{
    sample_.emplace();
    sample_->createSampleDatabase();
}

void TestDataControl::cleanup()
{
    sample_.reset();
}

void TestDataControl::seekAndSaveChangeOnlyTheItemFields_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    // One row per pack definition, named after its program, seeking that pack's own item key.
    for (const PackDefinition& pack : packDefinitions)
        QTest::newRow(pack.programName.data()) << int(pack.kind) << qstring(pack.itemKey);
}

void TestDataControl::seekAndSaveChangeOnlyTheItemFields()
{
    QFETCH(int, kind);
    QFETCH(QString, key);
    const ItemTarget target = targetOf(ItemKind(kind));
    const QMap<QString, QString> before = sample_->dump();
    // The row id is looked up before the save; the expected entries are keyed by it.
    const QString record = QStringLiteral("%1/%2/")
                               .arg(target.table)
                               .arg(sample_->rowidOf(target.table, target.keyField, key));

    QMap<QString, QString> expected;
    {
        // The control lives in its own block, so it is destroyed, and lets go of the file, before
        // the dump that follows.
        DataControl control(target.control, target.table);
        control.bind();
        QVERIFY(control.hasRecordset());
        control.recordset().setIndex(target.index);
        control.recordset().seek("=", utf8(key));
        QVERIFY(!control.recordset().noMatch());
        control.recordset().edit();
        // Hospital items set only Saude, and Oficina items set Estado and Activo. The expected map
        // lists exactly those entries, so any other change anywhere in the dump fails the
        // comparison.
        if (kind == HospitalItem) {
            control.recordset().fields("Saude").setValue(std::int16_t{100});
            expected.insert(record + "Saude", "integer:100");
        } else {
            control.recordset().fields("Estado").setValue(std::int16_t{100});
            control.recordset().fields("Activo").setValue("S");
            expected.insert(record + "Estado", "integer:100");
            expected.insert(record + "Activo", "text:S");
        }
        control.updateRecord();
    }
    QCOMPARE(changedEntries(before, sample_->dump()), expected);
}

void TestDataControl::absentKeyMatchesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("deleteRecordFirst");
    // Each pack's real key, with its record deleted first through another connection, so that the
    // seek misses a key that really names an item.
    for (const PackDefinition& pack : packDefinitions)
        QTest::newRow(pack.programName.data()) << int(pack.kind) << qstring(pack.itemKey) << true;
    // Keys only near a stored one: "=" is exact.
    QTest::newRow("other case") << int(HospitalItem) << "piloto" << false;
    QTest::newRow("trailing blank") << int(HospitalItem) << "Piloto " << false;
    QTest::newRow("prefix") << int(OficinaItem) << "CPU" << false;
}

void TestDataControl::absentKeyMatchesNothing()
{
    QFETCH(int, kind);
    QFETCH(QString, key);
    QFETCH(bool, deleteRecordFirst);
    const ItemTarget target = targetOf(ItemKind(kind));
    if (deleteRecordFirst)
        sample_->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = '%3'")
                             .arg(target.table, target.keyField, key));
    // Bytes, not a dump: the miss and the refused edit must leave the file identical byte for
    // byte.
    const QByteArray before = sample_->fileBytes();
    {
        DataControl control(target.control, target.table);
        control.bind();
        TableRecordset& recordset = control.recordset();
        recordset.setIndex(target.index);
        recordset.seek("=", utf8(key));
        QVERIFY(recordset.noMatch());
        try {
            // An edit after a miss must be refused as SQLITE_MISUSE rather than starting a write
            // with no current record.
            recordset.edit();
            QFAIL("edit without a current record");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.code(), SQLITE_MISUSE);
        }
    }
    QCOMPARE(sample_->fileBytes(), before);
}

void TestDataControl::failureLeavesFileUntouched_data()
{
    QTest::addColumn<FileState>("fileState");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Step>("failingStep");
    QTest::addColumn<int>("code");

    // The key is chosen by table: Piloto for Contratados, CPU2 for any other table, so rows that
    // get past the seek find a sample record.
    const auto row = [](const char* name, FileState state, const char* table, const char* index,
                        const char* comparison, const char* field, const QVariant& value, Step step,
                        int code) {
        const bool crew = QByteArray(table) == "Contratados";
        QTest::newRow(name) << state << table << index << comparison << (crew ? "Piloto" : "CPU2")
                            << field << value << step << code;
    };
    const QVariant hundred(100);
    row("missing file", FileState::Missing, "Nave", "IndPesquisa", "=", "Estado", hundred,
        Step::Bind, SQLITE_CANTOPEN);
    row("random bytes", FileState::RandomBytes, "Nave", "IndPesquisa", "=", "Estado", hundred,
        Step::Bind, SQLITE_NOTADB);
    row("empty file", FileState::Empty, "Contratados", "IndProf", "=", "Saude", hundred, Step::Bind,
        SQLITE_ERROR);
    row("missing table", FileState::Sample, "Armazem", "IndPesquisa", "=", "Estado", hundred,
        Step::Bind, SQLITE_ERROR);
    // A table name with embedded quotes must be refused at bind as an unknown table; the unchanged
    // bytes show that Nave survives.
    row("table name as SQL", FileState::Sample, "Nave\"; DROP TABLE \"Nave", "IndPesquisa", "=",
        "Estado", hundred, Step::Bind, SQLITE_ERROR);
    row("missing index", FileState::Sample, "Nave", "IndCodigo", "=", "Estado", hundred,
        Step::SetIndex, SQLITE_ERROR);
    // IndProf exists but belongs to Contratados, so it must not be accepted for Nave.
    row("index of another table", FileState::Sample, "Nave", "IndProf", "=", "Estado", hundred,
        Step::SetIndex, SQLITE_ERROR);
    row("comparison other than =", FileState::Sample, "Nave", "IndPesquisa", ">=", "Estado",
        hundred, Step::Seek, SQLITE_ERROR);
    // The Field rows fail at the write. The save still runs after it and must leave the bytes
    // unchanged.
    row("missing field", FileState::Sample, "Nave", "IndPesquisa", "=", "Estad", hundred,
        Step::Field, SQLITE_ERROR);
    row("field name as SQL", FileState::Sample, "Nave", "IndPesquisa", "=",
        "Estado\" = 0, \"Activo", hundred, Step::Field, SQLITE_ERROR);
    row("letter into SMALLINT", FileState::Sample, "Contratados", "IndProf", "=", "Saude",
        QVariant("S"), Step::Field, SQLITE_ERROR);
    row("beyond SMALLINT", FileState::Sample, "Nave", "IndPesquisa", "=", "Estado",
        QVariant("40000"), Step::Field, SQLITE_ERROR);
    row("two letters into TEXT(1)", FileState::Sample, "Nave", "IndPesquisa", "=", "Activo",
        QVariant("SS"), Step::Field, SQLITE_ERROR);
    row("number into TEXT(1)", FileState::Sample, "Nave", "IndPesquisa", "=", "Activo", hundred,
        Step::Field, SQLITE_ERROR);
    // Profissao is the field IndProf covers, so giving Piloto the key Copiloto passes the field
    // write and is refused only by the save.
    row("save breaks the unique key", FileState::Sample, "Contratados", "IndProf", "=", "Profissao",
        QVariant("Copiloto"), Step::Save, SQLITE_CONSTRAINT);
    row("every row id name a column, no INTEGER PRIMARY KEY", FileState::RowIdNamesTakenNoKey,
        "Nave", "IndPesquisa", "=", "Estado", hundred, Step::Edit, SQLITE_ERROR);
    row("every row id name a column, INTEGER PRIMARY KEY DESC", FileState::RowIdNamesTakenKeyDesc,
        "Nave", "IndPesquisa", "=", "Estado", hundred, Step::Edit, SQLITE_ERROR);
    row("trigger ignores the save", FileState::UpdatesIgnored, "Nave", "IndPesquisa", "=", "Estado",
        hundred, Step::Save, SQLITE_ERROR);
    row("Estado UNIQUE ON CONFLICT REPLACE, another record at 100", FileState::ColumnUniqueReplace,
        "Nave", "IndPesquisa", "=", "Estado", hundred, Step::Save, SQLITE_CONSTRAINT);
    row("UNIQUE (Estado, Activo) ON CONFLICT REPLACE, another record at 100",
        FileState::TableUniqueReplace, "Nave", "IndPesquisa", "=", "Estado", hundred, Step::Save,
        SQLITE_CONSTRAINT);
    row("held exclusively by another program at bind", FileState::LockedAtBind, "Nave",
        "IndPesquisa", "=", "Estado", hundred, Step::Bind, SQLITE_BUSY);
}

void TestDataControl::failureLeavesFileUntouched()
{
    QFETCH(FileState, fileState);
    QFETCH(QString, table);
    QFETCH(QString, index);
    QFETCH(QString, comparison);
    QFETCH(QString, key);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(Step, failingStep);
    QFETCH(int, code);

    switch (fileState) {
    case FileState::Sample:
        break;
    case FileState::Missing:
        QVERIFY(QFile::remove(sample_->databasePath()));
        break;
    case FileState::RandomBytes: {
        // A fixed seed gives the same 8 KiB of noise every run, so a failure can be replayed.
        QByteArray noise(8192, '\0');
        QRandomGenerator generator(9);
        for (char& byte : noise)
            byte = char(generator.bounded(256));
        sample_->replaceFile(noise);
        break;
    }
    case FileState::Empty:
        // SQLite opens a zero-length file as an empty database, so the failure is the missing
        // Contratados table: SQLITE_ERROR at bind.
        sample_->replaceFile({});
        break;
    case FileState::RowIdNamesTakenNoKey:
    case FileState::RowIdNamesTakenKeyDesc: {
        // Codigo becomes either a plain INTEGER or an INTEGER PRIMARY KEY DESC, and neither of
        // these is an alias of the row id. The columns RowId, OID and _rowid_ hold 1 in every
        // record. The unique index is made again because dropping Nave dropped it.
        const char* codigo =
            fileState == FileState::RowIdNamesTakenNoKey ? "INTEGER" : "INTEGER PRIMARY KEY DESC";
        sample_->execute(
            QStringLiteral(
                "CREATE TABLE Copia (Codigo %1, Pesquisa VARCHAR(10) NOT NULL,"
                " Descricao VARCHAR(50) NOT NULL, Estado SMALLINT NOT NULL,"
                " Activo TEXT(1) NOT NULL, Peso REAL NOT NULL, RowId INTEGER, OID INTEGER,"
                " _rowid_ INTEGER);"
                "INSERT INTO Copia SELECT Codigo, Pesquisa, Descricao, Estado, Activo, Peso,"
                " 1, 1, 1 FROM Nave;"
                "DROP TABLE Nave; ALTER TABLE Copia RENAME TO Nave;"
                "CREATE UNIQUE INDEX IndPesquisa ON Nave (Pesquisa);")
                .arg(codigo));
        break;
    }
    case FileState::UpdatesIgnored:
        // RAISE(IGNORE) in a BEFORE UPDATE trigger skips the update without an error, so the save
        // must notice that no record changed and report SQLITE_ERROR.
        sample_->execute("CREATE TRIGGER Ignorada BEFORE UPDATE ON Nave BEGIN SELECT RAISE(IGNORE);"
                         " END");
        break;
    case FileState::ColumnUniqueReplace:
    case FileState::TableUniqueReplace:
        // MOT1 is moved to Estado 100 and Activo 'N' before the constraint is declared. A
        // conflicting save must then fail with SQLITE_CONSTRAINT, and MOT1 must survive it.
        sample_->execute("UPDATE Nave SET Estado = 100, Activo = 'N' WHERE Pesquisa = 'MOT1'");
        if (fileState == FileState::ColumnUniqueReplace)
            sample_->redeclareTable("Nave", "Estado    SMALLINT NOT NULL",
                                    "Estado SMALLINT NOT NULL UNIQUE ON CONFLICT REPLACE");
        else
            sample_->redeclareTable("Nave", "Peso      REAL NOT NULL",
                                    "Peso REAL NOT NULL,"
                                    " UNIQUE (Estado, Activo) ON CONFLICT REPLACE");
        break;
    case FileState::LockedAtBind:
        break;
    }
    const bool isDatabase = fileState != FileState::Missing &&
                            fileState != FileState::RandomBytes && fileState != FileState::Empty;
    // A missing file has no bytes to read; its check at the end is that it stays absent.
    const QByteArray before = fileState == FileState::Missing ? QByteArray() : sample_->fileBytes();

    // The first failure is the one the row names.
    Failures failures;
    {
        DataControl control("Oficina", utf8(table));
        {
            // The exclusive holder lives only around bind, so the bind meets the lock and the
            // later steps do not.
            std::optional<LockHolder> otherProgram;
            if (fileState == FileState::LockedAtBind)
                otherProgram.emplace(sample_->databasePath(), QString(), true);
            control.bind();
        }
        failures = runSteps(control, index, comparison, key, {{field, value}});
        // A failed bind leaves the control without a recordset; a failure at any later step leaves
        // it bound.
        QCOMPARE(control.hasRecordset(), failingStep != Step::Bind);
        // Whatever failed, no transaction is left open while the file stays bound.
        if (isDatabase)
            QVERIFY(writeLockIsFree(sample_->databasePath()));
        // Binding again opens what has become openable since, and only that.
        control.bindAgainIfStale();
        QCOMPARE(control.hasRecordset(),
                 failingStep != Step::Bind || fileState == FileState::LockedAtBind);
    }

    QVERIFY(!failures.isEmpty());
    QCOMPARE(failures.first().first, failingStep);
    QCOMPARE(failures.first().second, code);
    if (fileState == FileState::Missing)
        QVERIFY(!QFile::exists(sample_->databasePath()));
    else
        QCOMPARE(sample_->fileBytes(), before);
}

void TestDataControl::lockedRecordFailsEditUntilReleased_data()
{
    // Every row runs both with a rollback journal and in WAL mode, where locks and readers behave
    // differently.
    QTest::addColumn<bool>("wal");
    QTest::addColumn<QString>("sqlInsideLock");
    // The point of the edit's wait at which the other program commits; 0: it holds the lock
    // until the edit gives up, then rolls back.
    QTest::addColumn<int>("committedAtMs");
    QTest::addColumn<int>("editCode");

    const QString uncommitted =
        QStringLiteral("UPDATE Contratados SET Saude = 1 WHERE Profissao = 'Piloto'");
    // The crew saved again as a game may save it: every record deleted and inserted anew in
    // another order, so that each takes another record's row id.
    const QString rewritten = QStringLiteral(
        "CREATE TEMP TABLE Copia AS SELECT * FROM Contratados; DELETE FROM Contratados;"
        "INSERT INTO Contratados (Nome, Profissao, Saude, Moral, Salario, Aposentado)"
        " SELECT Nome, Profissao, Saude, Moral, Salario, Aposentado FROM Copia ORDER BY Nome;");
    for (const bool wal : {false, true}) {
        const char* mode = wal ? "WAL" : "rollback journal";
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", mode, name) << wal;
        };
        // With 0 the other program holds its lock through the whole wait, so the edit gives up
        // with SQLITE_BUSY. Committing at 50 or 150 ms lets the same edit succeed while it is
        // still waiting.
        row("write lock only") << QString() << 0 << SQLITE_BUSY;
        row("uncommitted change of the record") << uncommitted << 0 << SQLITE_BUSY;
        row("change committed at 50 ms of the wait") << uncommitted << 50 << SQLITE_OK;
        row("change committed at 150 ms of the wait") << uncommitted << 150 << SQLITE_OK;
        // These rows show that the edit goes by the sought key. After a rewrite, or once the key
        // has moved to another record, it edits whichever record holds Piloto then. When none
        // does, even with row id 1 taken again, it fails with SQLITE_ERROR.
        row("table rewritten in another order") << rewritten << 1 << SQLITE_OK;
        row("the record's key given to another record")
            << "UPDATE Contratados SET Profissao = 'Ex-Piloto' WHERE Profissao = 'Piloto';"
               "UPDATE Contratados SET Profissao = 'Piloto' WHERE Profissao = 'Cozinheiro'"
            << 1 << SQLITE_OK;
        row("the record deleted, another inserted under its row id")
            << "DELETE FROM Contratados WHERE Profissao = 'Piloto';"
               "INSERT INTO Contratados (Codigo, Nome, Profissao, Saude, Moral, Salario,"
               " Aposentado) VALUES (1, 'Outro', 'Estivador', 20, 20, 500, 'N')"
            << 1 << SQLITE_ERROR;
    }
}

void TestDataControl::lockedRecordFailsEditUntilReleased()
{
    QFETCH(bool, wal);
    QFETCH(QString, sqlInsideLock);
    QFETCH(int, committedAtMs);
    QFETCH(int, editCode);
    if (wal)
        sample_->execute("PRAGMA journal_mode = WAL");
    // Row id 1 is asserted so that the last row's insert under Codigo 1 really reuses the Piloto
    // record's row id.
    QCOMPARE(sample_->rowidOf("Contratados", "Profissao", "Piloto"), 1);
    // The hook is used below to act at a chosen millisecond of the edit's wait and to read how
    // long that wait lasted.
    BusyWaitHook hook;

    DataControl control("Hospital", "Contratados");
    control.bind();
    TableRecordset& recordset = control.recordset();
    const auto codeOf = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const DatabaseError& error) {
            return error.code();
        }
        return SQLITE_OK;
    };
    recordset.setIndex("IndProf");
    recordset.seek("=", "Piloto");
    QVERIFY(!recordset.noMatch());

    // The file as the other program leaves it, once it has committed or rolled back.
    QMap<QString, QString> left;
    {
        // When no commit is scheduled, leaving this block rolls the other program back, after the
        // edit has already given up.
        LockHolder otherProgram(sample_->databasePath(), sqlInsideLock);
        if (committedAtMs > 0)
            hook.runAt(committedAtMs, [&] {
                // The dump is taken right after the commit, inside the wait, so left is the file
                // as the other program left it, before any edit of ours.
                otherProgram.commit();
                left = sample_->dump();
            });
        QCOMPARE(codeOf([&] { recordset.edit(); }), editCode);
        if (committedAtMs > 0)
            QVERIFY(!left.isEmpty());
    }
    if (committedAtMs == 0) {
        left = sample_->dump();
        // The edit waited for as long as it may, and no longer.
        QCOMPARE(hook.waitedMs(), TableRecordset::BusyTimeoutMs);
    }

    if (editCode != SQLITE_OK) {
        // No edit began, so nothing may be written outside the lock.
        QCOMPARE(codeOf([&] { recordset.fields("Saude").setValue(std::int16_t{100}); }),
                 SQLITE_MISUSE);
        QCOMPARE(codeOf([&] { control.updateRecord(); }), SQLITE_MISUSE);
        QCOMPARE(sample_->dump(), left);
    }
    // Once the lock is gone the record can be edited, if it is still there.
    if (editCode == SQLITE_BUSY)
        recordset.edit();
    if (editCode != SQLITE_ERROR) {
        recordset.fields("Saude").setValue(std::int16_t{100});
        control.updateRecord();
    }
    // Closed before the final dump, so that the comparison reads the file with the control gone.
    control.close();

    QMap<QString, QString> expected;
    if (editCode != SQLITE_ERROR)
        expected.insert(QStringLiteral("Contratados/%1/Saude")
                            .arg(sample_->rowidOf("Contratados", "Profissao", "Piloto")),
                        QStringLiteral("integer:100"));
    QCOMPARE(changedEntries(left, sample_->dump()), expected);
}

void TestDataControl::goodWritesAreSavedPastARefusedOne_data()
{
    QTest::addColumn<QVariant>("estado");
    QTest::addColumn<QString>("activoField");
    QTest::addColumn<QVariant>("activo");
    QTest::addColumn<QStringList>("savedFields");

    // Each row has exactly one refused write: Activo too long, the misspelt field Activos, or a
    // letter for the SMALLINT Estado. The other write must still be saved.
    QTest::newRow("Activo refused")
        << QVariant(100) << "Activo" << QVariant("SS") << QStringList{"Estado=integer:100"};
    QTest::newRow("Activo missing")
        << QVariant(100) << "Activos" << QVariant("S") << QStringList{"Estado=integer:100"};
    QTest::newRow("Estado refused")
        << QVariant("S") << "Activo" << QVariant("S") << QStringList{"Activo=text:S"};
}

void TestDataControl::goodWritesAreSavedPastARefusedOne()
{
    QFETCH(QVariant, estado);
    QFETCH(QString, activoField);
    QFETCH(QVariant, activo);
    QFETCH(QStringList, savedFields);
    const QMap<QString, QString> before = sample_->dump();
    const QString record =
        QStringLiteral("Nave/%1/").arg(sample_->rowidOf("Nave", "Pesquisa", QStringLiteral("SV2")));

    DataControl control("Oficina", "Nave");
    control.bind();
    control.recordset().setIndex("IndPesquisa");
    control.recordset().seek("=", "SV2");
    control.recordset().edit();
    int refused = 0;
    for (const auto& [field, value] :
         {std::pair{QStringLiteral("Estado"), estado}, std::pair{activoField, activo}}) {
        try {
            setField(control.recordset(), field, value);
        } catch (const DatabaseError&) {
            ++refused;
        }
    }
    QCOMPARE(refused, 1);
    // The save follows a refused write within the same edit and must keep the accepted one.
    control.updateRecord();
    control.close();

    QCOMPARE(changedEntries(before, sample_->dump()), savedEntries(record, savedFields));
}

void TestDataControl::abandonedEditIsRolledBack_data()
{
    // Four ways of leaving an edit unsaved; each must leave the file exactly as it was.
    QTest::addColumn<QString>("abandonBy");
    QTest::newRow("close") << "close";
    QTest::newRow("destruction") << "destruction";
    QTest::newRow("new edit") << "new edit";
    QTest::newRow("new seek") << "new seek";
}

void TestDataControl::abandonedEditIsRolledBack()
{
    QFETCH(QString, abandonBy);
    const QByteArray before = sample_->fileBytes();

    // A unique_ptr, so the destruction row can destroy the control midway; recordset, which refers
    // into it, is not used after that.
    auto control = std::make_unique<DataControl>("Hospital", "Contratados");
    control->bind();
    TableRecordset& recordset = control->recordset();
    recordset.setIndex("IndProf");
    recordset.seek("=", "Eng. Sistemas");
    recordset.edit();
    recordset.fields("Saude").setValue(std::int16_t{100});
    // Text as well as an integer is changed, so a leftover of either would show in the bytes.
    recordset.fields("Nome").setValue("Outra Pessoa");

    if (abandonBy == u"close") {
        control->close();
    } else if (abandonBy == u"destruction") {
        control.reset();
    } else if (abandonBy == u"new edit") {
        recordset.edit();
        control->updateRecord(); // saves the new edit, which changed nothing
    } else {
        // A new seek discards the open edit, so the save after it has no edit to save and throws.
        recordset.seek("=", "Eng. Sistemas");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, control->updateRecord());
    }
    // However the edit was left, no write transaction may remain; in the destruction row the
    // control is already gone.
    QVERIFY(writeLockIsFree(sample_->databasePath()));
    // Destroyed before reading the bytes, so the comparison runs with no connection of the control
    // open.
    control.reset();
    QCOMPARE(sample_->fileBytes(), before);
}

void TestDataControl::schemaChangedAfterBind_data()
{
    QTest::addColumn<QString>("change");
    // true: the change runs inside the second activation, between its seek and its edit, rather
    // than before it.
    QTest::addColumn<bool>("changeAfterSeek");
    QTest::addColumn<QString>("index");
    // The second written field varies, so rows can write to a field that has been added, dropped
    // or retyped.
    QTest::addColumn<QString>("secondField");
    QTest::addColumn<Step>("failingStep");
    QTest::addColumn<QStringList>("savedFields");

    const QString naveColumns = "Pesquisa VARCHAR(10) NOT NULL, Descricao VARCHAR(50) NOT NULL,"
                                " Estado SMALLINT NOT NULL, Activo %1 NOT NULL, Peso REAL NOT NULL";
    // Nave made again with Activo of the given type and its records in the given order.
    const auto rebuiltNave = [&](const char* activoType, const char* order) {
        // Codigo is INTEGER PRIMARY KEY and left out of the INSERT, so the records are numbered
        // anew in the given order of their old Codigo; with DESC, the record that had the highest
        // Codigo gets row id 1. Every Activo is refilled with 0.
        return QStringLiteral("CREATE TABLE NaveNova (Codigo INTEGER PRIMARY KEY, %1);"
                              "INSERT INTO NaveNova (Pesquisa, Descricao, Estado, Activo, Peso)"
                              " SELECT Pesquisa, Descricao, Estado, 0, Peso FROM Nave"
                              " ORDER BY Codigo %2;"
                              "DROP TABLE Nave; ALTER TABLE NaveNova RENAME TO Nave;"
                              "CREATE UNIQUE INDEX IndPesquisa ON Nave (Pesquisa);")
            .arg(naveColumns.arg(activoType), order);
    };
    const QStringList estadoOnly{"Estado=integer:100"};

    // Activo is now SMALLINT, so the text S is refused and only Estado is saved.
    QTest::newRow("field retyped") << rebuiltNave("SMALLINT", "ASC") << false << "IndPesquisa"
                                   << "Activo" << Step::Field << estadoOnly;
    QTest::newRow("field dropped")
        << "ALTER TABLE Nave DROP COLUMN Activo" << false << "IndPesquisa"
        << "Activo" << Step::Field << estadoOnly;
    // A column added after bind can be written by name without binding again.
    QTest::newRow("field added")
        << "ALTER TABLE Nave ADD COLUMN Ligado TEXT(1) NOT NULL DEFAULT 'N'" << false
        << "IndPesquisa"
        << "Ligado" << Step::None << QStringList{"Estado=integer:100", "Ligado=text:S"};
    // The seek compares the field the index now orders, and no Descricao is "SV2".
    QTest::newRow("index moved to another field")
        << "DROP INDEX IndPesquisa; CREATE UNIQUE INDEX IndPesquisa ON Nave (Descricao)" << false
        << "IndPesquisa"
        << "Activo" << Step::None << QStringList();
    // An index created after bind is found by setIndex, and the seek compares Pesquisa, its first
    // field.
    QTest::newRow("index made after bind")
        << "CREATE INDEX IndEstado ON Nave (Pesquisa, Estado)" << false << "IndEstado"
        << "Activo" << Step::None << QStringList{"Estado=integer:100", "Activo=text:S"};
    // The rowid the seek found now holds another record.
    QTest::newRow("records renumbered after the seek")
        << rebuiltNave("TEXT(1)", "DESC") << true << "IndPesquisa"
        << "Activo" << Step::Edit << QStringList();
    // The index no longer starts with a field, and the seek, not setIndex, reads it anew.
    QTest::newRow("index made to start with an expression")
        << "DROP INDEX IndPesquisa; CREATE UNIQUE INDEX IndPesquisa ON Nave (lower(Pesquisa))"
        << false << "IndPesquisa"
        << "Activo" << Step::Seek << QStringList();
    // Columns that take names of the row id, with values that many records share, some of them
    // another record's row id.
    const QStringList bothSaved{"Estado=integer:100", "Activo=text:S"};
    // Codigo still names the row id as the INTEGER PRIMARY KEY, so these columns do not hide it,
    // and both writes land on SV2 itself, not on records whose column happens to match.
    QTest::newRow("RowId column, 1 in every record")
        << "ALTER TABLE Nave ADD COLUMN RowId INTEGER; UPDATE Nave SET RowId = 1" << false
        << "IndPesquisa"
        << "Activo" << Step::None << bothSaved;
    QTest::newRow("oid column, each value in three records")
        << "ALTER TABLE Nave ADD COLUMN oid INTEGER; UPDATE Nave SET oid = Codigo % 3" << false
        << "IndPesquisa"
        << "Activo" << Step::None << bothSaved;
    QTest::newRow("_rowid_ column, 4 in every record")
        << "ALTER TABLE Nave ADD COLUMN _ROWID_ INTEGER; UPDATE Nave SET _rowid_ = 4" << false
        << "IndPesquisa"
        << "Activo" << Step::None << bothSaved;
    // The INTEGER PRIMARY KEY is the row id under a name of its own.
    QTest::newRow("every row id name a column, INTEGER PRIMARY KEY")
        << "ALTER TABLE Nave ADD COLUMN rowid INTEGER; ALTER TABLE Nave ADD COLUMN OID INTEGER;"
           " ALTER TABLE Nave ADD COLUMN _rowid_ INTEGER; UPDATE Nave SET rowid = 1, oid = 1,"
           " _rowid_ = 1"
        << false << "IndPesquisa"
        << "Activo" << Step::None << bothSaved;
}

void TestDataControl::schemaChangedAfterBind()
{
    QFETCH(QString, change);
    QFETCH(bool, changeAfterSeek);
    QFETCH(QString, index);
    QFETCH(QString, secondField);
    QFETCH(Step, failingStep);
    QFETCH(QStringList, savedFields);
    const QList<QPair<QString, QVariant>> writes{{"Estado", QVariant(100)},
                                                 {secondField, QVariant("S")}};

    DataControl control("Oficina", "Nave");
    control.bind();
    // A first item saved, so that what the control learnt and prepared is in use.
    QCOMPARE(runSteps(control, "IndPesquisa", "=", "CPU2", {writes.first(), {"Activo", "S"}}),
             Failures());
    QMap<QString, QString> before;
    // before is dumped right after the change, so the comparison sees only what the second
    // activation saved, not the change of schema.
    const auto changeSchema = [&] {
        sample_->execute(change);
        before = sample_->dump();
    };
    // Most rows change the schema between the two activations; the renumbering row changes it
    // inside the second one.
    if (!changeAfterSeek)
        changeSchema();

    const Failures failures = runSteps(control, index, "=", "SV2", writes,
                                       changeAfterSeek ? changeSchema : std::function<void()>());
    // None stands for no failure, so rows expecting success compare equal.
    QCOMPARE(failures.isEmpty() ? Step::None : failures.first().first, failingStep);
    // Whatever failed, the control must not leave a write transaction open.
    QVERIFY(writeLockIsFree(sample_->databasePath()));
    control.close();

    // The row id is looked up after the change and after close, so a renumbered SV2 is found where
    // it is now.
    const QString record =
        QStringLiteral("Nave/%1/").arg(sample_->rowidOf("Nave", "Pesquisa", QStringLiteral("SV2")));
    QCOMPARE(changedEntries(before, sample_->dump()), savedEntries(record, savedFields));
}

void TestDataControl::fileReplacedWhileBound_data()
{
    QTest::addColumn<bool>("wal");
    QTest::addColumn<QString>("when");
    // The first step that fails and its code; Step::None: every step succeeds and the item
    // is saved in the file now at the name.
    QTest::addColumn<Step>("failingStep");
    QTest::addColumn<int>("code");
    for (const bool wal : {false, true}) {
        const char* mode = wal ? "WAL" : "rollback journal";
        // The activation binds again first, to the file now at the name.
        QTest::addRow("%s, before the activation", mode)
            << wal << "before the activation" << Step::None << SQLITE_OK;
        QTest::addRow("%s, while the edit waits for the lock", mode)
            << wal << "while the edit waits" << Step::Edit << SQLITE_READONLY;
    }
}

void TestDataControl::fileReplacedWhileBound()
{
    QFETCH(bool, wal);
    QFETCH(QString, when);
    QFETCH(Step, failingStep);
    QFETCH(int, code);
    const QString path = sample_->databasePath();
    const char* journalMode = wal ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE";
    // Set through another connection before the control binds; WAL mode persists in the file.
    sample_->execute(journalMode);
    // The game's other file: the same tables and records in pages of another size.
    const QString replacement = QStringLiteral("replacement.qdb");
    createGameDatabase(replacement);
    {
        SQLite::Database other(replacement.toStdString(), SQLite::OPEN_READWRITE);
        // The page size cannot change once the file is in WAL mode, so the VACUUM that applies the
        // new size runs before the journal mode is set.
        other.exec("PRAGMA page_size = 1024; VACUUM");
        other.exec(journalMode);
    }
    BusyWaitHook hook;

    QMap<QString, QString> left;
    const auto replaceFile = [&] {
        // The rename puts the replacement under the sample's name while the control may still be
        // bound to the old file; left is what the replacement holds at that moment.
        QCOMPARE(std::rename(qPrintable(replacement), qPrintable(path)), 0);
        left = sample_->dump();
    };
    DataControl control("Oficina", "Nave");
    control.bind();
    std::optional<LockHolder> otherProgram;
    if (when == u"before the activation")
        replaceFile();
    // In the "before" rows, this must notice that the name now leads to another file and bind to
    // it, so that every step succeeds on the replacement.
    control.bindAgainIfStale();
    const Failures failures =
        runSteps(control, "IndPesquisa", "=", "CPU2", {{"Estado", 100}, {"Activo", "S"}}, [&] {
            // Here another program takes the write lock just after the seek. At the first
            // millisecond of the edit's wait, the file is swapped and the holder released. The
            // edit then finds that its bound file is no longer the one at the name, and must fail
            // with SQLITE_READONLY instead of writing into it.
            if (when == u"while the edit waits") {
                otherProgram.emplace(path, QString());
                hook.runAt(1, [&] {
                    replaceFile();
                    otherProgram.reset();
                });
            }
        });
    QCOMPARE(failures.isEmpty() ? Step::None : failures.first().first, failingStep);
    QCOMPARE(failures.isEmpty() ? SQLITE_OK : failures.first().second, code);
    control.close();

    // Nothing is left beside the file now at the name for a later open to read with it.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QVERIFY2(!QFile::exists(path + suffix), suffix);
    QMap<QString, QString> expected;
    // Only a run that succeeded expects CPU2's Estado and Activo changed in the replacement.
    if (failingStep == Step::None) {
        const QString record =
            QStringLiteral("Nave/%1/")
                .arg(sample_->rowidOf("Nave", "Pesquisa", QStringLiteral("CPU2")));
        expected = {{record + "Estado", "integer:100"}, {record + "Activo", "text:S"}};
    }
    QCOMPARE(changedEntries(left, sample_->dump()), expected);
}

// A core application is set up for the tests, with no GUI.
QTEST_GUILESS_MAIN(TestDataControl)
#include "tst_datacontrol.moc"
