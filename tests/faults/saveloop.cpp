// Saves one ship component of the game's database in the working folder over and over,
// through the same data layer as the packs, alternating two sets of values, until it is
// killed. Prints "saving" once the first save has landed, so that the one who kills it knows
// that every later moment falls among saves.
//
// Usage: save_loop KEY
//   set A: Estado 100, Activo "S"        set B: Estado 1, Activo "N"
#include "items/datacontrol.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string_view>

namespace
{

struct ComponentValues {
    std::int16_t estado;
    std::string_view activo;
};

constexpr ComponentValues valueSets[] = {{100, "S"}, {1, "N"}};

void save(rescalo::DataControl& oficina, std::string_view key, const ComponentValues& values)
{
    auto& recordset = oficina.recordset();
    recordset.setIndex("IndPesquisa");
    recordset.seek("=", key);
    if (recordset.noMatch())
        throw std::runtime_error("no component with that key");
    recordset.edit();
    recordset.fields("Estado").setValue(values.estado);
    recordset.fields("Activo").setValue(values.activo);
    oficina.updateRecord();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_loop KEY\n");
        return 2;
    }
    const std::string_view key = argv[1];
    try {
        rescalo::DataControl oficina("Oficina", "Nave");
        oficina.bind();
        for (unsigned long long round = 0;; ++round) {
            save(oficina, key, valueSets[round % 2]);
            if (round == 0) {
                std::puts("saving");
                std::fflush(stdout);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "save_loop: %s\n", error.what());
        return 1;
    }
}
