#pragma once

// The window's data control: binds one table of the game's database file and hands out its
// table recordset. In use:
//
//   DataControl hospital("Hospital", "Contratados");   // databaseName "tavrel9.qdb"
//   hospital.bind();                 // never throws; on failure there is no recordset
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
    bool hasRecordset() const { return recordset_ != nullptr; }
    // Throws the DatabaseError that kept bind() from opening the table, so that every
    // later step fails with the cause (SQLITE_CANTOPEN for a missing file, and so on).
    TableRecordset& recordset();
    // Saves the record being edited and commits it.
    void updateRecord();
    // Drops the recordset and closes the file (any open edit is rolled back).
    void close();

  private:
    std::string name_;
    std::string recordSource_;
    std::string databaseName_ = DatabaseFileName;
    std::unique_ptr<TableRecordset> recordset_;
    std::optional<DatabaseError> bindError_;
};

} // namespace rescalo
