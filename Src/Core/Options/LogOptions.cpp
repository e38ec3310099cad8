/*
 * Maps the log settings to their keys, settles the export style and theme after a load, and turns
 * the export switches into a set. A load first fills the fields from the table in `Describe`;
 * `CompleteLoading` then decides the two values whose defaults depend on something else, the
 * template and the host's theme. Readers go through `LogOptions`, or through
 * `LogOptionsOrDefaults` where the class may not be registered.
 */
#include "Core/Options/LogOptions.h"

namespace Norvik::Core {
namespace {

// Asks the user's store, although the log settings are the machine's. A missing `Theme` reads as 1
// and gives Light, as does a failure; another number gives Dark.
TLogExportHtmlTheme ThemeOfHost() {
  constexpr int LightTheme = 1;
  try {
    TCZOptionsStore store(TCZOptionType::ktUser);
    store.SetKey(u"IDEDesignTime");
    if (store.ReadInteger(u"Theme", LightTheme) != LightTheme) return TLogExportHtmlTheme::Dark;
  } catch (const Exception&) {
    // A theme is not worth a failure.
  }
  return TLogExportHtmlTheme::Light;
}

}  // namespace

void TCZLogOptions::Describe(TClassBuilder<TCZLogOptions>& self) {
  self.Options({.Category = u"Corzelle", .Name = u"Logging", .Key = u"Corzelle\\Logging"});
  // Lists stored keys, not property names, so `DefaultExportFormat` appears as `DefExportFormat`.
  // A key left out would be written after the listed ones.
  self.With(TSaveOrder{{u"ConfirmClearLogFile",
                        u"ConfirmDeleteRunLog",
                        u"IncludeActionOutput",
                        u"OnlyIncludeErrorAction",
                        u"LogHistoryCount",
                        u"DefExportFormat",
                        u"DefExportHtmlTheme",
                        u"DefExportHtmlStyle",
                        u"DefaultHTMLExportTemplate",
                        u"IncludeActionRunTime",
                        u"IncludeActionStartTime",
                        u"IncludeActionEndTime",
                        u"IncludeActionType",
                        u"IncludeSummary",
                        u"IncludeHeading",
                        u"IncludeLineNumbers",
                        u"IncludeSearch",
                        u"IncludeOtherXMLOptions",
                        u"AutoCollapse",
                        u"LiveLogging",
                        u"ShowMessagesError",
                        u"ShowMessagesInfo",
                        u"ShowMessagesSuccess",
                        u"ShowMessagesWarning",
                        u"ShowMessageHierarchy",
                        u"ShowHiddenActions",
                        u"SwitchToLiveLoggingTabIfEnabled"}});
  CZ_PROPERTY(self, LogHistoryCount);
  CZ_PROPERTY(self, DefaultExportFormat).With(TOptionKey{u"DefExportFormat"});
  CZ_PROPERTIES(self, IncludeActionOutput, OnlyIncludeErrorAction, ConfirmDeleteRunLog, ConfirmClearLogFile);
  // A load without this value sets true, while a new object has false. The same holds for the
  // other rows with `TIfMissing{true}`.
  CZ_PROPERTY(self, IncludeActionType).With(TIfMissing{true});
  CZ_PROPERTY(self, IncludeActionStartTime).With(TIfMissing{true});
  CZ_PROPERTY(self, IncludeActionEndTime).With(TIfMissing{true});
  CZ_PROPERTIES(self, IncludeActionRunTime, IncludeSummary, IncludeHeading, IncludeLineNumbers, IncludeSearch);
  CZ_PROPERTY(self, OtherXMLOptions).With(TOptionKey{u"IncludeOtherXMLOptions"});
  CZ_PROPERTY(self, DefaultHTMLExportTemplate);
  CZ_PROPERTY(self, DefaultHTMLExportHtmlStyle).With(TOptionKey{u"DefExportHtmlStyle"});
  // `Unset` marks a missing or unreadable theme for `CompleteLoading`. Without it the load would
  // take Dark from a new object, and the host would not be asked.
  CZ_PROPERTY(self, DefaultLogExportHtmlTheme)
      .With(TOptionKey{u"DefExportHtmlTheme"})
      .With(TIfMissing{static_cast<int32_t>(TLogExportHtmlTheme::Unset)});
  CZ_PROPERTY(self, LiveLogging);
  CZ_PROPERTY(self, ShowMessagesSuccess).With(TIfMissing{true});
  CZ_PROPERTY(self, ShowMessagesError).With(TIfMissing{true});
  CZ_PROPERTY(self, ShowMessagesInfo).With(TIfMissing{true});
  CZ_PROPERTY(self, ShowMessagesWarning).With(TIfMissing{true});
  CZ_PROPERTY(self, ShowMessageHierarchy).With(TIfMissing{true});
  CZ_PROPERTIES(self, ShowHiddenActions, SwitchToLiveLoggingTabIfEnabled);
  CZ_PROPERTY(self, AutoCollapse).Unpublished();
}

void TCZLogOptions::CompleteLoading(ICZOptionsReader& reader) {
  const bool isStock = DefaultHTMLExportTemplate.empty() || SameText(DefaultHTMLExportTemplate, StockTemplate);
  // A style that the table could not read counts as missing, whose default follows the template.
  const int32_t style = reader.ReadInteger(u"DefExportHtmlStyle", -1);
  // With a template of the user's own, a missing style reads as -1 and becomes Custom. With the
  // stock one it stays at Flat, which the load took from a new object.
  if (!isStock && (style < 0 || style > static_cast<int32_t>(TLogExportHTMLStyle::Custom)))
    DefaultHTMLExportHtmlStyle = TLogExportHTMLStyle::Custom;
  if (DefaultLogExportHtmlTheme == TLogExportHtmlTheme::Unset) DefaultLogExportHtmlTheme = ThemeOfHost();
}

TCZLogExportOptions TCZLogOptions::GetExportOptions() const {
  using enum TCZLogExportOption;
  const std::pair<TCZLogExportOption, bool> switches[] = {
      {eoErrorActionsOnly, OnlyIncludeErrorAction},
      {eoIncludeActionOutput, IncludeActionOutput},
      {eoIncludeActionType, IncludeActionType},
      {eoIncludeActionStartTime, IncludeActionStartTime},
      {eoIncludeActionEndTime, IncludeActionEndTime},
      {eoIncludeActionRunTime, IncludeActionRunTime},
      {eoIncludeSummary, IncludeSummary},
      {eoIncludeHeading, IncludeHeading},
      {eoIncludeLineNumbers, IncludeLineNumbers},
      {eoIncludeSearch, IncludeSearch},
  };
  TCZLogExportOptions options;
  for (const auto& [option, isOn] : switches) options.Set(option, isOn);
  return options;
}

// Without registration each call makes a new object, so a change to it is not seen by the next
// caller. Having never been loaded, it also has the message switches off.
Ref<ICZLogOptions> LogOptionsOrDefaults() {
  const Ref<ICZLogOptions> options = LogOptions();
  return options ? options : New<TCZLogOptions>();
}

void RegisterLogOptions() { OptionsService().RegisterOptions(TCZLogOptions::Class(), u"LOGOPT"); }

}  // namespace Norvik::Core
