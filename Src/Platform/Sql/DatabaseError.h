#pragma once

#include "Platform/Rtl/Exception.h"

namespace Norvik::Sql {

/// Any failure of the embedded database.
class EDatabaseError : public Exception {
 public:
  enum class TCause {
    Damaged,      ///< the file is no database, is malformed, or lacks a table or a column
    Rejected,     ///< the statement does not fit the data, as with a duplicate key
    Environment,  ///< nothing is wrong with the file: a full disk, a missing permission, a lock
  };

  EDatabaseError(StringView message, TCause cause) : Exception(message), FCause(cause) {}

  TCause Cause() const { return FCause; }
  bool IsDamage() const { return FCause == TCause::Damaged; }

 private:
  TCause FCause;
};

}  // namespace Norvik::Sql
