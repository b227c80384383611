#pragma once

#include <stdexcept>
#include <string>

namespace rescalo
{

// Every failure of the data layer: SQLite's result code (or SQLITE_ERROR/SQLITE_MISUSE for
// failures found by the layer itself) and a message.
class DatabaseError : public std::runtime_error
{
  public:
    DatabaseError(int code, const std::string& message) : std::runtime_error(message), code_(code)
    {
    }
    int code() const noexcept { return code_; }

  private:
    int code_;
};

} // namespace rescalo
