#pragma once

// The window's data control: binds one table of the game's database file and hands out its
// table recordset. In use:
//
//   DataControl hospital("Hospital", "Contratados");   // databaseName "tavrel9.qdb"
//   hospital.bind();                 // never throws; on failure there is no recordset
//   hospital.bindAgainIfStale();     // before a use, as the game may have moved its file
//   auto& rs = hospital.recordset(); // throws DatabaseError when there is none
//   rs.setIndex("IndProf");          // throws if the table has no such index
//   rs.seek("=", "Piloto");          // record becomes current, or noMatch() true
//   if (!rs.noMatch()) {
//       rs.edit();                   // takes the write lock (short busy timeout)
//       rs.fields("Saude").setValue(std::int16_t{100});
//       hospital.updateRecord();     // writes the edited fields, commits; rolls back on failure
//   }
#include "items/tablerecordset.h"

#include <memory>
#include <optional>
#include <string>

namespace rescalo
{

class DataControl
{
  public:
    static constexpr const char* DatabaseFileName = "tavrel9.qdb";

    DataControl(std::string name, std::string recordSource);
    ~DataControl();
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    const std::string& name() const { return name_; }
    const std::string& recordSource() const { return recordSource_; }
    const std::string& databaseName() const { return databaseName_; }

    // Opens the existing file in the working folder read-write (never creates it) and its
    // table. Any failure leaves the control without a recordset; nothing is thrown.
    void bind();
    // Binds again when the last bind could not (the game held its file, or it was not in
    // the folder yet), or when the file bound is no longer the one at the name (the game put
    // another in its place, or removed it). Never creates the file; never throws.
    void bindAgainIfStale();
    bool hasRecordset() const { return recordset_ != nullptr; }
    // Throws the DatabaseError that kept bind() from opening the table, so that every
    // later step fails with the cause (SQLITE_CANTOPEN for a missing file, and so on).
    TableRecordset& recordset();
    // Saves the record being edited and commits it.
    void updateRecord();
    // Drops the recordset and closes the file (any open edit is rolled back). When the file
    // was replaced meanwhile, the journal files its connection leaves beside the name are
    // settled by the file now there.
    void close() noexcept;

    // Closes every data control that exists. For the end of the program, which leaves
    // without running destructors: only a closed connection lets SQLite fold a WAL journal
    // back into the file and remove the -wal and -shm files beside it.
    static void closeAll() noexcept;

  private:
    void release() noexcept;
    void settleJournalFiles() const noexcept;

    // Every control links itself into this list while it exists (all live on the window's
    // thread), so that the end of the program, which takes no arguments and which tests
    // replace at link time, reaches the window's control without being handed it. A plain
    // pointer chain: it needs no destructor of its own, so none can run late at the end.
    static inline DataControl* first_ = nullptr;
    DataControl* previous_ = nullptr;
    DataControl* next_ = nullptr;

    std::string name_;
    std::string recordSource_;
    std::string databaseName_ = DatabaseFileName;
    std::unique_ptr<TableRecordset> recordset_;
    std::optional<DatabaseError> bindError_;
};

} // namespace rescalo
