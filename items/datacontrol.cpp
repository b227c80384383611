#include "items/datacontrol.h"

#include <sqlite3.h>

#include <utility>

namespace rescalo
{

DataControl::DataControl(std::string name, std::string recordSource)
    : name_(std::move(name)), recordSource_(std::move(recordSource))
{
}

DataControl::~DataControl() = default;

void DataControl::bind()
{
    close();
    try {
        recordset_ = std::make_unique<TableRecordset>(databaseName_, recordSource_);
    } catch (const DatabaseError& error) {
        bindError_ = error;
    } catch (const std::exception& error) {
        bindError_ = DatabaseError(SQLITE_ERROR, error.what());
    }
}

TableRecordset& DataControl::recordset()
{
    if (!recordset_)
        throw bindError_.value_or(DatabaseError(SQLITE_MISUSE, name_ + " is not bound"));
    return *recordset_;
}

void DataControl::updateRecord()
{
    recordset().update();
}

void DataControl::close()
{
    recordset_.reset();
    bindError_.reset();
}

} // namespace rescalo
