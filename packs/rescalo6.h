#pragma once

#include "packs/packdefinition.h"

namespace rescalo::packs
{

// The row of rescalo6. Only that program and the table of all seven (packs.h) include it.
inline constexpr PackDefinition rescalo6{
    .packNumber = 6,
    .packTag = "Pacote3",
    .kind = ArtefactoItem,
    .description = "Este Item Repara o IA",
    .itemKey = "IA",
    .successText = "IA Reparado.",
    .notFoundText = "O IA não se encontra em condições de reparação.",
    .label5Left = 360,
    .programName = "rescalo6",
    .versionRevision = 12,
};

} // namespace rescalo::packs
