#pragma once

// The formats of an exported log. The walk over the build decides what is shown; a sink decides how.

#include <memory>

#include "Core/Logging/ArchiveSchema.h"
#include "Platform/Files/TextBuilders.h"

namespace Norvik::Core {

/// A target or an action.
struct TExportRow {
  int64_t LogID{0};
  TLogType Type{TLogType::Action};
  String ActionID;
  String OriginalActionID;
  int Instance{0};
  String Title;
  String ActionName;
  String ActionType;
  TCZActionStatus Status{TCZActionStatus::bsReady};
  TDateTime StartTime;
  TDateTime EndTime;
  bool Result{false};
  bool Hidden{false};
  bool HasChildErrors{false};
};

class IExportSink {
 public:
  virtual ~IExportSink() = default;

  virtual void Header() = 0;
  virtual void Footer() = 0;
  /// Comes before the row's messages, and they before its children.
  virtual void BeginRow(const TExportRow& row, int indent) = 0;
  virtual void EndRow(TLogType, int /*indent*/) {}

  virtual void Message(StringView text, TStatusTag tag) = 0;
  virtual void BeginGroup(StringView name, TStatusTag tag) = 0;
  /// Groups need not be balanced. `rest` is what followed the marker.
  virtual void EndGroup(StringView rest) = 0;
  virtual void EndMessages() {}
};

/// What a sink is made from. All of it outlives the sink.
struct TExportContext {
  const TCZBuildHistoryItem& Build;
  const TLogExport& Request;
  Os::IBufferedTextFileBuilder& Output;
};

std::unique_ptr<IExportSink> NewTextSink(const TExportContext& context);
std::unique_ptr<IExportSink> NewXmlSink(const TExportContext& context);

/// How an export names a status.
StringView ExportedStatusText(TCZActionStatus status);

}  // namespace Norvik::Core
