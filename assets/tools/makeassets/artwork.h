#pragma once

// The pictures the program carries, drawn from scratch on every run with the same result.
#include <QImage>

namespace rescalo
{

inline constexpr int stripCellWidth = 194;
inline constexpr int stripCellHeight = 140;

QImage paintBackground();   // 480 x 360
QImage paintPackPicture();  // 67 x 68
QImage paintSpoolStrip();   // 582 x 420, nine cells
QImage paintWindowIcon();   // 32 x 32, alpha marks the transparent pixels
QImage paintDragIcon();     // 32 x 32
QImage paintCanister();     // 48 x 48, slot picture 20
QImage paintMedicineJar();  // 67 x 68, slot picture 21
QImage paintMachineParts(); // 67 x 68, slot picture 22
QImage paintRingDevice();   // 67 x 68, slot picture 23

} // namespace rescalo
