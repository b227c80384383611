// The frame animation.
#include "window/rescalo.h"

namespace rescalo
{

void Rescalo::Timer1_Timer() {}
void Rescalo::AdvanceFrame() {}

} // namespace rescalo
