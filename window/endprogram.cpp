#include "window/endprogram.h"

#include "items/datacontrol.h"
#include "sound/soundmodule.h"

#include <cstdio>
#include <cstdlib>

namespace rescalo
{

void endProgram()
{
    SoundModule::StopSound();
    // The sound is cut first so that the end does not wait for the file. Closing the
    // connection writes nothing of the program's own; in WAL mode it folds the journal back
    // into the file, which the game may copy alone.
    DataControl::closeAll();
    std::fflush(nullptr);
    // No destructor runs past this point: nothing of the program's own follows the exit.
    std::_Exit(0);
}

} // namespace rescalo
