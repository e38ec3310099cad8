/*
 * Loads another project file and runs one of its targets as a single action of the host project.
 * Execute resolves the file name, refuses the host's own file and loads the project; Include then
 * expands the parameters, prepares the variables, runs the target and brings the results back. The
 * parameters are expanded before the included project's variables are lent and reset, and values
 * are assigned only after that reset. Once loaded, the project is released after a normal end and
 * also before a std::exception is passed on.
 */
#include "Core/IncludeProject/IncludeProjectAction.h"

#include "Core/FlowControlActions/Registration.h"
#include "Core/IncludeProject/IncludedProject.h"
#include "Core/Pages/PropertyEditors.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Core/Stepping/LogReceiver.h"
#include "Core/Variables/ResetFailure.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

// The filter is a row of label and pattern pairs split by "|". The first pair accepts all three
// kinds of project file.
constexpr TFileDialogTexts ProjectDialog{
    .DefaultExtension = u".czp8",
    .Filter =
        u"Corzelle Projects (*.czp8, *.czx8, *.czz8)|*.czp8;*.czx8;*.czz8|"
        u"Uncompressed DSL Corzelle Projects (*.czp8)|*.czp8|Uncompressed XML Corzelle Projects (*.czx8)|*.czx8|"
        u"Compressed Corzelle Projects (*.czz8)|*.czz8",
    .Title = u"Select Project File"};

}  // namespace

void TIncludeProjectAction::Describe(TClassBuilder<TIncludeProjectAction>& self) {
  using T = TIncludeProjectAction;
  self.StoredAs(u"action.project.include")
      .Action({.Name = u"Include Project",
               .HelpTopic = 501,
               .QuickHelp = u"IncludeCZProject.html",
               .Keywords = u"Run Call Corzelle"});
  self.Section();
  CZ_PROPERTY(self, ProjectFile).Caption(u"Project File").Help(u"The Corzelle Project File to include");
  CZ_PROPERTY(self, ShareHostVariableNameSpace)
      .Caption(u"Share Host Variable NameSpace")
      .Help(u"Specifies that the host project and the Included project will share one variable namespace");
  // A view of Params as lines of text. It is not stored itself, because the collection is saved
  // through GetChildren.
  self.Property(
          u"Parameters", [](T& action) { return action.Params->ToLines(); },
          [](T& action, const TStringList& lines) { action.Params->AddLines(lines); })
      .NotStored()
      .LandsInChild();
  CZ_PROPERTY(self, RunActionList);
  CZ_PROPERTY(self, FailIfUndefinedVars)
      .Default(false)
      .Caption(u"Fail if Undefined Variables")
      .Help(
          u"The action will fail if any variables to be set do not exist in the included project. Otherwise, a "
          u"warning will be shown but the project will execute.");
  CZ_PROPERTY(self, LogParameters).Default(false);
  self.About(u"RunActionList").Caption(u"Run Target").Help(u"Only run the selected Target of the specified project");
  self.About(u"Parameters")
      .Caption(u"Set Variables")
      .Help(
          u"If the variables namespace is not shared, it is possible to define individual variables to set in the "
          u"included project. Specify the name of any variables in the included project, and the values to set them "
          u"to.");
}

String TIncludeProjectAction::GetFormattedDescription() const {
  // With the file lib.czp8 and the target Build the brackets hold "lib.czp8 : Build"; without a
  // target the colon is left out too.
  return GetActionName() + u" - [ " + ProjectFile + (RunActionList.empty() ? u"" : u" : " + RunActionList) + u" ]";
}

bool TIncludeProjectAction::Execute() {
  const auto host = GetActionContext()->GetApplicationInstance().As<TCZApplication>();
  if (!host) throw Exception(u"Unable to get app instance from context!");
  const std::optional<String> fileName = TryExpandExpression(u"Project", ProjectFile);
  if (!fileName) return false;
  // The name is expanded to a full path first, so that a relative name of the host's own file is
  // recognised as well.
  if (Os::ExpandFileName(*fileName) == host->GetProjectFileName())
    return Fail(u"Recursion detected, a project cannot include itself. Use Run Target to run a different target.");
  SendMessage(u"Including Project: " + *fileName);

  // Loading has a try block of its own, so that its errors become a failure of this action while
  // errors of the run are thrown on. The optional lets the project outlive that block.
  std::optional<TIncludedProject> included;
  try {
    included.emplace(*this, *host, *fileName,
                     ShareHostVariableNameSpace ? TParentVariables::Include : TParentVariables::Exclude);
  } catch (const std::exception& error) {
    return Fail(u"Project Load Failed : " + ExceptionMessage(error));
  }
  bool result = false;
  try {
    // The guard lasts as long as the run. It is gone again before Release() is called, on the
    // normal way and on an exception alike.
    const Os::TProtectedProjectFolder ownFolder(Os::ExpandFileName(*fileName));
    result = Include(*included, *fileName);
  } catch (const std::exception&) {
    // Messages already sent are delivered before the included project goes away. The exception
    // then travels on unchanged.
    if (const Ref<ICZLogReceiver>& log = host->GetLogReceiver()) log->WaitUntilDelivered();
    included->Release();
    throw;
  }
  included->Release();
  return result;
}

