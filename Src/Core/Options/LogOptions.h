/*
 * Holds the log settings as plain fields that are loaded and saved by the table in `Describe`,
 * with accessors to the registered object. The initial values matter twice: they are what an
 * unloaded object reports, and what a load falls back on where the table gives no `TIfMissing`.
 */
#pragma once

#include "Core/Classes/LogTypes.h"
#include "Core/Options/OptionsService.h"

namespace Norvik::Core {

/// The machine's settings for keeping, showing and exporting build logs.
class TCZLogOptions final : public TCZOptionsObject {
  CZ_CLASS(TCZLogOptions, TCZOptionsObject)
 public:
  static constexpr StringView StockTemplate = u"ConvertLogToHTML.xsl";

  int32_t LogHistoryCount{25};
  TExportFormat DefaultExportFormat{TExportFormat::efHTML};
  bool IncludeActionOutput{true};
  bool OnlyIncludeErrorAction{false};
  bool ConfirmDeleteRunLog{true};
  bool ConfirmClearLogFile{true};
  // False in an object that was never loaded; a load without a stored value sets true.
  bool IncludeActionType{false};
  bool IncludeActionStartTime{false};
  bool IncludeActionEndTime{false};
  bool IncludeActionRunTime{true};
  bool IncludeSummary{true};
  bool IncludeHeading{true};
  bool IncludeLineNumbers{true};
  bool IncludeSearch{true};
  // Stored as one tab-delimited text under `IncludeOtherXMLOptions`.
  TStringList OtherXMLOptions;
  String DefaultHTMLExportTemplate{String(StockTemplate)};
  TLogExportHTMLStyle DefaultHTMLExportHtmlStyle{TLogExportHTMLStyle::Flat};
  // Stands only until a load, which takes the host's theme when none is stored.
  TLogExportHtmlTheme DefaultLogExportHtmlTheme{TLogExportHtmlTheme::Dark};
  bool LiveLogging{false};
  bool ShowMessagesSuccess{false};
  bool ShowMessagesError{false};
  bool ShowMessagesInfo{false};
  bool ShowMessagesWarning{false};
  bool ShowMessageHierarchy{false};
  bool ShowHiddenActions{false};
  bool SwitchToLiveLoggingTabIfEnabled{true};
  bool AutoCollapse{true};

  /// What the settings for exports select.
  TCZLogExportOptions GetExportOptions() const;
  void AssignOtherXMLOptions(StringView text) { OtherXMLOptions.SetText(text); }
  /// Does not count as a modification.
  void SetLiveLoggingForThisRun(bool live) { SetUnnoticed(u"LiveLogging", live); }

 protected:
  // Needs the fields already filled, as it judges the style by the template.
  void CompleteLoading(ICZOptionsReader& reader) override;
};
using ICZLogOptions = TCZLogOptions;
inline Ref<ICZLogOptions> LogOptions() { return GetOptions<TCZLogOptions>(); }
/// With the initial values in a host that has not registered them.
Ref<ICZLogOptions> LogOptionsOrDefaults();

void RegisterLogOptions();

}  // namespace Norvik::Core
