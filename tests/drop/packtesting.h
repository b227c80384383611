#pragma once

// What the drop and activation tests share: a recording stand-in for the audio backend, a
// game folder holding a fresh copy of the sample database, a shown window, and the pointer
// gestures a player makes on it.
#include "window/rescalo.h"

#include <QByteArray>
#include <QMap>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rescalo::testing
{

// Every call the sound player made to the audio backend, in order.
struct SoundRequest {
    QByteArray image;
    std::uint32_t flags;
};
extern std::vector<SoundRequest> soundRequests;
// Called for each request right after it is recorded, as the sound would start.
extern std::function<void(const SoundRequest&)> onSoundRequest;

// The ids of the sounds started, in order (stops left out); -1 for bytes that are no sound
// of the program, unchanged.
std::vector<int> soundsPlayed();
void forgetSounds();

// A temporary folder made the working folder for as long as it lives.
class GameFolder
{
  public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // The path of the game's database in this folder.
    static QString databasePath();
    // Creates the database from the sample, then runs sql on it (empty: nothing more).
    void createSampleDatabase(const QString& sql = {});

  private:
    QString previous_;
    QTemporaryDir dir_;
};

// Every record of every table of the database file: "Table#rowid" -> field -> quote(value).
using DatabaseDump = QMap<QString, QMap<QString, QString>>;
DatabaseDump dumpDatabase();
QStringList dumpLines(const DatabaseDump& dump);

// A window of pack n, shown and exposed, its animation timer stopped so that nothing but
// the test moves frameIndex.
std::unique_ptr<Rescalo> showWindow(int packNumber);

// Moves onto Pack1, presses, moves to `to` in two steps and releases there (window
// coordinates).
void dragPack(Rescalo& w, QPoint to);
// Where to release the pack for a drop on Pack2.
QPoint pack2Centre(Rescalo& w);
// A click on ACTIVAR, as the player makes it.
void clickUsar(Rescalo& w);
// A click on ACTIVAR left waiting in the event queue.
void postUsarClick(Rescalo& w);

} // namespace rescalo::testing
