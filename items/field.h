#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rescalo
{

class TableRecordset;

// One field of the current record, as the recordset's fields("name") hands it out. Its name
// is the schema's own spelling, checked when it was handed out.
class Field
{
  public:
    // Changes the record being edited; throws DatabaseError when no edit is in progress or
    // the field's declared type refuses the value. A refused value leaves the edit as it was.
    void setValue(std::int16_t value);
    void setValue(std::string_view text);

  private:
    friend class TableRecordset;
    Field(TableRecordset& recordset, std::string name);

    template <typename Value> void store(Value value);

    TableRecordset& recordset_;
    std::string name_;
};

} // namespace rescalo
