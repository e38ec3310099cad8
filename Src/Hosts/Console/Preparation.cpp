/*
 * Takes a project from its file to the point where it can run, and gives back the ids of the
 * targets that were asked for. The steps build on each other: the project is loaded, its variables
 * are reset and then overridden, the targets are looked up, and the actions are validated if the
 * options say so. What goes wrong is raised as an EStepFailure with a return code that tells the
 * kinds of failure apart. Findings of the validation are printed one by one before the failure
 * that sums them up.
 */
#include "Hosts/Console/Preparation.h"

#include <set>
#include <unordered_map>

#include "Core/Options/GeneralOptions.h"
#include "Core/Options/LogOptions.h"
#include "Core/Project/Formats/SourcePlaces.h"
#include "Core/TolvaneContext.h"
#include "Core/Variables/ResetFailure.h"
#include "Core/Variables/VariableNamespace.h"
#include "Hosts/Console/Failure.h"
#include "Hosts/Console/StartUp.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Console {
namespace {

using namespace Core;
using enum TReturnCode;

void LoadProject(ICZApplicationInstance& application, const TArguments& arguments) {
  // The load is aborted whether or not there is a .NET failure to explain, since
  // ExplainMissingDotNet prints nothing when none was kept.
  application.CZAPDefnNotFoundProc = [](StringView, bool& abort) {
    ExplainMissingDotNet();
    abort = true;
  };
  RunStep(ProjectLoadError, u"The project " + arguments.Project + u" cannot be loaded: ", [&] {
    // These two failures have return codes of their own, FileNotFound and LogFileProblem, instead
    // of the ProjectLoadError that the step is given for the others.
    try {
      application.LoadProject(arguments.Project, arguments.LogMode);
    } catch (const ECZProjectNotFoundException& error) {
      throw EStepFailure(FileNotFound, error.Message());
    } catch (const ECZLogFileException& error) {
      throw EStepFailure(LogFileProblem, u"The log of " + arguments.Project + u" cannot be used: " + error.Message());
    }
  });
  application.GetLogFile()->SetMaxEntries(LogOptions()->LogHistoryCount);
  // The log tells actions apart by their ids, which a block that was copied by hand repeats.
  for (const String& message : application.GetProject()->ValidateProjectIDs()) PrintWarning(message);
}

void ResetVariables(ICZApplicationInstance& application) {
  const std::pair<StringView, bool> flags[] = {
      {u"ISCONSOLEBUILD", true}, {u"ISAUTOBUILD", true}, {u"ISINTERACTIVEBUILD", false}};
  // Each flag is set twice, as text for the default and as a boolean for the present value, so
  // that the two agree.
  for (const auto& [name, value] : flags) {
    application.SetApplicationVariableDefaultValue(name, BoolToStr(value));
    application.SetApplicationVariable(name, value);
  }
  RunStep(ErrorSettingVariable, {}, [&] {
    try {
      application.ResetVariables();
    } catch (const EVariableResetException& error) {
      // The reference that fails is named by the message, and the variable whose default holds it here.
      const Ref<IVariable> variable = application.GetProject()->GetVariables()->GetVariable(error.VariableName);
      const auto* stored = dynamic_cast<const ISerializable*>(variable.Get());
      // Without a variable of that name, or with one that is not serializable, `stored` is null,
      // and the message goes without a place.
      const std::optional<TSourcePlace> place = stored ? SourcePlaceOf(*stored) : std::nullopt;
      throw EStepFailure(ErrorSettingVariable, (place ? place->Text() + u": " : String()) + ResetFailureText(error));
    }
  });
}

// No message about a variable shows the value, which may be a secret.

[[noreturn]] void RefuseVariable(StringView name, StringView reason) {
  throw EStepFailure(ErrorSettingVariable, u"The variable " + name + u" cannot be set: " + reason);
}

void SetVariable(IVariable& variable, StringView text) {
  try {
    // The text of the caught exception is dropped, since it might quote the value. The name and
    // the type of the variable are told instead.
    variable.SetAsString(text);
  } catch (const Exception&) {
    RefuseVariable(variable.GetName(), u"the value does not fit its type, " + variable.GetVariableTypeName());
  }
}

// Sets nothing when the context does not ask for its variables to be loaded. A name that the
// project does not define is passed over here, whereas Assign refuses it; a value that does not
// fit ends the preparation in both.
void SetContextVariables(IVariableNameSpace& variables) {
  if (!TolvaneContext()->GetAutoLoadVariables()) return;
  for (const Ref<TContextNode>& given : TolvaneContext()->GetVariables()->Items()) {
    if (const Ref<IVariable> variable = variables.GetVariable(given->Text(u"name")))
      SetVariable(*variable, given->Text(u"value"));
  }
}

void Assign(IVariableNameSpace& variables, StringView assignment) {
  // Only the first "=" splits: "PATHS=a=b" gives the name "PATHS" and the value "a=b", and
  // "PATHS=" gives an empty value. Without any "=", `split` is npos and `name` is the whole
  // argument, which may then be a value typed by mistake.
  const size_t split = assignment.find(u'=');
  const StringView name = assignment.substr(0, split);
  const Ref<IVariable> variable = variables.GetVariable(name);
  if (split == StringView::npos) {
    // Only a name that the project knows is sure not to be a value.
    if (variable) RefuseVariable(name, u"--var takes NAME=VALUE");
    throw EStepFailure(ErrorSettingVariable, u"--var takes NAME=VALUE, but one has no \"=\"");
  }
  if (!variable) {
    std::vector<String> defined;
    for (const Ref<IVariable>& known : variables.Variables()) defined.push_back(known->GetName());
    // As the reader of a project suggests a property for a misspelt one.
    const String nearest = NearestText(name, defined);
    RefuseVariable(name, u"the project does not define it" +
                             (nearest.empty() ? String() : u" (did you mean \"" + nearest + u"\"?)"));
  }
  if (variable->GetIsMacro()) RefuseVariable(name, u"it is a macro");
  SetVariable(*variable, assignment.substr(split + 1));
}

// Returns ids only for targets that were named, in the order of the names and with repeats kept.
// With no names it checks the start target all the same, but returns an empty list.
std::vector<String> ChooseTargets(const ITargetCollection& targets, std::span<const String> names) {
  std::vector<Ref<ITarget>> chosen;
  std::vector<String> ids;
  for (const String& name : names) {
    const Ref<ITarget>& target = chosen.emplace_back(targets.GetListByName(name));
    if (!target) throw EStepFailure(InvalidArgs, u"The project has no target named " + name);
    ids.push_back(target->TargetID);
  }
  if (chosen.empty()) chosen.push_back(targets.GetStartActionList());
  // Every chosen target must have something to run, so one empty target refuses the build even if
  // the others have actions. Only the start target can be null here, as a name without a target
  // has been refused above.
  for (const Ref<ITarget>& target : chosen) {
    if (target && target->HasActions()) continue;
    String problem = u"The target " + (target ? target->Name : DefaultTargetName) + u" has no action to run";
    // Explains a target that looks filled in the project: with two actions, both disabled, the
    // count is 2 and yet there is nothing to run.
    if (target && target->GetActionCount() > 0) problem += u": a comment or a disabled action never runs";
    if (target && target->GetDependencies()->GetCount() > 0)
      problem += u". Its dependencies run only before an action of its own, such as action.setstatus";
    throw EStepFailure(EmptyMainActionList, problem);
  }
  return ids;
}

/// "file, line n: " of the action that a finding is about, as the reader's warnings begin.
class TActionPlaces {
 public:
  explicit TActionPlaces(const ICZProject& project) {
    // An id that two actions share names neither: no line is better than a wrong one.
    project.ForEachAction([&](ICZAction& action) {
      const auto [entry, isNew] = FActions.emplace(action.GetObjectID(), &action);
      // The entry stays and holds null, so that a third action with the same id is not taken for
      // the only one.
      if (!isNew) entry->second = nullptr;
    });
  }

