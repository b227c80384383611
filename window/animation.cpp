// The frame animation.
#include "window/rescalo.h"

namespace rescalo
{

void Rescalo::Timer1_Timer()
{
    if (animating == 1)
        AdvanceFrame();
}

void Rescalo::AdvanceFrame()
{
    ++frameIndex;
    if (frameIndex == 9)
        frameIndex = 0;
    // The strip is asked for the cell on every step; the window keeps no copies of its own.
    Picture1->setPicture(PictureClip1.GraphicCell(frameIndex));
}

} // namespace rescalo
