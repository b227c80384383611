#include "items/itemaction.h"
#include "packs/packs.h"
#include "tests/support/busywaithook.h"
#include "tests/support/packtesting.h"
#include "window/rescalo.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <SQLiteCpp/Database.h>

using namespace rescalo;
using namespace rescalo::testing;

namespace
{

// How the game folder differs from a fresh copy of the sample database.
enum class Fixture {
    KeyPresent,
    KeyAbsent,
    NoDatabase,
    RandomBytes,
    MissingTable,
    MissingIndex,
    MissingFirstField,
    ActivoRefusesText,
    RecordLocked,
    ValuesAlreadyThere,
    // Columns that take names of the row id, with values that many records share.
    RowIdColumn,
    OidColumn,
    UnderscoreRowidColumn,
    EveryRowIdNameWithIntegerKey,
    EveryRowIdNameWithoutIntegerKey,
    UpdateIgnored,
    // Made once the window has bound the table, so that setting the index still succeeds.
    IndexStartsWithExpression,
    // Another record already holds 100 in the level field, which a UNIQUE constraint with
    // ON CONFLICT REPLACE covers: on the column, or with the flag field (Activo, Aposentado).
    ColumnUniqueReplace,
    TableUniqueReplace,
    // Another program holds the file exclusively while the window loads, and lets go before
    // the click.
    LockedAtLoad,
    // Another program holds the write lock as the click lands, with the table rewritten (its
    // records deleted and inserted again in another order, each under another row id), and
    // commits while the edit waits; in either journal mode.
    RewrittenWhileEditWaits,
    RewrittenWhileEditWaitsWal,
};

enum class Outcome { Success, NotFound, Failure };

// Where the item of each pack used here lives.
struct Target {
    QString table;
    QString keyField;
    QString index;
    QStringList fieldsWritten; // "Field=quoted value", in the order they are written
};

Target targetOf(int pack)
{
    if (packNumbered(pack).kind == HospitalItem)
        return {"Contratados", "Profissao", "IndProf", {"Saude=100"}};
    return {"Nave", "Pesquisa", "IndPesquisa", {"Estado=100", "Activo='S'"}};
}

QString quoted(std::string_view text)
{
    return QLatin1Char('\'') + QString::fromUtf8(text.data(), qsizetype(text.size())) +
           QLatin1Char('\'');
}

// The SQL that turns the sample into the fixture, run once the sample is in place.
QString fixtureSql(Fixture fixture, int pack)
{
    const Target target = targetOf(pack);
    const QString key = quoted(packNumbered(pack).itemKey);
    const QString firstField = target.fieldsWritten.first().section(QLatin1Char('='), 0, 0);
    const QString everyRowIdName = QStringLiteral(
        "ALTER TABLE %1 ADD COLUMN rowid INTEGER; ALTER TABLE %1 ADD COLUMN OID INTEGER;"
        "ALTER TABLE %1 ADD COLUMN _rowid_ INTEGER;"
        "UPDATE %1 SET rowid = 1, oid = 1, _rowid_ = 1;");
    switch (fixture) {
    case Fixture::KeyAbsent:
        return QStringLiteral("DELETE FROM %1 WHERE %2 = %3")
            .arg(target.table, target.keyField, key);
    case Fixture::MissingTable:
        return QStringLiteral("DROP TABLE %1").arg(target.table);
    case Fixture::MissingIndex:
        return QStringLiteral("DROP INDEX %1").arg(target.index);
    case Fixture::MissingFirstField:
        return QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(target.table, firstField);
    case Fixture::ActivoRefusesText:
        // Rebuilt with a numeric Activo, which takes no letter; the records keep their rowids.
        return QStringLiteral(
            "ALTER TABLE Nave RENAME TO NaveAntiga;"
            "CREATE TABLE Nave (Codigo INTEGER PRIMARY KEY, Pesquisa VARCHAR(10) NOT NULL,"
            " Descricao VARCHAR(50) NOT NULL, Estado SMALLINT NOT NULL, Activo SMALLINT NOT NULL,"
            " Peso REAL NOT NULL);"
            "INSERT INTO Nave SELECT Codigo, Pesquisa, Descricao, Estado, 0, Peso FROM NaveAntiga;"
            "DROP TABLE NaveAntiga;"
            "CREATE UNIQUE INDEX IndPesquisa ON Nave (Pesquisa);");
    case Fixture::ValuesAlreadyThere:
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4")
            .arg(target.table, target.fieldsWritten.join(QLatin1Char(',')), target.keyField, key);
    case Fixture::RowIdColumn:
        return QStringLiteral("ALTER TABLE %1 ADD COLUMN RowId INTEGER; UPDATE %1 SET RowId = 1")
            .arg(target.table);
    case Fixture::OidColumn:
        // Each value is also another record's row id.
        return QStringLiteral(
                   "ALTER TABLE %1 ADD COLUMN oid INTEGER; UPDATE %1 SET oid = Codigo % 3")
            .arg(target.table);
    case Fixture::UnderscoreRowidColumn:
        return QStringLiteral(
                   "ALTER TABLE %1 ADD COLUMN _ROWID_ INTEGER; UPDATE %1 SET _rowid_ = 3")
            .arg(target.table);
    case Fixture::EveryRowIdNameWithIntegerKey:
        return everyRowIdName.arg(target.table);
    case Fixture::EveryRowIdNameWithoutIntegerKey:
        // Copied without its constraints: Codigo is left an INT that keys nothing.
        return everyRowIdName.arg(target.table) +
               QStringLiteral("CREATE TABLE Copia AS SELECT * FROM %1; DROP TABLE %1;"
                              "ALTER TABLE Copia RENAME TO %1; CREATE UNIQUE INDEX %2 ON %1 (%3);")
                   .arg(target.table, target.index, target.keyField);
    case Fixture::UpdateIgnored:
        return QStringLiteral(
                   "CREATE TRIGGER Ignorada BEFORE UPDATE ON %1 BEGIN SELECT RAISE(IGNORE); END")
            .arg(target.table);
    case Fixture::ColumnUniqueReplace:
    case Fixture::TableUniqueReplace:
        // The record another item of the kind has already restored; its own stays as it is.
        return target.table == u"Nave" ? QStringLiteral("UPDATE Nave SET Estado = 100, Activo = 'S'"
                                                        " WHERE Pesquisa = 'MOT1'")
                                       : QStringLiteral("UPDATE Contratados SET Saude = 100"
                                                        " WHERE Profissao = 'M\u00E9dico'");
    case Fixture::RewrittenWhileEditWaitsWal:
        return QStringLiteral("PRAGMA journal_mode = WAL");
    default:
        return {};
    }
}

void prepareGameFolder(GameFolder& folder, Fixture fixture, int pack)
{
    if (fixture == Fixture::NoDatabase)
        return;
    if (fixture == Fixture::RandomBytes) {
        QFile file(GameFolder::databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray noise(8192, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(noise.data()),
                                              noise.size() / 4);
        noise.replace(0, 6, "Zorvat"); // never "SQLite format 3"
        file.write(noise);
        return;
    }
    folder.createSampleDatabase(fixtureSql(fixture, pack));
    const bool crew = targetOf(pack).table == u"Contratados";
    const QString level = crew ? QStringLiteral("Saude      SMALLINT NOT NULL")
                               : QStringLiteral("Estado    SMALLINT NOT NULL");
    const QString last = crew ? QStringLiteral("Aposentado TEXT(1) NOT NULL")
                              : QStringLiteral("Peso      REAL NOT NULL");
    if (fixture == Fixture::ColumnUniqueReplace)
        folder.redeclareTable(targetOf(pack).table, level,
                              level + QStringLiteral(" UNIQUE ON CONFLICT REPLACE"));
    if (fixture == Fixture::TableUniqueReplace)
        folder.redeclareTable(targetOf(pack).table, last,
                              last +
                                  (crew ? QStringLiteral(", UNIQUE (Saude, Aposentado)")
                                        : QStringLiteral(", UNIQUE (Estado, Activo)")) +
                                  QStringLiteral(" ON CONFLICT REPLACE"));
}

// What another program does to the table of the pack's item when it saves it whole: every
// record deleted and inserted again in another order, so that each takes another row id.
QString rewriteSql(int pack)
{
    if (targetOf(pack).table == u"Nave")
        return QStringLiteral(
            "CREATE TEMP TABLE Copia AS SELECT * FROM Nave; DELETE FROM Nave;"
            "INSERT INTO Nave (Pesquisa, Descricao, Estado, Activo, Peso)"
            " SELECT Pesquisa, Descricao, Estado, Activo, Peso FROM Copia ORDER BY Pesquisa DESC");
    return QStringLiteral(
        "CREATE TEMP TABLE Copia AS SELECT * FROM Contratados; DELETE FROM Contratados;"
        "INSERT INTO Contratados (Nome, Profissao, Saude, Moral, Salario, Aposentado)"
        " SELECT Nome, Profissao, Saude, Moral, Salario, Aposentado FROM Copia ORDER BY Nome");
}

QByteArray fileBytes()
{
    QFile file(GameFolder::databasePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The dump with the given fields set in the record that holds the pack's key.
DatabaseDump withChanges(DatabaseDump dump, int pack, const QStringList& changes)
{
    const Target target = targetOf(pack);
    const QString key = quoted(packNumbered(pack).itemKey);
    int found = 0;
    for (auto record = dump.begin(); record != dump.end(); ++record) {
        if (!record.key().startsWith(target.table + QLatin1Char('#')) ||
            record->value(target.keyField) != key)
            continue;
        ++found;
        for (const QString& change : changes)
            (*record)[change.section(QLatin1Char('='), 0, 0)] = change.section(QLatin1Char('='), 1);
    }
    if (found != 1 && !changes.isEmpty())
        qFatal("the fixture must hold the key exactly once");
    return dump;
}

QString outcomeText(Outcome outcome, int pack)
{
    const PackDefinition& definition = packNumbered(pack);
    const std::string_view text = outcome == Outcome::Success    ? definition.successText
                                  : outcome == Outcome::NotFound ? definition.notFoundText
                                                                 : ItemFailureText;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A window of the pack, dropped and waiting for ACTIVAR, with the drop's sound forgotten.
std::unique_ptr<Rescalo> droppedWindow(int pack)
{
    auto w = showWindow(pack);
    dragPack(*w, pack2Centre(*w));
    if (!w->Usar->Visible())
        qFatal("the drop did not show ACTIVAR");
    forgetSounds();
    return w;
}

} // namespace

Q_DECLARE_METATYPE(Fixture)
Q_DECLARE_METATYPE(Outcome)

class TestActivation : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void outcome_data();
    void outcome();
    void clickWaitingDuringDropSound();
    void secondClickWaitingDuringClickSound();
    void tagNotOfThePack_data();
    void tagNotOfThePack();

  private:
    std::unique_ptr<GameFolder> folder_;
};

void TestActivation::init()
{
    folder_ = std::make_unique<GameFolder>();
    forgetSounds();
    onSoundRequest = nullptr;
}

void TestActivation::cleanup()
{
    onSoundRequest = nullptr;
    folder_.reset();
}

void TestActivation::outcome_data()
{
    QTest::addColumn<int>("pack");
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<Outcome>("expected");
    // Fields of the item's record that end changed, as "Field=quoted value".
    QTest::addColumn<QStringList>("changes");

    for (const int pack : {2, 1, 4}) {
        const QByteArray name = packNumbered(pack).programName.data();
        const auto row = [&](const char* fixtureName) -> QTestData& {
            return QTest::addRow("%s: %s", name.constData(), fixtureName) << pack;
        };
        const QStringList all = targetOf(pack).fieldsWritten;
        row("key present") << Fixture::KeyPresent << Outcome::Success << all;
        row("key absent") << Fixture::KeyAbsent << Outcome::NotFound << QStringList();
        row("no database file") << Fixture::NoDatabase << Outcome::Failure << QStringList();
        row("file of random bytes") << Fixture::RandomBytes << Outcome::Failure << QStringList();
        row("table missing") << Fixture::MissingTable << Outcome::Failure << QStringList();
        row("index missing") << Fixture::MissingIndex << Outcome::Failure << QStringList();
        // A field that cannot be written does not keep the others from being saved.
        row("first field missing") << Fixture::MissingFirstField << Outcome::Failure << all.mid(1);
        if (all.size() > 1)
            row("Activo refuses \"S\"")
                << Fixture::ActivoRefusesText << Outcome::Failure << all.mid(0, 1);
        row("record locked") << Fixture::RecordLocked << Outcome::Failure << QStringList();
        row("values already there")
            << Fixture::ValuesAlreadyThere << Outcome::Success << QStringList();
        row("RowId column, 1 in every record") << Fixture::RowIdColumn << Outcome::Success << all;
        row("oid column, each value in three records")
            << Fixture::OidColumn << Outcome::Success << all;
        row("_rowid_ column, 3 in every record")
            << Fixture::UnderscoreRowidColumn << Outcome::Success << all;
        row("every row id name a column, INTEGER PRIMARY KEY")
            << Fixture::EveryRowIdNameWithIntegerKey << Outcome::Success << all;
        row("every row id name a column, no INTEGER PRIMARY KEY")
            << Fixture::EveryRowIdNameWithoutIntegerKey << Outcome::Failure << QStringList();
        row("trigger ignores the save")
            << Fixture::UpdateIgnored << Outcome::Failure << QStringList();
        // Not the not-found text: the seek failed, it did not look.
        row("index made to start with an expression after load")
            << Fixture::IndexStartsWithExpression << Outcome::Failure << QStringList();
        // The save would delete the other record: it fails instead, and changes nothing.
        row("another record at 100, level field UNIQUE ON CONFLICT REPLACE")
            << Fixture::ColumnUniqueReplace << Outcome::Failure << QStringList();
        row("another record at 100, UNIQUE (level, flag) ON CONFLICT REPLACE")
            << Fixture::TableUniqueReplace << Outcome::Failure << QStringList();
        row("file held exclusively while the window loaded")
            << Fixture::LockedAtLoad << Outcome::Success << all;
        // The record with the key is written, not the one that took its row id.
        row("table rewritten while the edit waits")
            << Fixture::RewrittenWhileEditWaits << Outcome::Success << all;
        row("table rewritten while the edit waits, WAL")
            << Fixture::RewrittenWhileEditWaitsWal << Outcome::Success << all;
    }
}

void TestActivation::outcome()
{
    QFETCH(int, pack);
    QFETCH(Fixture, fixture);
    QFETCH(Outcome, expected);
    QFETCH(QStringList, changes);

    prepareGameFolder(*folder_, fixture, pack);
    // Records that no row id tells apart cannot be dumped one by one: the file then stays as it
    // was to the byte.
    const bool byRecord = fixture != Fixture::NoDatabase && fixture != Fixture::RandomBytes &&
                          fixture != Fixture::EveryRowIdNameWithoutIntegerKey;
    const QByteArray bytesBefore = fileBytes();
    DatabaseDump before = byRecord ? dumpDatabase() : DatabaseDump();
    const bool rewritten = fixture == Fixture::RewrittenWhileEditWaits ||
                           fixture == Fixture::RewrittenWhileEditWaitsWal;
    // Made before the window opens the file, so that the window's waits go through it.
    std::optional<BusyWaitHook> hook;
    if (rewritten)
        hook.emplace();

    std::optional<SQLite::Database> locker;
    if (fixture == Fixture::LockedAtLoad) {
        locker.emplace(GameFolder::databasePath().toStdString(), SQLite::OPEN_READWRITE);
        locker->exec("BEGIN EXCLUSIVE");
    }
    auto w = droppedWindow(pack);
    locker.reset();
    if (fixture == Fixture::IndexStartsWithExpression) {
        const Target target = targetOf(pack);
        folder_->execute(QStringLiteral("DROP INDEX %1; CREATE UNIQUE INDEX %1 ON %2 (lower(%3))")
                             .arg(target.index, target.table, target.keyField));
    }
    {
        // Another program holding the file's write lock for as long as the click lasts, or
        // until it commits its rewrite at the edit's first wait for it.
        if (fixture == Fixture::RecordLocked || rewritten) {
            locker.emplace(GameFolder::databasePath().toStdString(), SQLite::OPEN_READWRITE);
            locker->exec("BEGIN IMMEDIATE");
        }
        if (rewritten) {
            locker->exec(rewriteSql(pack).toStdString());
            hook->runAt(1, [&] {
                locker->exec("COMMIT");
                before = dumpDatabase();
            });
        }
        clickUsar(*w);
        locker.reset();
    }

    QCOMPARE(w->Label4->Caption(), outcomeText(expected, pack));
    QVERIFY(!w->Usar->Visible());
    QCOMPARE(soundsPlayed(), std::vector<int>{10});
    QCOMPARE(w->itemKind, packNumbered(pack).kind);
    QCOMPARE(w->animating, std::int16_t(1));
    if (byRecord) {
        QCOMPARE(dumpLines(dumpDatabase()), dumpLines(withChanges(before, pack, changes)));
    } else {
        // Neither made nor touched.
        QCOMPARE(QFile::exists(GameFolder::databasePath()), fixture != Fixture::NoDatabase);
        QCOMPARE(fileBytes(), bytesBefore);
    }
}

void TestActivation::clickWaitingDuringDropSound()
{
    folder_->createSampleDatabase();
    const DatabaseDump before = dumpDatabase();
    auto w = showWindow(7);
    onSoundRequest = [&](const SoundRequest& request) {
        if (!request.image.isEmpty() && soundsPlayed().back() == 11)
            postUsarClick(*w);
    };
    dragPack(*w, pack2Centre(*w));

    QCOMPARE(soundsPlayed(), (std::vector<int>{11, 10}));
    QCOMPARE(w->Label4->Caption(), outcomeText(Outcome::Success, 7));
    QVERIFY(!w->Usar->Visible());
    QCOMPARE(w->itemKind, HospitalItem);
    QCOMPARE(w->Caixa1->Picture().size(), QSize(67, 68));
    QCOMPARE(dumpLines(dumpDatabase()), dumpLines(withChanges(before, 7, {"Saude=100"})));
}

void TestActivation::secondClickWaitingDuringClickSound()
{
    folder_->createSampleDatabase();
    const DatabaseDump before = dumpDatabase();
    auto w = droppedWindow(5);
    bool posted = false;
    onSoundRequest = [&](const SoundRequest& request) {
        if (!request.image.isEmpty() && !posted) {
            posted = true;
            postUsarClick(*w);
        }
    };
    clickUsar(*w);

    QCOMPARE(soundsPlayed(), (std::vector<int>{10, 10}));
    QCOMPARE(w->Label4->Caption(), outcomeText(Outcome::Success, 5));
    QVERIFY(!w->Usar->Visible());
    QCOMPARE(dumpLines(dumpDatabase()),
             dumpLines(withChanges(before, 5, {"Estado=100", "Activo='S'"})));
}

void TestActivation::tagNotOfThePack_data()
{
    QTest::addColumn<int>("pack");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("label4");
    // A tag of no kind: no item, so no database step and nothing to tell.
    QTest::newRow("no kind") << 2 << "pacote1"
                             << "unchanged";
    // A kind whose data control this window does not hold: its steps fail.
    QTest::newRow("crew member on a ship component's window")
        << 1 << "Pacote1" << outcomeText(Outcome::Failure, 1);
    QTest::newRow("ship component on a crew member's window")
        << 7 << "Pacote3" << outcomeText(Outcome::Failure, 7);
}

void TestActivation::tagNotOfThePack()
{
    QFETCH(int, pack);
    QFETCH(QString, tag);
    QFETCH(QString, label4);
    folder_->createSampleDatabase();
    const DatabaseDump before = dumpDatabase();
    auto w = showWindow(pack);
    w->Pack1->Tag = tag;
    dragPack(*w, pack2Centre(*w));
    QVERIFY(w->Usar->Visible());
    forgetSounds();
    w->Label4->setCaption(QStringLiteral("unchanged"));

    clickUsar(*w);
    QCOMPARE(w->Label4->Caption(), label4);
    QVERIFY(!w->Usar->Visible());
    QCOMPARE(soundsPlayed(), std::vector<int>{10});
    QCOMPARE(dumpLines(dumpDatabase()), dumpLines(before));
}

QTEST_MAIN(TestActivation)
#include "tst_activation.moc"
