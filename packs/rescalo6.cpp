/*
 * Makes rescalo6's row, pack 6 for IA, the build's pack.
 */
#include "packs/rescalo6.h"

const rescalo::PackDefinition& rescalo::builtPack()
{
    // Static storage: the reference stays valid for the program's life.
    return packs::rescalo6;
}
