/*
 * Makes rescalo2's row, pack 2 for Piloto, the build's pack.
 */
#include "packs/rescalo2.h"

const rescalo::PackDefinition& rescalo::builtPack()
{
    // Static storage: the reference stays valid for the program's life.
    return packs::rescalo2;
}
