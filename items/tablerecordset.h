#pragma once

#include "items/databaseerror.h"

#include <cstdint>
#include <string_view>

namespace rescalo {

class TableRecordset;

// One field of the current record, as the recordset's Fields("name") hands it out.
class Field {
public:
    Field(TableRecordset& recordset, std::string_view name) : recordset_(recordset), name_(name) {}
    void setValue(std::int16_t value);
    void setValue(std::string_view text);

private:
    TableRecordset& recordset_;
    std::string_view name_;
};

// Implemented in tablerecordset.h/.cpp by the data layer; see datacontrol.h for the calls.
} // namespace rescalo
