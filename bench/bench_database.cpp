// Times one item activation's database work through the data layer against the bare indexed
// UPDATE it comes down to, on the sample database and on one whose two tables hold a million
// records each, and how long bind() takes on each. Usage: bench_database [iterations]

#include "bench/benchsupport.h"
#include "items/datacontrol.h"
#include "packs/packs.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace rescalo;

namespace
{

struct Target {
    const char* control;
    const char* table;
    const char* index;
};

Target targetOf(ItemKind kind)
{
    if (kind == HospitalItem)
        return {"Hospital", "Contratados", "IndProf"};
    return {"Oficina", "Nave", "IndPesquisa"};
}

const PackDefinition& packOf(int iteration)
{
    return packDefinitions[std::size_t(iteration) % packDefinitions.size()];
}

// The whole activation through the layer, a fresh bind included, as a pack does it.
void activateThroughLayer(int iteration)
{
    const PackDefinition& pack = packOf(iteration);
    const Target target = targetOf(pack.kind);
    DataControl control(target.control, target.table);
    control.bind();
    TableRecordset& recordset = control.recordset();
    recordset.setIndex(target.index);
    recordset.seek("=", pack.itemKey);
    recordset.edit();
    if (pack.kind == HospitalItem) {
        recordset.fields("Saude").setValue(std::int16_t{100});
    } else {
        recordset.fields("Estado").setValue(std::int16_t{100});
        recordset.fields("Activo").setValue("S");
    }
    control.updateRecord();
}

void measure(const char* label, int iterations)
{
    const double layer = medianMicroseconds(iterations, activateThroughLayer);

    SQLite::Database database(DataControl::DatabaseFileName, SQLite::OPEN_READWRITE);
    SQLite::Statement crew(database, "UPDATE Contratados SET Saude = ? WHERE Profissao = ?");
    SQLite::Statement ship(database, "UPDATE Nave SET Estado = ?, Activo = ? WHERE Pesquisa = ?");
    const double bare = medianMicroseconds(iterations, [&](int iteration) {
        const PackDefinition& pack = packOf(iteration);
        const std::string key(pack.itemKey);
        SQLite::Statement& update = pack.kind == HospitalItem ? crew : ship;
        update.bind(1, 100);
        if (pack.kind == HospitalItem) {
            update.bind(2, key);
        } else {
            update.bind(2, "S");
            update.bind(3, key);
        }
        update.exec();
        update.reset();
    });

    const double bind = medianMicroseconds(iterations, [](int iteration) {
        DataControl control(targetOf(packOf(iteration).kind).control,
                            targetOf(packOf(iteration).kind).table);
        control.bind();
        if (!control.hasRecordset())
            throw std::runtime_error("bind failed");
    });

    std::printf("%-8s layer %9.1f us   bare UPDATE %9.1f us   ratio %5.2f   bind() %7.1f us\n",
                label, layer, bare, layer / bare, bind);
}

} // namespace

int main(int argc, char** argv)
{
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    return measureOnEachDatabase("bench_database",
                                 [&](const char* label) { measure(label, iterations); });
}
