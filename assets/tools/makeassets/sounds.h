#pragma once

// The two sounds, as the whole bytes of their resources.
#include "assets/littleendian.h"

namespace rescalo
{

// Sound 10: the click of a command, a short high beep (44,100 Hz, 10063 samples).
Bytes clickSound();
// Sound 11: the drop, a pulsing low tone with chirps (22,050 Hz, 70528 samples).
Bytes dropSound();

} // namespace rescalo
