/*
 * Makes rescalo3's row, pack 3 for CPU1, the build's pack.
 */
#include "packs/rescalo3.h"

const rescalo::PackDefinition& rescalo::builtPack()
{
    // Static storage: the reference stays valid for the program's life.
    return packs::rescalo3;
}
