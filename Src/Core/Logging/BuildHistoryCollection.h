#pragma once

#include "Core/Logging/LogArchive.h"

namespace Norvik::Core {

/// The builds of an archive, as a host lists them. It raises until it is bound to one.
class TCZBuildHistoryCollection final : public TWeakReferencedObject {
 public:
  Ref<ICZLogArchive> LogArchive;

  int GetCount() const { return Bound().GetLogCount(); }
  std::optional<TCZBuildHistoryItem> GetBuildHistoryItemByID(StringView buildID) const {
    return Bound().GetBuildHistoryItemByID(buildID);
  }
  void DeleteBuildLog(StringView buildID) { Bound().DeleteBuildLog(buildID); }
  void ClearHistory() { Bound().Clear(); }

 private:
  ICZLogArchive& Bound() const {
    Assert(LogArchive, u"The build history has no log archive");
    return *LogArchive;
  }
};

using ICZBuildHistoryCollection = TCZBuildHistoryCollection;

}  // namespace Norvik::Core
