/*
 * Makes rescalo1's row, pack 1 for CPU2, the build's pack.
 */
#include "packs/rescalo1.h"

const rescalo::PackDefinition& rescalo::builtPack()
{
    // Static storage: the reference stays valid for the program's life.
    return packs::rescalo1;
}
