#include "items/field.h"

#include "items/tablerecordset.h"

namespace rescalo
{

Field::Field(TableRecordset& recordset, std::string name)
    : recordset_(recordset), name_(std::move(name))
{
}

template <typename Value> void Field::store(Value value)
{
    // The declared type is taken at the write, not when the field was handed out: only the
    // edit knows the schema to be current.
    recordset_.writeField(name_, recordset_.typeOfEditedField(name_).accept(value));
}

void Field::setValue(std::int16_t value)
{
    store(value);
}

void Field::setValue(std::string_view text)
{
    store(text);
}

} // namespace rescalo
