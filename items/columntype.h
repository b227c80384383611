#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rescalo
{

// A value as it will be bound into the UPDATE of the record. Numeric text for a REAL or
// NUMERIC column stays text: SQLite's own affinity converts it on the way in.
using FieldValue = std::variant<std::int64_t, std::string>;

// What a column's declared type lets through, read the way SQLite reads it (affinity by
// the rules of its "Datatypes" page) plus the limits a Jet-style declaration carries: the
// length of TEXT(n)/VARCHAR(n) and the 16-bit range of SMALLINT.
class ColumnType
{
  public:
    static ColumnType fromDeclaration(std::string_view declaredType);

    // The value to store, converted as the column asks; throws DatabaseError (SQLITE_ERROR)
    // when the column refuses it.
    FieldValue accept(std::int16_t value) const;
    FieldValue accept(std::string_view text) const;

  private:
    enum class Affinity { Integer, Text, Blob, Real, Numeric };

    FieldValue acceptText(std::string text) const;
    [[noreturn]] void refuse(std::string_view value, std::string_view reason) const;

    std::string declaredType_;
    Affinity affinity_ = Affinity::Blob;
    std::optional<std::size_t> maxLength_;
    bool smallInt_ = false;
};

} // namespace rescalo
