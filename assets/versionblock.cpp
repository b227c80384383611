/*
 * Builds the version resource bytes as a tree of Node objects. Each Node writes its header and key
 * when constructed, then patches its own length into that header when it goes out of scope, so the
 * nested scopes in buildVersionBlock produce nested nodes whose lengths cover their children.
 * Texts are widened from ASCII to UTF-16, and every header and value starts on a 4-byte boundary.
 */
#include "assets/versionblock.h"

#include <string>
#include <utility>
#include <vector>

namespace rescalo
{

namespace
{

constexpr std::uint16_t BinaryValue = 0;
constexpr std::uint16_t TextValue = 1;

// Pads with zero bytes only as far as the next multiple of four, so a size of 22 becomes 24 and a
// size of 24 stays as it is.
void alignTo32Bits(Bytes& out)
{
    while (out.size() % 4 != 0)
        out.push_back(std::byte{0});
}

// The block texts are ASCII; each ends with a UTF-16 null.
void appendUtf16(Bytes& out, std::string_view text)
{
    // Goes through unsigned char so that a byte above 127 becomes a value below 256 rather than a
    // sign-extended one.
    for (char c : text)
        appendLe16(out, std::uint16_t(static_cast<unsigned char>(c)));
    appendLe16(out, 0);
}

// Every node is wLength, wValueLength, wType, key, padding, value, padding, children;
// wLength counts from the node's start to the end of its last byte, without trailing padding.
class Node
{
  public:
    Node(Bytes& out, std::string_view key, std::uint16_t valueLength, std::uint16_t type)
        : out_(out)
    {
        // Aligning before start_ is recorded leaves the padding outside this node; wLength is
        // written as 0 for now.
        alignTo32Bits(out_);
        start_ = out_.size();
        appendLe16(out_, 0);
        appendLe16(out_, valueLength);
        appendLe16(out_, type);
        appendUtf16(out_, key);
        alignTo32Bits(out_);
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // The length is cast to 16 bits, so it is truncated for nodes longer than 65535 bytes.
    ~Node() { putLe16(out_, start_, std::uint16_t(out_.size() - start_)); }

  private:
    Bytes& out_;
    std::size_t start_ = 0;
};

void appendString(Bytes& out, std::string_view key, std::string_view value)
{
    // For a text value wValueLength counts UTF-16 characters, the null included, so "Rescalo"
    // gives 8.
    Node node(out, key, std::uint16_t(value.size() + 1), TextValue);
    appendUtf16(out, value);
}

void appendFixedFileInfo(Bytes& out, std::uint16_t revision)
{
    // Thirteen dwords, matching fixedInfoSize of 13 × 4 = 52 bytes. The major version 1 sits in
    // the high word.
    const std::uint32_t versionMs = 0x00010000; // 1.0
    const std::uint32_t versionLs = revision;   // 0.revision
    for (std::uint32_t field :
         {0xFEEF04BDu, 0x00010000u, versionMs, versionLs, versionMs, versionLs, 0u /*flags mask*/,
          0u /*flags*/, 4u /*32-bit Windows*/, 1u /*application*/, 0u /*subtype*/, 0u, 0u /*date*/})
        appendLe32(out, field);
}

} // namespace

Bytes buildVersionBlock(const PackDefinition& pack)
{
    const std::string version = fileVersionText(pack);
    const std::vector<std::pair<std::string_view, std::string>> texts{
        {"Comments", std::string(versionComments)},
        {"CompanyName", std::string(versionCompanyName)},
        {"FileDescription", "Rescalo"},
        {"LegalCopyright", std::string(versionLegalCopyright)},
        {"LegalTrademarks", "Rescalo"},
        {"ProductName", "Rescalo"},
        {"FileVersion", version},
        {"ProductVersion", version},
        {"InternalName", std::string(pack.programName)},
        {"OriginalFilename", originalFilename(pack)},
    };

    constexpr std::uint16_t fixedInfoSize = 13 * 4;
    Bytes out;
    {
        Node root(out, "VS_VERSION_INFO", fixedInfoSize, BinaryValue);
        appendFixedFileInfo(out, pack.versionRevision);
        {
            Node stringFileInfo(out, "StringFileInfo", 0, TextValue);
            // Locals are destroyed in reverse order, so table patches its length before
            // stringFileInfo, whose length then includes it.
            Node table(out, "040904B0", 0, TextValue);
            for (const auto& [key, value] : texts)
                appendString(out, key, value);
        }
        {
            Node varFileInfo(out, "VarFileInfo", 0, TextValue);
            // The value length of 4 is the two 16-bit words written below.
            Node translation(out, "Translation", 4, BinaryValue);
            appendLe16(out, 0x0409); // US English
            appendLe16(out, 0x04B0); // UTF-16
        }
    }
    return out;
}

} // namespace rescalo
