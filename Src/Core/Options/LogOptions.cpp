#include "Core/Options/LogOptions.h"

namespace Norvik::Core {
namespace {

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
  self.Property(u"LogHistoryCount", &TCZLogOptions::LogHistoryCount);
  self.Property(u"DefaultExportFormat", &TCZLogOptions::DefaultExportFormat).With(TOptionKey{u"DefExportFormat"});
  self.Property(u"IncludeActionOutput", &TCZLogOptions::IncludeActionOutput);
  self.Property(u"OnlyIncludeErrorAction", &TCZLogOptions::OnlyIncludeErrorAction);
  self.Property(u"ConfirmDeleteRunLog", &TCZLogOptions::ConfirmDeleteRunLog);
  self.Property(u"ConfirmClearLogFile", &TCZLogOptions::ConfirmClearLogFile);
  self.Property(u"IncludeActionType", &TCZLogOptions::IncludeActionType).With(TIfMissing{true});
  self.Property(u"IncludeActionStartTime", &TCZLogOptions::IncludeActionStartTime).With(TIfMissing{true});
  self.Property(u"IncludeActionEndTime", &TCZLogOptions::IncludeActionEndTime).With(TIfMissing{true});
  self.Property(u"IncludeActionRunTime", &TCZLogOptions::IncludeActionRunTime);
  self.Property(u"IncludeSummary", &TCZLogOptions::IncludeSummary);
  self.Property(u"IncludeHeading", &TCZLogOptions::IncludeHeading);
  self.Property(u"IncludeLineNumbers", &TCZLogOptions::IncludeLineNumbers);
  self.Property(u"IncludeSearch", &TCZLogOptions::IncludeSearch);
  self.Property(u"OtherXMLOptions", &TCZLogOptions::OtherXMLOptions).With(TOptionKey{u"IncludeOtherXMLOptions"});
  self.Property(u"DefaultHTMLExportTemplate", &TCZLogOptions::DefaultHTMLExportTemplate);
  self.Property(u"DefaultHTMLExportHtmlStyle", &TCZLogOptions::DefaultHTMLExportHtmlStyle)
      .With(TOptionKey{u"DefExportHtmlStyle"});
  self.Property(u"DefaultLogExportHtmlTheme", &TCZLogOptions::DefaultLogExportHtmlTheme)
      .With(TOptionKey{u"DefExportHtmlTheme"})
      .With(TIfMissing{static_cast<int32_t>(TLogExportHtmlTheme::Unset)});
  self.Property(u"LiveLogging", &TCZLogOptions::LiveLogging);
  self.Property(u"ShowMessagesSuccess", &TCZLogOptions::ShowMessagesSuccess).With(TIfMissing{true});
  self.Property(u"ShowMessagesError", &TCZLogOptions::ShowMessagesError).With(TIfMissing{true});
  self.Property(u"ShowMessagesInfo", &TCZLogOptions::ShowMessagesInfo).With(TIfMissing{true});
  self.Property(u"ShowMessagesWarning", &TCZLogOptions::ShowMessagesWarning).With(TIfMissing{true});
  self.Property(u"ShowMessageHierarchy", &TCZLogOptions::ShowMessageHierarchy).With(TIfMissing{true});
  self.Property(u"ShowHiddenActions", &TCZLogOptions::ShowHiddenActions);
  self.Property(u"SwitchToLiveLoggingTabIfEnabled", &TCZLogOptions::SwitchToLiveLoggingTabIfEnabled);
  self.Property(u"AutoCollapse", &TCZLogOptions::AutoCollapse).Unpublished();
}

void TCZLogOptions::CompleteLoading(ICZOptionsReader& reader) {
  const bool isStock = DefaultHTMLExportTemplate.empty() || SameText(DefaultHTMLExportTemplate, StockTemplate);
  // A style that the table could not read counts as missing, whose default follows the template.
  const int32_t style = reader.ReadInteger(u"DefExportHtmlStyle", -1);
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

Ref<ICZLogOptions> LogOptionsOrDefaults() {
  const Ref<ICZLogOptions> options = LogOptions();
  return options ? options : New<TCZLogOptions>();
}

void RegisterLogOptions() { OptionsService().RegisterOptions(TCZLogOptions::Class(), u"LOGOPT"); }

}  // namespace Norvik::Core
