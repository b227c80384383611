/*
 * Makes rescalo7's row, pack 7 for Eng. Sistemas, the build's pack.
 */
#include "packs/rescalo7.h"

const rescalo::PackDefinition& rescalo::builtPack()
{
    // Static storage: the reference stays valid for the program's life.
    return packs::rescalo7;
}
