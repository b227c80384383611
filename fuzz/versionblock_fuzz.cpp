// Builds a version block from a pack definition made of arbitrary bytes, then walks the block
// as a reader of the resource would: every node must lie inside its parent, the root must
// span the whole block, and the names the block records must be the definition's.
//
// Input layout: four little-endian 16-bit numbers (pack number, kind, label5Left, version
// revision; missing bytes read as zero), then the text fields separated by '\n' in the order
// packTag, description, itemKey, successText, notFoundText, programName.
#include "assets/versionblock.h"

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace
{

void require(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr std::size_t numberCount = 4;
constexpr std::size_t textCount = 6;

struct FuzzedPack {
    std::array<std::uint16_t, numberCount> numbers{};
    std::array<std::string_view, textCount> texts{};

    rescalo::PackDefinition definition() const
    {
        return {.packNumber = numbers[0],
                .packTag = texts[0],
                .kind = std::int16_t(numbers[1]),
                .description = texts[1],
                .itemKey = texts[2],
                .successText = texts[3],
                .notFoundText = texts[4],
                .label5Left = numbers[2],
                .programName = texts[5],
                .versionRevision = numbers[3]};
    }
};

FuzzedPack splitInput(std::string_view input)
{
    FuzzedPack pack;
    for (auto& number : pack.numbers) {
        std::uint16_t value = 0;
        for (int shift = 0; shift < 16 && !input.empty(); shift += 8) {
            value = std::uint16_t(value | static_cast<unsigned char>(input.front()) << shift);
            input.remove_prefix(1);
        }
        number = value;
    }
    // The last field keeps any further separators.
    for (std::size_t i = 0; i < textCount; ++i) {
        const std::size_t end = i + 1 < textCount ? input.find('\n') : std::string_view::npos;
        pack.texts[i] = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    return pack;
}

std::u16string widened(std::string_view text)
{
    std::u16string out;
    for (char c : text)
        out.push_back(char16_t(static_cast<unsigned char>(c)));
    return out;
}

// Reads the block's nodes and collects the texts of its string table by key.
class BlockWalker
{
  public:
    explicit BlockWalker(const rescalo::Bytes& block) : block_(block) {}

    std::map<std::u16string, std::u16string> strings;

    // The node at `at`, which must end by `limit`; returns where it ends.
    std::size_t node(std::size_t at, std::size_t limit, int depth)
    {
        require(at % 4 == 0 && at + 6 <= limit);
        const std::size_t length = word(at);
        const std::size_t valueLength = word(at + 2);
        const std::uint16_t type = word(at + 4);
        require(length >= 6 && at + length <= limit && type <= 1);
        const std::size_t end = at + length;

        std::u16string key;
        std::size_t p = at + 6;
        for (; p + 2 <= end && word(p) != 0; p += 2)
            key.push_back(char16_t(word(p)));
        require(p + 2 <= end);
        p = aligned(p + 2);

        const std::size_t valueBytes = type == 1 ? valueLength * 2 : valueLength;
        require(p + valueBytes <= end);
        // Depth 3 holds the string table's entries: VS_VERSION_INFO, StringFileInfo, the table.
        if (depth == 3 && type == 1 && valueLength > 0) {
            std::u16string value;
            for (std::size_t i = 0; i + 1 < valueLength; ++i)
                value.push_back(char16_t(word(p + 2 * i)));
            require(word(p + valueBytes - 2) == 0);
            strings[key] = value;
        }
        p = aligned(p + valueBytes);
        while (p < end)
            p = aligned(node(p, end, depth + 1));
        return end;
    }

  private:
    std::uint16_t word(std::size_t at) const { return rescalo::readLe16(block_, at); }
    static std::size_t aligned(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

    const rescalo::Bytes& block_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzedPack fuzzed = splitInput({reinterpret_cast<const char*>(data), size});
    const rescalo::PackDefinition pack = fuzzed.definition();
    const rescalo::Bytes block = rescalo::buildVersionBlock(pack);

    BlockWalker walker(block);
    require(walker.node(0, block.size(), 0) == block.size());
    require(walker.strings[u"InternalName"] == widened(pack.programName));
    require(walker.strings[u"OriginalFilename"] == widened(rescalo::originalFilename(pack)));
    require(walker.strings[u"FileVersion"] == widened(rescalo::fileVersionText(pack)));
    return 0;
}
