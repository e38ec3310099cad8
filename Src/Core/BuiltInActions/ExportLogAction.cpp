#include "Core/Actions/ActionContext.h"
#include "Core/Actions/Destination.h"
#include "Core/BuiltInActions/ProjectApplication.h"
#include "Core/BuiltInActions/Registration.h"
#include "Core/Options/LogOptions.h"
#include "Core/Pages/PropertyEditors.h"

namespace Norvik::Core {

CZ_ENUM(TExportFragment, expFull, expActionList, expAction);

namespace {

using enum TCZLogExportOption;

/// Writes the log of the running build, or a part of it, with all that was logged before this action.
class TExportLogAction final : public TCZAction {
  CZ_CLASS(TExportLogAction, TCZAction)
 public:
  String OutputFile;
  TExportFormat ExportFormat;
  TCZLogExportOptions Options;
  TStringList OtherParameters;
  String TemplateFile;
  TExportFragment ExportFragment{TExportFragment::expFull};
  String ActionListID;
  String FragmentActionID;
  bool RecursiveActions{true};
  bool NoHeaderForFragment{false};
  TLogExportHTMLStyle HTMLStyle;
  TLogExportHtmlTheme HTMLTheme;

  TExportLogAction();

  String GetFormattedDescription() const override {
    return u"Export log as " + EnumName(ExportFormat).substr(2) + u" to file: " + OutputFile;
  }
  void Loaded() override;

 protected:
  bool Validate(ICZActionValidationError& error) override {
    if (OutputFile.empty()) error.AddError(u"Output File", u"An output file has not been specified");
    return !OutputFile.empty();
  }
  bool Execute() override;

