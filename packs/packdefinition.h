#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rescalo
{

// What a dropped pack holds: 0 none, 1 a crew member (HOSPITAL), 2 a ship component
// (OFICINA), 3 a ship component (ARTEFACTO).
using ItemKind = std::int16_t;

inline constexpr ItemKind NoItem = 0;
inline constexpr ItemKind HospitalItem = 1;
inline constexpr ItemKind OficinaItem = 2;
inline constexpr ItemKind ArtefactoItem = 3;

// Everything by which the seven programs differ. Texts are UTF-8.
struct PackDefinition {
    int packNumber;
    std::string_view packTag;
    ItemKind kind;
    std::string_view description;
    std::string_view itemKey;
    std::string_view successText;
    std::string_view notFoundText;
    int label5Left; // twips
    std::string_view programName;
    std::uint16_t versionRevision;
};

// The kind a pack tag selects; exact, case-sensitive comparison.
constexpr ItemKind kindOfTag(std::string_view tag)
{
    if (tag == "Pacote1")
        return HospitalItem;
    if (tag == "Pacote2")
        return OficinaItem;
    if (tag == "Pacote3")
        return ArtefactoItem;
    return NoItem;
}

// Caption of the pack number label: "Nº" (masculine ordinal, U+00BA) and the number.
std::string numeroCaption(const PackDefinition& pack);
// "1.00.0003": major, minor as two digits, revision as four digits.
std::string fileVersionText(const PackDefinition& pack);
// The program's name with ".Exe", as the version block records it.
std::string originalFilename(const PackDefinition& pack);

// The one definition this program was built with.
const PackDefinition& builtPack();

} // namespace rescalo
