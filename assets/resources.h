#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace rescalo
{

// Type name of the embedded WAVE images.
inline constexpr std::string_view SoundResourceType = "JQX_SOUND";

// The numbered resource types of the program file.
enum class ResourceType : std::uint16_t { Bitmap = 2, Icon = 3, IconGroup = 14, Version = 16 };

// The bytes of an embedded resource exactly as stored, or an empty span when the program
// has none of that id and type. The bytes live as long as the program. The version block is
// in the program file too, but only for the system to read: it is not found here.
std::span<const std::byte> findResource(std::uint16_t id, std::string_view typeName);
std::span<const std::byte> findResource(std::uint16_t id, ResourceType type);

// A bitmap resource as a picture, decoded anew on every call; null when absent.
QImage loadBitmapResource(std::uint16_t id);

// The pictures kept with the window rather than loaded by id.
enum class WindowPicture { Background, PackPicture, AnimationStrip, Icon, DragIcon };

// Decoded anew on every call. Icons come with their transparency mask applied as alpha.
QImage windowPicture(WindowPicture picture);

} // namespace rescalo
