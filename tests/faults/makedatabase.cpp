// Writes a game database for the fault tests: the sample, or with --big the sample grown to
// a million records in each of the two tables that the packs edit.
// Usage: make_database PATH [--big]
#include "tests/support/gamefolder.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char* argv[])
{
    const bool big = argc == 3 && std::strcmp(argv[2], "--big") == 0;
    if (argc != 2 && !big) {
        std::fprintf(stderr, "usage: make_database PATH [--big]\n");
        return 2;
    }
    try {
        rescalo::testing::createGameDatabase(QString::fromLocal8Bit(argv[1]), big);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_database: %s\n", error.what());
        return 1;
    }
    return 0;
}