  // Gives empty text for an id that is unknown or shared, and for an action whose place is not
  // known, so that the caller can always put it in front.
  String Lead(StringView actionID) const {
    const auto found = FActions.find(String(actionID));
    const std::optional<TSourcePlace> place =
        found == FActions.end() || !found->second ? std::nullopt : SourcePlaceOf(*found->second);
    return place ? place->Text() + u": " : String();
  }

 private:
  std::unordered_map<String, Ref<ICZAction>> FActions;
};

// Prints all findings before it raises, so that the user can put them right in one go. Returns
// normally only when there are none.
void Validate(ICZApplicationInstance& application) {
  const Ref<ICZActionValidateErrorList> findings = application.GetProject()->ValidateProject(&application);
  if (findings->GetErrorCount() == 0) return;
  const TActionPlaces places(*application.GetProject());
  // What the options must put right is the same for every action that needs it, and is said once.
  std::set<String> toldOptions;
  for (const Ref<ICZActionValidationError>& action : *findings) {
    const TStringList& errors = action->GetErrors();
    const auto print = [&](StringView caption, StringView message) {
      std::vector<String> parts{action->ActionListName, action->ActionDesc, String(caption), String(message)};
      // An empty name, description or caption would leave a bare ": " in the joined line.
      std::erase(parts, u"");
      PrintError(places.Lead(action->ActionID) + Join(parts, u": "));
    };
    for (int i = 0; i < errors.Count(); ++i) {
      const bool isOptions = !action->GetErrorOption(i).empty();
      // The key is the option together with the whole error. If three actions lack the same option
      // with the same text, only the first prints it; another text about that option is still
      // printed. Errors that belong to no option are never held back.
      if (isOptions && !toldOptions.insert(action->GetErrorOption(i) + u"\n" + errors[i]).second) continue;
      print(errors.NameAt(i), errors.ValueAt(i));
    }
    // The user's code of a package's action may refuse without a word.
    if (errors.Count() == 0) print({}, u"the action is not valid, and gives no reason");
  }
  throw EStepFailure(ValidationError, u"The project " + application.GetProjectFileName() + u" is not valid");
}

}  // namespace

std::vector<String> PrepareProject(ICZApplicationInstance& application, const TArguments& arguments) {
  LoadProject(application, arguments);
  const Ref<ICZProject> project = application.GetProject();

  ResetVariables(application);
  SetContextVariables(*project->GetVariables());
  // Comes last, so that the command line wins: a variable with the default 1, the value 2 in the
  // context and "--var" with 3 ends as 3. Of two assignments to one variable, the later stays.
  for (const String& assignment : arguments.Variables) Assign(*project->GetVariables(), assignment);

  std::vector<String> targetIDs = ChooseTargets(*project->GetActionLists(), arguments.Targets);
  // Follows the variables, so that the actions are validated with the values that the build will
  // start with. With ValidateOnRun off, the check of the targets above is the only one made here.
  if (ValidateOptions()->ValidateOnRun) RunStep(ValidationError, {}, [&] { Validate(application); });
  return targetIDs;
}

}  // namespace Norvik::Console
