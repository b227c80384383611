#include "items/datacontrol.h"

#include <SQLiteCpp/Database.h>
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
    release();
    try {
        recordset_ = std::make_unique<TableRecordset>(databaseName_, recordSource_);
    } catch (const DatabaseError& error) {
        bindError_ = error;
    } catch (const std::exception& error) {
        bindError_ = DatabaseError(SQLITE_ERROR, error.what());
    }
}

void DataControl::bindAgainIfStale()
{
    // The game may have put another file at the name, or removed it: the records to change
    // are those of the file at the name now, and a connection left on the old one would
    // read the new file's journal as its own.
    if (!recordset_ || recordset_->fileMoved())
        bind();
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
    const bool moved = recordset_ && recordset_->fileMoved();
    release();
    if (moved)
        settleJournalFiles();
}

void DataControl::release() noexcept
{
    recordset_.reset();
    bindError_.reset();
}

void DataControl::settleJournalFiles() const noexcept
{
    // A connection to a file that is no longer at the name leaves the -wal and -shm files
    // beside the name as they are. A connection to the file now there reads them as its own;
    // closing it as their last user folds them into that file and removes them.
    try {
        SQLite::Database database(databaseName_, SQLite::OPEN_READWRITE,
                                  TableRecordset::BusyTimeoutMs);
        database.execAndGet("SELECT count(*) FROM sqlite_master");
    } catch (const std::exception&) {
        // Nothing is at the name, or no database: nothing to settle.
    }
}

void DataControl::closeAll() noexcept
{
    for (DataControl* control = first_; control != nullptr; control = control->next_)
        control->close();
}

} // namespace rescalo
