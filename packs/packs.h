#pragma once

#include "packs/packdefinition.h"

#include <array>

namespace rescalo
{

inline constexpr std::array<PackDefinition, 7> packDefinitions{{
    {1, "Pacote2", OficinaItem, "Este Item Repara o CPU2", "CPU2", "CPU2 Reparado.",
     "O CPU2 não se encontra em condições de reparação.", 360, "rescalo1", 3},
    {2, "Pacote1", HospitalItem, "Este Item Restabelece o Piloto: Saúde", "Piloto",
     "Piloto Restabelecido.", "Não existe Piloto a bordo.", 240, "rescalo2", 6},
    {3, "Pacote2", OficinaItem, "Este Item Repara o CPU1", "CPU1", "CPU1 Reparado.",
     "O CPU1 não se encontra em condições de reparação.", 240, "rescalo3", 7},
    {4, "Pacote3", ArtefactoItem, "Este Item Repara o SV1", "SV1", "SV1 Reparado.",
     "O SV1 não se encontra em condições de reparação.", 240, "rescalo4", 9},
    {5, "Pacote3", ArtefactoItem, "Este Item Repara o SV2", "SV2", "SV2 Reparado.",
     "O SV2 não se encontra em condições de reparação.", 360, "rescalo5", 9},
    {6, "Pacote3", ArtefactoItem, "Este Item Repara o IA", "IA", "IA Reparado.",
     "O IA não se encontra em condições de reparação.", 360, "rescalo6", 12},
    {7, "Pacote1", HospitalItem, "Este Item Restabelece o Engenheiro Sistemas: Saúde",
     "Eng. Sistemas", "Eng. Sistemas Restabelecido.", "Não existe Eng. Sistemas a bordo.", 360,
     "rescalo7", 16},
}};

namespace detail
{
constexpr bool kindsAgreeWithTags()
{
    for (const auto& pack : packDefinitions)
        if (pack.kind == NoItem || pack.kind != kindOfTag(pack.packTag))
            return false;
    return true;
}

constexpr bool numbersAndNamesDiffer()
{
    for (std::size_t i = 0; i < packDefinitions.size(); ++i)
        for (std::size_t j = i + 1; j < packDefinitions.size(); ++j)
            if (packDefinitions[i].packNumber == packDefinitions[j].packNumber ||
                packDefinitions[i].programName == packDefinitions[j].programName)
                return false;
    return true;
}

constexpr bool numbersInRange()
{
    for (const auto& pack : packDefinitions)
        if (pack.packNumber < 1 || pack.packNumber > 9 || pack.versionRevision > 9999)
            return false;
    return true;
}
} // namespace detail

static_assert(detail::kindsAgreeWithTags(), "a pack's kind must be the one its tag selects");
static_assert(detail::numbersAndNamesDiffer(), "pack numbers and program names must differ");
static_assert(detail::numbersInRange(), "pack numbers are one digit, revisions four");

// The row of pack number n (1 to 7), for the program that is built with it.
constexpr const PackDefinition& packNumbered(int n)
{
    return packDefinitions.at(static_cast<std::size_t>(n - 1));
}

} // namespace rescalo
