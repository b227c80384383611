/*
 * Times benchmark calls, and runs a measurement once on each of three freshly generated game
 * databases inside one temporary folder. medianMicroseconds times each call with the steady clock
 * and takes the middle sample. measureOnEachDatabase gives each database its own subfolder, makes
 * that subfolder the working folder, then hands the label to the caller's measure.
 */
#include "bench/benchsupport.h"

#include "tests/support/gamefolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace rescalo
{

double medianMicroseconds(int iterations, const std::function<void(int)>& call)
{
    std::vector<double> times;
    times.reserve(std::size_t(iterations));
    for (int i = 0; i < iterations; ++i) {
        const auto start = std::chrono::steady_clock::now();
        call(i);
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // nth_element orders only enough to place the middle sample. With 4 iterations, index 2 is the
    // upper of the two middle times, not their mean. At least one iteration is needed, since the
    // middle index is read.
    std::nth_element(times.begin(), times.begin() + iterations / 2, times.end());
    return times[std::size_t(iterations / 2)];
}

int measureOnEachDatabase(const char* program, const std::function<void(const char*)>& measure)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    try {
        for (const char* label : {"sample", "wal", "big"}) {
            const bool big = std::strcmp(label, "big") == 0;
            const QString where = folder.filePath(QString::fromLatin1(label));
            QDir().mkpath(where);
            const QString database = where + QStringLiteral("/tavrel9.qdb");
            const auto start = std::chrono::steady_clock::now();
            // The generation time is printed only for the big database, counted from start.
            testing::createGameDatabase(database, big);
            if (big)
                std::printf("generated %d records per table in %.1f s\n", testing::RecordsPerTable,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                                .count());
            // WAL is switched on through a separate connection, which closes at the end of this
            // statement, before measure runs.
            if (std::strcmp(label, "wal") == 0)
                SQLite::Database(database.toStdString(), SQLite::OPEN_READWRITE)
                    .exec("PRAGMA journal_mode = WAL");
            // The working folder stays changed after return: it is left at the last subfolder.
            QDir::setCurrent(where);
            measure(label);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 1;
    }
    return 0;
}

} // namespace rescalo
