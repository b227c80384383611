#pragma once

// Writers of the Windows picture formats the program carries.
#include "assets/littleendian.h"

#include <QImage>

namespace rescalo
{

// A 24-bit DIB without file header, as bitmap resources hold it.
Bytes dibBytes(const QImage& image);
// The same DIB behind a BITMAPFILEHEADER.
Bytes bmpFileBytes(const QImage& image);
// A one-image .ico of a 32 x 32 picture: 4-bit pixels in the standard Windows 16-colour
// palette, and a one-bit mask where alpha is below half. Colours snap to the nearest entry.
Bytes icoFileBytes(const QImage& image);

} // namespace rescalo
