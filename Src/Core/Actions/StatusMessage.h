#pragma once

#include "Core/Classes/Persistent.h"
#include "Core/Classes/RunStatus.h"

namespace Norvik::Core {

/// A message on its way to the log, as the "OnStatusMessage" script sees and changes it.
class TActionStatusMessageScriptImpl final : public TPersistent {
  CZ_CLASS(TActionStatusMessageScriptImpl, TPersistent)
 public:
  TActionStatusMessageScriptImpl(StringView text, TStatusTag tag, StringView title = {})
      : Lines(TStringList::FromText(text)), MessageTitle(title), StatusTag(tag) {}

  TStringList Lines;
  String MessageTitle;
  TStatusTag StatusTag;

  /// Without a final line break.
  String GetMessageText() const { return Join(Lines.Lines(), LineBreak); }
  void SetMessageText(StringView text) { Lines.SetText(text); }
};

}  // namespace Norvik::Core
