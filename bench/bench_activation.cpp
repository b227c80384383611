// Times one activation through the real window, from the click on ACTIVAR to the final text
// on the status line, beside the bare cost of the same indexed UPDATE done with a prepared
// statement, on the sample database and on one whose two tables hold a million records
// each. Usage: bench_activation [iterations]

#include "bench/benchsupport.h"
#include "items/itemaction.h"
#include "packs/packs.h"
#include "sound/soundplay.h"
#include "window/rescalo.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace rescalo;

// Silent: the audio service plays on its own and is not what is timed here.
bool rescalo::playSound(std::span<const std::byte> image, std::uint32_t)
{
    return !image.empty();
}

namespace
{

// The one indexed UPDATE an activation of the pack comes down to.
std::string bareUpdate(const PackDefinition& pack)
{
    if (pack.kind == HospitalItem)
        return "UPDATE Contratados SET Saude = 100 WHERE Profissao = ?";
    return "UPDATE Nave SET Estado = 100, Activo = 'S' WHERE Pesquisa = ?";
}

void measure(const char* database, int packNumber, int iterations)
{
    const PackDefinition& pack = packNumbered(packNumber);
    Rescalo w(pack);
    w.Timer1->stop();
    w.Pack2_DragDrop(*w.Pack1, 0, 0);

    const QString success =
        QString::fromUtf8(pack.successText.data(), qsizetype(pack.successText.size()));
    bool everySucceeded = true;
    const double activation = medianMicroseconds(iterations, [&](int) {
        w.Usar->show(); // ACTIVAR hides itself; each run starts where a player would
        w.Usar_Click();
        everySucceeded = everySucceeded && w.Label4->Caption() == success;
    });

    // The database steps alone, without the click sound and its event pump.
    const double steps = medianMicroseconds(
        iterations, [&](int) { applyItem(pack.kind, pack, w.Hospital.get(), w.Oficina.get()); });

    SQLite::Database connection(DataControl::DatabaseFileName, SQLite::OPEN_READWRITE);
    SQLite::Statement update(connection, bareUpdate(pack));
    const double bare = medianMicroseconds(iterations, [&](int) {
        update.bind(1, std::string(pack.itemKey));
        update.exec();
        update.reset();
    });

    std::printf("%-7s %-9s activation %7.1f us (database steps %7.1f us)   bare UPDATE %7.1f us"
                "   ratio %5.2f%s\n",
                database, pack.programName.data(), activation, steps, bare, activation / bare,
                everySucceeded ? "" : "   (NOT every activation succeeded)");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    return measureOnEachDatabase("bench_activation", [&](const char* label) {
        for (const int packNumber : {2, 1})
            measure(label, packNumber, iterations);
    });
}
