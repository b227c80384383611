#pragma once

// The seven pack definitions side by side, for the tests, the tools and the benchmarks. No
// program includes this file: each compiles only the header of its own row.
#include "packs/packdefinition.h"
#include "packs/rescalo1.h"
#include "packs/rescalo2.h"
#include "packs/rescalo3.h"
#include "packs/rescalo4.h"
#include "packs/rescalo5.h"
#include "packs/rescalo6.h"
#include "packs/rescalo7.h"

#include <array>
#include <functional>

namespace rescalo
{

// References, not copies: what is checked and tested here is the very row a program uses.
inline constexpr std::array<std::reference_wrapper<const PackDefinition>, 7> packDefinitions{{
    packs::rescalo1,
    packs::rescalo2,
    packs::rescalo3,
    packs::rescalo4,
    packs::rescalo5,
    packs::rescalo6,
    packs::rescalo7,
}};

// The checks below run wherever this header is compiled. The version block tool includes it,
// and every program's build runs that tool, so no program is built from rows that fail them.
namespace detail
{
constexpr bool kindsAgreeWithTags()
{
    for (const PackDefinition& pack : packDefinitions)
        if (pack.kind == NoItem || pack.kind != kindOfTag(pack.packTag))
            return false;
    return true;
}

constexpr bool numbersAndNamesDiffer()
{
    for (std::size_t i = 0; i < packDefinitions.size(); ++i)
        for (std::size_t j = i + 1; j < packDefinitions.size(); ++j)
            if (packDefinitions[i].get().packNumber == packDefinitions[j].get().packNumber ||
                packDefinitions[i].get().programName == packDefinitions[j].get().programName)
                return false;
    return true;
}

constexpr bool numbersInRange()
{
    for (const PackDefinition& pack : packDefinitions)
        if (pack.packNumber < 1 || pack.packNumber > 9 || pack.versionRevision > 9999)
            return false;
    return true;
}
} // namespace detail

static_assert(detail::kindsAgreeWithTags(), "a pack's kind must be the one its tag selects");
static_assert(detail::numbersAndNamesDiffer(), "pack numbers and program names must differ");
static_assert(detail::numbersInRange(), "pack numbers are one digit, revisions four");

// The row of pack number n (1 to 7).
constexpr const PackDefinition& packNumbered(int n)
{
    return packDefinitions.at(static_cast<std::size_t>(n - 1));
}

} // namespace rescalo