bool TIncludeProjectAction::Include(TIncludedProject& included, StringView fileName) {
  const String targetName = ExpandExpression(RunActionList);
  const ITargetCollection& targets = *included.Project().GetActionLists();
  const Ref<ITarget> target = targetName.empty() ? targets.GetStartActionList() : targets.GetListByName(targetName);
  TArguments arguments;
  // Parameters can go to a target only when one is named. For the start target null is passed, and
  // all of them are set as variables of the included project.
  if (!ExpandParameters(included, targetName.empty() ? nullptr : target.Get(), arguments)) return false;
  if (!PrepareVariables(included, arguments)) return false;
  // Tested this late so that problems with parameters and variables are reported first.
  // ExpandParameters copes with a null target.
  if (!target) return Fail(u"Target [" + targetName + u"] not found in project");

  const bool result = RunTarget(included, *target, arguments.ForTarget);
  // The variables go back whether or not the target succeeded. Out variables are copied only after
  // a success, and not at all with a shared namespace.
  try {
    included.ReturnVariables();
  } catch (const std::exception& error) {
    return Fail(u"Unable to save project information: " + fileName + u" : " + ExceptionMessage(error));
  }
  return result && (ShareHostVariableNameSpace || UpdateOutVariables(included, *target));
}

// Sorts the parameters into two lists. If the target has a parameter Config but none called
// Version, Config goes to ForTarget and Version to ForVariables. An error does not end the loop,
// so one run reports all the parameters that fail.
bool TIncludeProjectAction::ExpandParameters(const TIncludedProject& included, const ITarget* target,
                                             TArguments& arguments) {
  if (LogParameters && Params->Items.empty()) SendMessage(u"No parameters set for included project.");
  bool result = true;
  for (const Ref<IProjectParameter>& parameter : Params->Items) {
    const String name = Trim(parameter->Name);
    // A row without a name is passed over silently.
    if (name.empty()) continue;
    try {
      Ref<IVariable> receiver = target ? target->GetParameters()->GetVariable(name) : nullptr;
      // The value keeps the record that it was written with, so that a path that it leads is judged by it.
      Os::TTracedText value = ExpandTraced(parameter->Value);
      if (receiver) {
        arguments.ForTarget.AddParamValue(receiver->GetName(), value.Text()).Trace = value.Trace();
      } else {
        // The name is expanded too, so it may itself contain variables. The variable is looked up
        // here to learn whether it is a password.
        receiver = included.Variables().ResolveVariable(
            arguments.ForVariables.emplace_back(ExpandExpression(parameter->Name), std::move(value)).Name);
      }
      if (!LogParameters) continue;
      // The value of a password variable appears in the log only as a mask.
      const bool isSecret = receiver && receiver->GetIsPassword();
      SendMessage(Format(u"[%s] set to [%s]", parameter->Name,
                         isSecret ? String(PasswordMask) : SafeExpandExpression(parameter->Value)));
    } catch (const std::exception& error) {
      result = Fail(u"Error expanding variables in Parameter :" + name + u" : " + ExceptionMessage(error));
    }
  }
  return result;
}

// The order matters: the variables are lent first, then reset, and only then assigned, since a
// reset after the assignments would undo them. A failed reset ends the method before any value is
// set.
bool TIncludeProjectAction::PrepareVariables(TIncludedProject& included, const TArguments& arguments) {
  included.LendVariables();
  if (included.IsShown()) GetActionContext()->GetStepper()->ProjectReady(included.Instance());
  try {
    included.Instance().ResetNonProxyVariables();
  } catch (const std::exception& error) {
    return Fail(Format(u"The included project was unable to reset its variables [%s]", ResetFailureText(error)));
  }

  bool result = true;
  for (const auto& [name, value] : arguments.ForVariables) {
    if (TrimmedView(name).empty()) continue;
    if (!included.Variables().IsVariableDefined(name)) {
      const String problem = u"Variable : [" + name + u"] does not exist in the included project";
      // An unknown name ends the method here only if FailIfUndefinedVars is set. Otherwise it is a
      // warning, and the assignment below is still tried.
      if (FailIfUndefinedVars) return Fail(u"Error - " + problem);
      SendMessage(u"Warning -  " + problem, Warning);
    }
    try {
      included.Variables().SetVariableValue(name, value.Text(), value.Trace());
    } catch (const std::exception& error) {
      // The loop goes on after a failed assignment, so that later ones are tried and reported as
      // well.
      result = Fail(u"Error Setting Variable in Included project! : " + ExceptionMessage(error));
    }
  }
  included.SetStateVariables();
  return result;
}

