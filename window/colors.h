#pragma once

#include <QColor>

#include <cstdint>

namespace rescalo
{

// Colours are kept as 0x00BBGGRR values, the way the window's settings give them.
using BgrColor = std::uint32_t;

inline constexpr BgrColor LightCyan = 0x00FFFFC0;
inline constexpr BgrColor Red = 0x000000FF;
inline constexpr BgrColor Blue = 0x00FF0000;
inline constexpr BgrColor Grey = 0x00808080;
inline constexpr BgrColor LightGreen = 0x00C0FFC0;
inline constexpr BgrColor White = 0x00FFFFFF;
inline constexpr BgrColor Black = 0x00000000;

constexpr QRgb toRgb(BgrColor bgr)
{
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace rescalo
