/*
 * Makes rescalo5's row, pack 5 for SV2, the build's pack.
 */
#include "packs/rescalo5.h"

const rescalo::PackDefinition& rescalo::builtPack()
{
    // Static storage: the reference stays valid for the program's life.
    return packs::rescalo5;
}
