#pragma once

#include "packs/packdefinition.h"

namespace rescalo::packs
{

// The row of rescalo4. Only that program and the table of all seven (packs.h) include it.
inline constexpr PackDefinition rescalo4{
    .packNumber = 4,
    .packTag = "Pacote3",
    .kind = ArtefactoItem,
    .description = "Este Item Repara o SV1",
    .itemKey = "SV1",
    .successText = "SV1 Reparado.",
    .notFoundText = "O SV1 não se encontra em condições de reparação.",
    .label5Left = 240,
    .programName = "rescalo4",
    .versionRevision = 9,
};

} // namespace rescalo::packs
