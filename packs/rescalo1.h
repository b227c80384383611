#pragma once

#include "packs/packdefinition.h"

namespace rescalo::packs
{

// The row of rescalo1. Only that program and the table of all seven (packs.h) include it.
inline constexpr PackDefinition rescalo1{
    .packNumber = 1,
    .packTag = "Pacote2",
    .kind = OficinaItem,
    .description = "Este Item Repara o CPU2",
    .itemKey = "CPU2",
    .successText = "CPU2 Reparado.",
    .notFoundText = "O CPU2 não se encontra em condições de reparação.",
    .label5Left = 360,
    .programName = "rescalo1",
    .versionRevision = 3,
};

} // namespace rescalo::packs
