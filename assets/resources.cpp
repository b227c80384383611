/*
 * Serves the program's numbered resources and window pictures from the embedded asset files.
 * Sounds and slot bitmaps are found by id in small tables. The icon image is cut out of an
 * embedded .ico file. The icon group is a 20-byte header built at compile time whose stored size
 * and id point at that icon image. windowPicture and loadBitmapResource pass the bytes to the DIB
 * decoder.
 */
#include "assets/resources.h"

#include "assets/dibdecoder.h"
#include "assets/embeddedfiles.h"

#include <array>

namespace rescalo
{

namespace
{

// Pairs a resource id with the asset path it is served from.
struct NumberedFile {
    std::uint16_t id;
    std::string_view file;
};

constexpr std::array sounds{
    NumberedFile{10, "sounds/click.wav"},
    NumberedFile{11, "sounds/drop.wav"},
};

constexpr std::array slotBitmaps{
    NumberedFile{20, "slots/canister.dib"},
    NumberedFile{21, "slots/medicinejar.dib"},
    NumberedFile{22, "slots/machineparts.dib"},
    NumberedFile{23, "slots/ringdevice.dib"},
};

constexpr std::string_view iconFile = "art/icon.ico";
constexpr std::uint16_t iconGroupId = 1;
constexpr std::uint16_t iconImageId = 30001;
// Must match the size of the one image inside the embedded icon file, since iconImage cuts out
// exactly this many bytes.
constexpr std::size_t iconImageSize = 744;
// An .ico file holds its one image after the 6-byte directory and one 16-byte entry.
constexpr std::size_t iconImageOffset = 22;

// GRPICONDIR and its one entry, as a program file's icon group holds them.
constexpr std::array<unsigned char, 20> makeIconGroup()
{
    std::array<unsigned char, 20> group{};
    group[2] = 1;  // type: icon
    group[4] = 1;  // one entry
    group[6] = 32; // width
    group[7] = 32; // height
    group[8] = 16; // colours
    group[10] = 1; // planes
    group[12] = 4; // bits a pixel
    // The image size and id are stored little-endian: 744 is 0x02E8, so byte 14 is 0xE8 and byte
    // 15 is 0x02.
    group[14] = iconImageSize & 0xFF;
    group[15] = iconImageSize >> 8;
    group[18] = iconImageId & 0xFF;
    group[19] = iconImageId >> 8;
    return group;
}

constexpr std::array<unsigned char, 20> iconGroup = makeIconGroup();

// A linear search that returns the bytes of the first entry with this id, or an empty span when no
// entry has it.
std::span<const std::byte> numberedFile(std::span<const NumberedFile> table, std::uint16_t id)
{
    for (const NumberedFile& entry : table)
        if (entry.id == id)
            return embeddedFile(entry.file);
    return {};
}

std::span<const std::byte> iconImage()
{
    const auto file = embeddedFile(iconFile);
    // The file must hold the 22-byte header plus the 744-byte image, which is 766 bytes in all, or
    // no image is returned.
    if (file.size() < iconImageOffset + iconImageSize)
        return {};
    return file.subspan(iconImageOffset, iconImageSize);
}

} // namespace

std::span<const std::byte> findResource(std::uint16_t id, std::string_view typeName)
{
    // Sounds are the only resources looked up by a type name.
    if (typeName != SoundResourceType)
        return {};
    return numberedFile(sounds, id);
}

std::span<const std::byte> findResource(std::uint16_t id, ResourceType type)
{
    switch (type) {
    case ResourceType::Bitmap:
        return numberedFile(slotBitmaps, id);
    case ResourceType::Icon:
        // Only the id written into the icon group finds the icon image.
        return id == iconImageId ? iconImage() : std::span<const std::byte>{};
    case ResourceType::IconGroup:
        return id == iconGroupId ? std::as_bytes(std::span(iconGroup))
                                 : std::span<const std::byte>{};
    case ResourceType::Version: // built into each program file apart from this lookup
        return {};
    }
    return {};
}

QImage loadBitmapResource(std::uint16_t id)
{
    return decodeDib(findResource(id, ResourceType::Bitmap));
}

QImage windowPicture(WindowPicture picture)
{
    switch (picture) {
    case WindowPicture::Background:
        return decodeBmpFile(embeddedFile("art/background.bmp"));
    case WindowPicture::PackPicture:
        return decodeBmpFile(embeddedFile("art/pack.bmp"));
    case WindowPicture::AnimationStrip:
        return decodeBmpFile(embeddedFile("art/spoolstrip.bmp"));
    case WindowPicture::Icon:
        return decodeIconImage(iconImage());
    case WindowPicture::DragIcon:
        return decodeIcoFile(embeddedFile("art/dragicon.ico"));
    }
    return {};
}

} // namespace rescalo
