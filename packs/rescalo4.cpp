/*
 * Makes rescalo4's row, pack 4 for SV1, the build's pack.
 */
#include "packs/rescalo4.h"

const rescalo::PackDefinition& rescalo::builtPack()
{
    // Static storage: the reference stays valid for the program's life.
    return packs::rescalo4;
}
