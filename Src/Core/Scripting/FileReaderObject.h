#pragma once

#include "Platform/Automation/DispatchTable.h"
#include "Platform/Text/StreamReader.h"

namespace Norvik::Core {

/// Lets a script read a text file by lines: `Open`, `ReadLine`, `ReadAll`, `AtEnd` and `Close`. Reading raises while no
/// file is open. `ReadAll` holds the rest whole, so it refuses a file beyond the bound of a text file, as the text
/// actions do.
class TFileReaderObject final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TFileReaderObject)
 public:
  static constexpr StringView ClassID = u"{DF5BDF82-3A93-48CD-A074-AC6953598005}";

 private:
  void Open(StringView fileName);
  String ReadAll();
  TStreamReader& Reader();

  std::unique_ptr<TStreamReader> FReader;
  String FFileName;
  int64_t FSize{0};  // when it was opened
};

}  // namespace Norvik::Core
