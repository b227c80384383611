#include "items/datacontrol.h"

#include <sqlite3.h>

#include <utility>

namespace rescalo
{

DataControl::DataControl(std::string name, std::string recordSource)
    : next_(first_), name_(std::move(name)), recordSource_(std::move(recordSource))
{
    if (next_ != nullptr)
        next_->previous_ = this;
    first_ = this;
}

DataControl::~DataControl()
{
    if (previous_ != nullptr)
        previous_->next_ = next_;
    else
        first_ = next_;
    if (next_ != nullptr)
        next_->previous_ = previous_;
}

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

void DataControl::close() noexcept
{
    recordset_.reset();
    bindError_.reset();
}

void DataControl::closeAll() noexcept
{
    for (DataControl* control = first_; control != nullptr; control = control->next_)
        control->close();
}

} // namespace rescalo
