#pragma once

#include "packs/packdefinition.h"

namespace rescalo::packs
{

// The row of rescalo2. Only that program and the table of all seven (packs.h) include it.
inline constexpr PackDefinition rescalo2{
    .packNumber = 2,
    .packTag = "Pacote1",
    .kind = HospitalItem,
    .description = "Este Item Restabelece o Piloto: Saúde",
    .itemKey = "Piloto",
    .successText = "Piloto Restabelecido.",
    .notFoundText = "Não existe Piloto a bordo.",
    .label5Left = 240,
    .programName = "rescalo2",
    .versionRevision = 6,
};

} // namespace rescalo::packs
