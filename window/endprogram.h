#pragma once

namespace rescalo
{

// Ends the program at once with status 0: the sound is stopped before its bytes go, the data
// controls' files are closed, and no further event or step of the program runs. Defined
// alone in its own source file, so a test program can link a stand-in.
[[noreturn]] void endProgram();

} // namespace rescalo
