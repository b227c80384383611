/*
 * Stands in for the program's audio backend and game folder so the drop tests can check outcomes.
 * The replacement playSound copies each byte image and flag set into soundRequests and then calls
 * the optional onSoundRequest hook. GameFolder makes a temporary folder the working folder and
 * builds the database there from the sample SQL, and dumpDatabase and dumpLines turn that file
 * into sorted text. The remaining helpers show a window of a pack and drive it with synthetic
 * pointer events. soundRequests and onSoundRequest are globals shared by every test case, so
 * callers clear them with forgetSounds and reset the hook between cases.
 */
#include "tests/drop/packtesting.h"

#include "assets/resources.h"
#include "packs/packs.h"
#include "sound/soundplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace rescalo
{

// Stands in for the audio backend: records each request instead of playing it.
bool playSound(std::span<const std::byte> image, std::uint32_t flags)
{
    // The bytes are copied into a QByteArray, so the record stays usable after the caller's buffer
    // is gone.
    testing::soundRequests.push_back(
        {QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())), flags});
    // The hook runs only after the entry is stored, so it can already see the request as
    // soundRequests.back().
    if (testing::onSoundRequest)
        testing::onSoundRequest(testing::soundRequests.back());
    return !image.empty();
}

namespace testing
{

std::vector<SoundRequest> soundRequests;
std::function<void(const SoundRequest&)> onSoundRequest;

std::vector<int> soundsPlayed()
{
    // The expected bytes are read from the sound resources on each call. A request therefore
    // matches only if its bytes equal resource 10 or 11 exactly.
    const auto bytesOf = [](std::uint16_t id) {
        const auto bytes = findResource(id, SoundResourceType);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    };
    std::vector<int> ids;
    for (const SoundRequest& request : soundRequests) {
        if (request.image.isEmpty())
            continue;
        // A request counts only with exactly these three flags. The right bytes with any other
        // flag set still give -1.
        const bool wellFormed = request.flags == (SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
        if (wellFormed && request.image == bytesOf(10))
            ids.push_back(10);
        else if (wellFormed && request.image == bytesOf(11))
            ids.push_back(11);
        else
            ids.push_back(-1);
    }
    return ids;
}

void forgetSounds()
{
    soundRequests.clear();
}

// previous_ is declared before dir_, so the old working folder is captured before the temporary
// folder is created. qFatal ends the whole test run if either step fails.
GameFolder::GameFolder() : previous_(QDir::currentPath())
{
    if (!dir_.isValid() || !QDir::setCurrent(dir_.path()))
        qFatal("cannot make a temporary game folder");
}

// This body runs before dir_ is destroyed and deletes its folder. As a result, the folder is never
// removed while it is still the working folder.
GameFolder::~GameFolder()
{
    QDir::setCurrent(previous_);
}

QString GameFolder::databasePath()
{
    // The path is relative to the current folder, so it names this object's folder only while a
    // GameFolder is alive.
    return QDir::current().filePath(QStringLiteral("tavrel9.qdb"));
}

void GameFolder::createSampleDatabase(const QString& sql)
{
    QFile sample(QStringLiteral(RESCALO_SOURCE_DIR "/items/tavrel9.sql"));
    if (!sample.open(QIODevice::ReadOnly))
        qFatal("the sample database is missing");
    // OPEN_CREATE makes the file if it is absent. The sample script runs first, so the extra sql
    // can change its rows.
    SQLite::Database db(databasePath().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(sample.readAll().toStdString());
    if (!sql.isEmpty())
        db.exec(sql.toStdString());
}

DatabaseDump dumpDatabase()
{
    DatabaseDump dump;
    SQLite::Database db(GameFolder::databasePath().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (tables.executeStep()) {
        const std::string table = tables.getColumn(0).getString();
        // This statement is only prepared, never stepped, to learn the table's column names.
        SQLite::Statement columns(db, "SELECT * FROM \"" + table + "\"");
        std::string select = "SELECT rowid";
        for (int i = 0; i < columns.getColumnCount(); ++i)
            select += std::string(", quote(\"") + columns.getColumnName(i) + "\")";
        SQLite::Statement rows(db, select + " FROM \"" + table + "\"");
        while (rows.executeStep()) {
            QMap<QString, QString> fields;
            for (int i = 0; i < columns.getColumnCount(); ++i)
                fields[QString::fromUtf8(columns.getColumnName(i))] =
                    QString::fromStdString(rows.getColumn(i + 1).getString());
            // For example, row 3 of a table T gets the key "T#3".
            dump[QStringLiteral("%1#%2")
                     .arg(QString::fromStdString(table))
                     .arg(rows.getColumn(0).getInt64())] = fields;
        }
    }
    return dump;
}

QStringList dumpLines(const DatabaseDump& dump)
{
    QStringList lines;
    // QMap iterates in key order, so the lines are sorted as strings, and "T#10" comes before
    // "T#2".
    for (auto record = dump.begin(); record != dump.end(); ++record) {
        QStringList fields;
        for (auto field = record->begin(); field != record->end(); ++field)
            fields << field.key() + QLatin1Char('=') + field.value();
        lines << record.key() + QLatin1Char(' ') + fields.join(QLatin1Char(' '));
    }
    return lines;
}

std::unique_ptr<Rescalo> showWindow(int packNumber)
{
    auto w = std::make_unique<Rescalo>(packNumbered(packNumber));
    w->Timer1->stop();
    // QTest::ignoreMessage keeps this platform warning, emitted when the window is shown, out of
    // the test log.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qFatal("the window was never exposed");
    return w;
}

void dragPack(Rescalo& w, QPoint to)
{
    QWindow* window = w.windowHandle();
    const QPoint from = w.Pack1->geometry().center();
    // Arrive first, as a hand does: a press that also moves is delivered as a move, then
    // the press.
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // The midpoint uses integer division, so from (10, 10) to (15, 20) passes through (12, 15).
    QTest::mouseMove(window, (from + to) / 2);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
}

QPoint pack2Centre(Rescalo& w)
{
    return w.Pack2->geometry().center();
}

void clickUsar(Rescalo& w)
{
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.Usar->geometry().center());
}

void postUsarClick(Rescalo& w)
{
    QWindow* window = w.windowHandle();
    const QPointF at = w.Usar->geometry().center();
    const QPointF global = window->mapToGlobal(at);
    // Posted events wait in the queue until the event loop processes them, so this click takes
    // effect later, with the press before the release.
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                        Qt::LeftButton, Qt::LeftButton, {}));
    // No button is held once the release happens, so the button state is NoButton.
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, {}));
}

} // namespace testing
} // namespace rescalo
