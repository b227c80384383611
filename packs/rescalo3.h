#pragma once

#include "packs/packdefinition.h"

namespace rescalo::packs
{

// The row of rescalo3. Only that program and the table of all seven (packs.h) include it.
inline constexpr PackDefinition rescalo3{
    .packNumber = 3,
    .packTag = "Pacote2",
    .kind = OficinaItem,
    .description = "Este Item Repara o CPU1",
    .itemKey = "CPU1",
    .successText = "CPU1 Reparado.",
    .notFoundText = "O CPU1 não se encontra em condições de reparação.",
    .label5Left = 240,
    .programName = "rescalo3",
    .versionRevision = 7,
};

} // namespace rescalo::packs
