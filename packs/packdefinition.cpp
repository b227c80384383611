/*
 * Builds three texts from a pack's definition: the caption of its number label, its file version
 * string, and its program's file name.
 */
#include "packs/packdefinition.h"

#include <cstdio>

namespace rescalo
{

std::string numeroCaption(const PackDefinition& pack)
{
    return "N\u00BA" + std::to_string(pack.packNumber);
}

std::string fileVersionText(const PackDefinition& pack)
{
    char text[16];
    // Major and minor stay 1 and 0; only the revision varies, zero-padded, so revision 42 prints
    // as 1.00.0042.
    std::snprintf(text, sizeof text, "%d.%02d.%04u", 1, 0, unsigned{pack.versionRevision});
    return text;
}

std::string originalFilename(const PackDefinition& pack)
{
    return std::string(pack.programName) + ".Exe";
}

} // namespace rescalo
