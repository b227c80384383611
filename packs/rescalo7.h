#pragma once

#include "packs/packdefinition.h"

namespace rescalo::packs
{

// The row of rescalo7. Only that program and the table of all seven (packs.h) include it.
inline constexpr PackDefinition rescalo7{
    .packNumber = 7,
    .packTag = "Pacote1",
    .kind = HospitalItem,
    .description = "Este Item Restabelece o Engenheiro Sistemas: Saúde",
    .itemKey = "Eng. Sistemas",
    .successText = "Eng. Sistemas Restabelecido.",
    .notFoundText = "Não existe Eng. Sistemas a bordo.",
    .label5Left = 360,
    .programName = "rescalo7",
    .versionRevision = 16,
};

} // namespace rescalo::packs
