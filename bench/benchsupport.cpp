#include "bench/benchsupport.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace rescalo
{

namespace
{

std::string sampleSql()
{
    QFile file(QStringLiteral(RESCALO_SOURCE_DIR "/items/tavrel9.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read items/tavrel9.sql");
    return file.readAll().toStdString();
}

} // namespace

void createDatabase(const QString& path, bool big)
{
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    database.exec(sampleSql());
    if (!big)
        return;
    database.exec("PRAGMA synchronous = OFF");
    const std::string count = std::to_string(RecordsPerTable - 9);
    database.exec("BEGIN");
    database.exec("INSERT INTO Contratados (Nome, Profissao, Saude, Moral, Salario, Aposentado)"
                  " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  count +
                  ") SELECT 'Tripulante ' || i, 'Profissao ' || i, i % 100, i * 7 % 100,"
                  " 500 + i % 1000, 'N' FROM n");
    database.exec("INSERT INTO Nave (Pesquisa, Descricao, Estado, Activo, Peso)"
                  " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  count +
                  ") SELECT 'P' || i, 'Componente ' || i, i % 100, 'N', i % 500 + 0.5 FROM n");
    database.exec("COMMIT");
}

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
    std::nth_element(times.begin(), times.begin() + iterations / 2, times.end());
    return times[std::size_t(iterations / 2)];
}

int measureOnEachDatabase(const char* program, const std::function<void(const char*)>& measure)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    try {
        for (const bool big : {false, true}) {
            const char* label = big ? "big" : "sample";
            const QString where = folder.filePath(QString::fromLatin1(label));
            QDir().mkpath(where);
            const auto start = std::chrono::steady_clock::now();
            createDatabase(where + QStringLiteral("/tavrel9.qdb"), big);
            if (big)
                std::printf("generated %d records per table in %.1f s\n", RecordsPerTable,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                                .count());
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
