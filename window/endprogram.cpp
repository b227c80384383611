#include "window/endprogram.h"

#include "sound/soundmodule.h"

#include <cstdio>
#include <cstdlib>

namespace rescalo
{

void endProgram()
{
    SoundModule::StopSound();
    std::fflush(nullptr);
    // No destructor runs past this point: nothing of the program's own follows the exit.
    std::_Exit(0);
}

} // namespace rescalo
