#include "items/field.h"

#include "items/tablerecordset.h"

namespace rescalo
{

Field::Field(TableRecordset& recordset, std::string name, ColumnType type)
    : recordset_(recordset), name_(std::move(name)), type_(std::move(type))
{
}

template <typename Value> void Field::store(Value value)
{
    recordset_.requireEdit();
    recordset_.writeField(name_, type_.accept(value));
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
