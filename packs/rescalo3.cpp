#include "packs/packs.h"

const rescalo::PackDefinition& rescalo::builtPack()
{
    return packNumbered(3);
}
