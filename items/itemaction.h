#pragma once

#include "items/datacontrol.h"
#include "packs/packdefinition.h"

#include <optional>
#include <string_view>

namespace rescalo
{

// Shown whenever any database step of the item action failed.
inline constexpr std::string_view ItemFailureText =
    "T\u00EAm de copiar este Ficheiro para onde se encontra o Zorvath.";

// Applies the pack's item of the given kind to the game's database through the data control
// of that kind (hospital for kind 1, oficina for kinds 2 and 3; the other may be null) and
// returns what the status line shows afterwards: the pack's success or not-found text, the
// failure text, or nothing for a kind that has no item. Every step runs even when an earlier
// one failed, except that the record is edited only after an index, a seek and a match test
// that all succeeded and found the key.
std::optional<std::string_view> applyItem(ItemKind kind, const PackDefinition& pack,
                                          DataControl* hospital, DataControl* oficina);

} // namespace rescalo
