#pragma once

// The program's version information in the VS_VERSIONINFO resource layout, built from its pack
// definition at build time so that the seven programs differ only in these bytes.
#include "assets/littleendian.h"
#include "packs/packdefinition.h"

#include <string_view>

namespace rescalo
{

inline constexpr std::string_view versionCompanyName = "Rescalo Team";
inline constexpr std::string_view versionLegalCopyright = "Copyright (C) Rescalo Team";
inline constexpr std::string_view versionComments = "Rescalo modulo de ajuda ao Zorvath";

Bytes buildVersionBlock(const PackDefinition& pack);

} // namespace rescalo