// Starts from the host's nested scope and puts the included project in its place. The new chain
// and running list keep the targets of the two projects apart, so that one run in the host does
// not count as run here. Break points work only in a project that is shown.
TRunScope TIncludeProjectAction::ScopeFor(const TIncludedProject& included) {
  TRunScope scope = NestedScope();
  scope.Application = Ref(&included.Instance());
  scope.Project = Ref(&included.Project());
  scope.DependencyChain = New<TTargetDependencyChain>();
  scope.RunningList = New<TTargetsRunning>();
  scope.SharesProject = false;
  scope.EnableBreakPoints = included.IsShown();
  return scope;
}

bool TIncludeProjectAction::RunTarget(const TIncludedProject& included, ITarget& target,
                                      const ITargetParamValueList& values) {
  TRunOutcome outcome;
  if (target.HasActions()) {
    TCZApplication& instance = included.Instance();
    // The capture copies the entry id before the next line changes it, and the old id is put back
    // however the block is left, by an exception too.
    const Finally restore([&, entry = instance.GetEntryActionListID()] { instance.SetEntryActionListID(entry); });
    instance.SetEntryActionListID(target.TargetID);
    try {
      outcome = RunNested(ScopeFor(included), Ref(&included.Variables()), target, values);
    } catch (const ETargetParameterException& error) {
      // No action of the target is to blame for a bad parameter, so the failure is made without
      // one and takes the same way through the report below.
      outcome.Failure = TRunFailure::WithoutAction(error.Message());
    }
  } else {
    SendMessage(u"Target [" + target.Name + u"] has no runnable actions", Warning);
  }

  // Tested before the outcome, so that a run that was cut off is not reported as a success.
  if (IsTerminateRequested() || GetActionContext()->GetStepper()->IsTerminated())
    return Fail(u"Included project was terminated");
  if (outcome.Result()) {
    SendMessage(u"Included project successfully run", Success);
    return true;
  }
  SendMessage(u"Included project reported a failure", Error);
  SendMessage(u"Error Action : " + outcome.ErrorTexts().Description, Error);
  return Fail(u"Errors  : " + outcome.ErrorTexts().Errors);
}

// Builds a temporary list that pairs each parameter name with its out variable. The values stay
// empty, because only the way back matters here. An empty answer from the runner means that all
// went well.
bool TIncludeProjectAction::UpdateOutVariables(const TIncludedProject& included, const ITarget& target) {
  TTargetParamValueList values;
  for (const Ref<IProjectParameter>& parameter : Params->Items)
    values.AddParamValue(Trim(parameter->Name), {}).OutVariableName = parameter->OutVariableName;
  return TTargetDependencyRunner(ScopeFor(included), GetVariableNameSpace()).UpdateOutVariables(target, values).empty();
}

// The pointers lead into the live parameters and hold only as long as these do.
std::vector<String*> TIncludeProjectAction::ParameterValues() {
  std::vector<String*> values;
  for (const Ref<IProjectParameter>& parameter : Params->Items) values.push_back(&parameter->Value);
  return values;
}

// Renames in three places: the parameter's name, its out variable, and references inside its
// value. With the renaming "Old=New", "%Old%" and "$(Old)" in a value become "%New%" and "$(New)".
// The bare word Old in a value is left alone, as it may be ordinary text.
void TIncludeProjectAction::RenameVariableReference(const TStringList& renamings) {
  for (const Ref<IProjectParameter>& parameter : Params->Items) {
    for (int index = 0; index < renamings.Count(); ++index) {
      const String from = renamings.NameAt(index), to = renamings.ValueAt(index);
      for (String* name : {&parameter->Name, &parameter->OutVariableName}) {
        if (SameText(*name, from)) *name = to;
      }
      // A doubled percent sign stands for one in the result, so the first form gives the name
      // between single percent signs.
      for (const StringView form : {u"%%%s%%", u"$(%s)"})
        parameter->Value = ReplaceText(parameter->Value, Format(form, from), Format(form, to));
    }
  }
}

void TIncludeProjectAction::GetChildren(const TSerializeChildProc& visit) {
  Inherited::GetChildren(visit);
  // The collection passes on its own children and is not itself visited here.
  Params->GetChildren(visit);
}

void TIncludeProjectAction::AddChildObject(const Ref<ISerializable>& child) {
  Inherited::AddChildObject(child);
  if (const auto collection = child.As<IProjectParameterCollection>()) Params = collection;
  Params->AddChildObject(child);
}

const TClassInfo& IncludeProjectAction() { return TIncludeProjectAction::Class(); }

// Registers the parameter classes for serialization, and gives ProjectFile an editor that opens
// the file dialog described at the top.
void RegisterIncludeProjectSupport() {
  TSerializationRegistry::RegisterClasses<TProjectParameter, TProjectParameterCollection>();
  RegisterPropertyEditor<TFileDialogEdit<ProjectDialog>>(u"string", &TIncludeProjectAction::Class(), u"ProjectFile");
}

}  // namespace Norvik::Core