 private:
  bool Export(TLogExportRequest request);
  std::optional<String> FindTargetID(const ICZProject& project, const IProjectApplication& application) const;
};

/// Where a new action's value of an option comes from.
enum class TInitial { FromOptions, Off };

/// A Boolean property that stands for one of the export options.
struct TOptionRow {
  StringView Name;
  TCZLogExportOption Option;
  StringView Caption{};
  StringView Help{};
  TInitial Initial{TInitial::FromOptions};
};

constexpr TOptionRow OptionRows[] = {
    {u"IncludeOutput", eoIncludeActionOutput, u"Include Output", u"Include action output messages in log"},
    {u"ErrorActionsOnly", eoErrorActionsOnly, u"Error Actions Only",
     u"Only failed actions will be included in the log"},
    {u"IncludeActionType", eoIncludeActionType, u"Include Action Name",
     u"Include action name column in log (doesn't apply to XML format)"},
    {u"IncludeActionStartTime", eoIncludeActionStartTime, u"Include Action Start Time",
     u"Include action start time column in log (doesn't apply to XML format)"},
    {u"IncludeActionEndTime", eoIncludeActionEndTime, u"Include Action End Time",
     u"Include action end time column in log (doesn't apply to XML format)"},
    {u"IncludeActionRunTime", eoIncludeActionRunTime, u"Include Action Run Time",
     u"Include action run time column in log (doesn't apply to XML format)"},
    {u"IncludeSummary", eoIncludeSummary, u"Include Summary",
     u"Include run summary information at top of log (doesn't apply to XML format)"},
    {u"IncludeHeading", eoIncludeHeading, u"Include Heading",
     u"Include heading at top of log (doesn't apply to XML format)"},
    {u"IncludeHiddenActions", eoIncludeHiddedActions, u"Include Hidden Actions", {}, TInitial::Off},
    {u"IncludeSearch", eoIncludeSearch, u"Include Search"},
    {u"IncludeLineNumbers", eoIncludeLineNumbers, u"Include Line Numbers"},
    {u"ExportFromRoot", eoExportFromRoot, {}, {}, TInitial::Off},
    {u"ExportFromParentTarget", eoExportFromTarget, {}, {}, TInitial::Off},
};

void TExportLogAction::Describe(TClassBuilder<TExportLogAction>& self) {
  using T = TExportLogAction;
  self.StoredAs(u"action.log.export")
      .Action(
          {.Name = u"Export Log to File", .HelpTopic = 1340, .QuickHelp = u"ExportLog.html", .Keywords = u"Report"});
  self.Section(u"Export Log");
  CZ_PROPERTY(self, OutputFile).Writes().Caption(u"Output File").Help(u"The path/filename of the log file to create");
  CZ_PROPERTY(self, ExportFormat)
      .Caption(u"Export Format")
      .Help(u"Choose the export format (either XML, HTML or Text)")
      .With(TInitialFromOptions());
  for (const TOptionRow& row : OptionRows) {
    auto property = self.Property(
        row.Name, [&row](T& action) { return action.Options.Contains(row.Option); },
        [&row](T& action, bool isOn) { action.Options.Set(row.Option, isOn); });
    if (!row.Caption.empty()) property.Caption(row.Caption);
    if (!row.Help.empty()) property.Help(row.Help);
    if (row.Initial == TInitial::FromOptions) property.With(TInitialFromOptions());
  }
  CZ_PROPERTY(self, OtherParameters)
      .Caption(u"Other Parameters")
      .Help(u"XSL parameters to pass to custom XSLT stylesheet");
  CZ_PROPERTY(self, TemplateFile).Caption(u"Template File").Help(u"Use a custom XSLT stylesheet");
  CZ_PROPERTY(self, ExportFragment)
      .Caption(u"Export Log Fragment")
      .Help(u"Export either the entire log, or a portion (either an ActionList or Action)");
  CZ_PROPERTY(self, ActionListID).Hidden();
  self.Property(u"ActionID", &T::FragmentActionID).NotStored().Hidden();
  CZ_PROPERTY(self, FragmentActionID);
  CZ_PROPERTY(self, RecursiveActions)
      .Caption(u"Actions Recursive")
      .Help(u"Recursively export Actions if Export Fragment is set to export an Action");
  CZ_PROPERTY(self, NoHeaderForFragment)
      .Caption(u"No header for fragments")
      .Help(u"Don't output the top XML element for exported log fragments (other Output Options don't take effect)");
  CZ_PROPERTY(self, HTMLStyle).With(TInitialFromOptions());
  CZ_PROPERTY(self, HTMLTheme)
      .Help(
          u"The theme of an HTML log; Unset leaves it to the browser. A new action takes the logging option "
          u"DefExportHtmlTheme, and where that is not stored the per-user setting IDEDesignTime/Theme: Light when it "
          u"is "
          u"1 or missing, else Dark")
      .With(TInitialFromOptions());
}

TExportLogAction::TExportLogAction() {
  const Ref<ICZLogOptions> settings = LogOptionsOrDefaults();
  ExportFormat = settings->DefaultExportFormat;
  Options = settings->GetExportOptions();
  HTMLStyle = settings->DefaultHTMLExportHtmlStyle;
  HTMLTheme = settings->DefaultLogExportHtmlTheme;
}

void TExportLogAction::Loaded() {
  Inherited::Loaded();
  if (TemplateFile == TCZLogOptions::StockTemplate) {
    HTMLStyle = TLogExportHTMLStyle::Flat;
    TemplateFile.clear();
  } else if (!TemplateFile.empty()) {
    HTMLStyle = TLogExportHTMLStyle::Custom;
  }
}

bool TExportLogAction::Execute() {
  const std::optional<Os::TGuardedPath> outputFile =
      TryExpandDestination(*this, u"Output File", OutputFile, Os::TGuardedOperation::Write);
  if (!outputFile) return false;
  SendMessage(u"Exporting log to file: " + outputFile->Path());
  const std::optional<String> templateFile = TryExpandExpression(u"Template File", TemplateFile, TIfBlank::Allow);
  if (!templateFile) return false;
  if (!templateFile->empty()) SendMessage(u"Using alternative template file: " + *templateFile);
  if (ExportFormat != TExportFormat::efXML) NoHeaderForFragment = false;

  try {
    const bool isWritten = Export({.OutputFile = *outputFile,
                                   .Format = ExportFormat,
                                   .Options = Options,
                                   .WaitID = RequireObjectID(),
                                   .Style = HTMLStyle,
                                   .Theme = HTMLTheme,
                                   .TemplateFile = *templateFile,
                                   .StylesheetParameters = OtherParameters,
                                   .Expander = this});
    SendMessage(isWritten ? u"Success" : u"Failed", isWritten ? Success : Error);
    return isWritten;
  } catch (const Exception& error) {
    SendMessage(u"Error Exporting Log : " + error.Message(), Error);
    if (dynamic_cast<const ExportIOException*>(&error)) return false;
    throw;
  }
}

bool TExportLogAction::Export(TLogExportRequest request) {
  const Ref<IProjectApplication> application = ProjectApplicationOf(*this);
  const Ref<ICZProject> project = GetProject().As<ICZProject>();
  const std::optional<String> targetID = FindTargetID(*project, *application);
  request.Options.Set(eoIncludeXMLRoot, ExportFragment == TExportFragment::expFull || !NoHeaderForFragment);

  // Nothing may fail between this and the export, or the next one would take this message for its own.
  GetActionContext()->SendExportLogMessage();
  if (targetID) return application->ExportTargetLog(request, *targetID);
  if (ExportFragment == TExportFragment::expFull) return application->ExportCurrentLog(request);
  const Ref<ICZAction> action = project->FindActionByOriginalID(FragmentActionID);
  return application->ExportActionLog(request, action ? action->GetObjectID() : FragmentActionID,
                                      RecursiveActions ? TChildActions::Include : TChildActions::Exclude);
}

/// The object id of the target to export; nothing when the export is not of a target.
std::optional<String> TExportLogAction::FindTargetID(const ICZProject& project,
                                                     const IProjectApplication& application) const {
  if (ExportFragment == TExportFragment::expActionList) {
    const Ref<ITarget> target = project.GetActionLists()->GetListByTargetID(ActionListID);
    return target ? target->GetObjectID() : String();
  }
  if (ExportFragment != TExportFragment::expFull || !project.GetIsIncluded() || Options.Contains(eoExportFromRoot)) {
    return std::nullopt;
  }
  if (Options.Contains(eoExportFromTarget)) {
    const String callerID = ExpandExpression(u"%CZCALLINGTARGETID%");
    const Ref<ICZProject> parent = application.GetParentProject();
    const Ref<ITarget> caller = parent ? parent->GetActionLists()->GetListByTargetID(callerID) : nullptr;
    return caller ? caller->GetObjectID() : callerID;
  }
  const Ref<ITarget> start = project.GetActionLists()->GetStartActionList();
  if (!start) throw ExportIOException(u"The included project has no target named " + DefaultTargetName);
  return start->GetObjectID();
}

constexpr TFileDialogTexts OutputDialog{
    .DefaultExtension = u".html",
    .Filter = u"HTMLFile (*.html;*.htm)|*.html;*.htm|XML Files (*.xml)|*.xml|Text Files(*.txt)|*.txt",
    .Title = u"Select Output File",
    .Kind = Ui::TFileDialog::TKind::Save};

}  // namespace

const TClassInfo& ExportLogAction() { return TExportLogAction::Class(); }

void RegisterExportLogSupport() {
  RegisterPropertyEditor<TFileDialogEdit<OutputDialog>>(u"string", &TExportLogAction::Class(), u"OutputFile");
}

}  // namespace Norvik::Core
