#pragma once

#include "packs/packdefinition.h"

namespace rescalo::packs
{

// The row of rescalo5. Only that program and the table of all seven (packs.h) include it.
inline constexpr PackDefinition rescalo5{
    .packNumber = 5,
    .packTag = "Pacote3",
    .kind = ArtefactoItem,
    .description = "Este Item Repara o SV2",
    .itemKey = "SV2",
    .successText = "SV2 Reparado.",
    .notFoundText = "O SV2 não se encontra em condições de reparação.",
    .label5Left = 360,
    .programName = "rescalo5",
    .versionRevision = 9,
};

} // namespace rescalo::packs
