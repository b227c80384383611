/*
 * Reads a column's declared type the way SQLite assigns affinity, then turns values meant for that
 * column into what gets bound, refusing any the declaration does not admit. fromDeclaration picks
 * the affinity from substrings in a fixed order, then records a TEXT length limit and whether the
 * type is SMALLINT. The accept overloads convert or check a value by that affinity. refuse throws
 * a DatabaseError naming the declared type, the value and the reason.
 */
#include "items/columntype.h"

#include "items/databaseerror.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace rescalo
{

namespace
{

std::string upperAscii(std::string_view text)
{
    std::string upper(text);
    // Each byte passes through unsigned char, so UTF-8 bytes above 0x7F never reach toupper as
    // negative values.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return upper;
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The n of "TEXT(n)" or "VARCHAR( n )"; none when the declaration has no single length.
std::optional<std::size_t> declaredLength(std::string_view declaration)
{
    const auto open = declaration.find('(');
    // When '(' is absent, open is npos and this search also yields npos, so both cases fall to the
    // same return.
    const auto close = declaration.find(')', open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return std::nullopt;
    const std::string_view inside = trimmed(declaration.substr(open + 1, close - open - 1));
    std::size_t length = 0;
    // The whole inside must parse: "TEXT(50)" gives 50, while "TEXT(5,2)" stops at the comma and
    // yields none.
    const auto [end, error] = std::from_chars(inside.data(), inside.data() + inside.size(), length);
    if (error != std::errc{} || end != inside.data() + inside.size())
        return std::nullopt;
    return length;
}

// Characters, not bytes: a declared length counts what the player reads.
std::size_t utf8Length(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        // Counts every byte that is not a continuation byte (10xxxxxx). For example, "ção" is five
        // UTF-8 bytes but counts as three.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

template <typename Number> bool parsesWhole(std::string_view text, Number& number)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars accepts neither leading spaces nor '+', so " 5" and "+5" are refused, as is an
    // empty text.
    return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

} // namespace

ColumnType ColumnType::fromDeclaration(std::string_view declaredType)
{
    ColumnType type;
    type.declaredType_ = std::string(declaredType);
    const std::string upper = upperAscii(declaredType);
    // Order decides: "FLOATING POINT" contains INT and so becomes Integer before the REAL/FLOA
    // test is reached.
    if (contains(upper, "INT"))
        type.affinity_ = Affinity::Integer;
    else if (contains(upper, "CHAR") || contains(upper, "CLOB") || contains(upper, "TEXT"))
        type.affinity_ = Affinity::Text;
    else if (contains(upper, "BLOB") || trimmed(upper).empty())
        type.affinity_ = Affinity::Blob;
    else if (contains(upper, "REAL") || contains(upper, "FLOA") || contains(upper, "DOUB"))
        type.affinity_ = Affinity::Real;
    else
        type.affinity_ = Affinity::Numeric;

    if (type.affinity_ == Affinity::Text)
        type.maxLength_ = declaredLength(upper);
    // Only the part before '(' is compared, so "SMALLINT(5)" counts as SMALLINT but "UNSIGNED
    // SMALLINT" does not.
    type.smallInt_ = trimmed(std::string_view(upper).substr(0, upper.find('('))) == "SMALLINT";
    return type;
}

FieldValue ColumnType::accept(std::int16_t value) const
{
    // A number bound for a TEXT column becomes decimal text and is still held to the declared
    // length: -100 is four characters.
    if (affinity_ == Affinity::Text)
        return acceptText(std::to_string(value));
    return std::int64_t{value};
}

FieldValue ColumnType::accept(std::string_view text) const
{
    switch (affinity_) {
    case Affinity::Integer: {
        std::int64_t number = 0;
        if (!parsesWhole(text, number))
            refuse(text, "not a whole number");
        if (smallInt_ && (number < std::numeric_limits<std::int16_t>::min() ||
                          number > std::numeric_limits<std::int16_t>::max()))
            refuse(text, "out of the 16-bit range");
        return number;
    }
    case Affinity::Real:
    case Affinity::Numeric: {
        double number = 0;
        if (!parsesWhole(text, number))
            refuse(text, "not a number");
        // The parse only checks the text; the text itself is kept, so "1e3" is bound as "1e3".
        return std::string(text);
    }
    case Affinity::Text:
        return acceptText(std::string(text));
    case Affinity::Blob:
        break;
    }
    // A Blob column takes the text unchecked.
    return std::string(text);
}

FieldValue ColumnType::acceptText(std::string text) const
{
    // With no declared length, any text passes.
    if (maxLength_ && utf8Length(text) > *maxLength_)
        refuse(text, "longer than the declared length");
    return text;
}

void ColumnType::refuse(std::string_view value, std::string_view reason) const
{
    throw DatabaseError(SQLITE_ERROR, "a field declared '" + declaredType_ + "' refuses '" +
                                          std::string(value) + "': " + std::string(reason));
}

} // namespace rescalo
