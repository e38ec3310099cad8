/*
 * Builds ngen.exe command lines that install, uninstall or update native images. The base writes
 * the command word, which each action supplies through a virtual method, and sets the separator
 * for the switch values that follow. Install and uninstall then add the assembly with its scenario
 * switches, and all three end with the queue switches. Text that cannot be expanded raises an
 * exception while the assembly is added, so the methods that build the line return true whenever
 * they return at all.
 */
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Drives the native image generator of framework 2.0 and later: a command word, then its switches.
class TCZNGen20BaseAction : public TCZDotNetAction {
  CZ_CLASS(TCZNGen20BaseAction, TCZDotNetAction)
 public:
  /// A display name in the global assembly cache: the name, then properties such as "Version=2.1.0", by commas.
  String AssemblyName;
  String AssemblyPath;
  // Chooses which of the two assembly values is used in the description, the start folder and the
  // command line; the other one is ignored.
  bool UseAssemblyName{false};
  bool Debug{false};
  bool Profile{false};
  bool NoDep{false};
  // Each of UseExecConfig and UseAppBase turns on the path that follows it, and that path is then
  // required.
  bool UseExecConfig{false};
  String ExeConfigPath;
  bool UseAppBase{false};
  String AppBasePath;
  // Without it, QueuePriority has no effect.
  bool Queued{false};
  /// 1, the highest, to 3.
  int32_t QueuePriority{3};
  bool Verbose{false};

  String GetFormattedDescription() const override {
    return Format(u"%s [ %s ]", GetActionName(), UseAssemblyName ? AssemblyName : AssemblyPath);
  }
  String GetMinimumSDKVersion() const override { return u"v2.0"; }
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttFramework; }
  String GetDotNetTool() const override { return u"ngen.exe"; }
  // Must be the first word after the program name, which is why the overrides of GetCommandLine
  // call the inherited one before adding anything.
  virtual StringView GetNGenCommand() const = 0;

 protected:
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    // Stays in force for everything added later, so a queue priority of 3 comes out as /queue:3.
    commandLine.DefValueSep = u":";
    commandLine.AddArgument(GetNGenCommand(), {}, TQuoted::qtNone);
    return true;
  }
  /// The folder of the assembly file.
  TStartFolder GetStartingDir(StringView) override;
  void BeforeExecute(ICommandLineBuilder& commandLine) override {
    Inherited::BeforeExecute(commandLine);
    SendMessage(u"Command line : ngen " + commandLine.GetAsLogString());
  }
  /// The assembly, the scenarios and the configuration, which install and uninstall share.
  void AddAssembly(ICommandLineBuilder& commandLine);
};

using TBase = TCZNGen20BaseAction;

// Registers nothing, because the actions store different sets: update needs only Queued and
// Verbose. Each action therefore lists its own properties.
void TCZNGen20BaseAction::Describe(TClassBuilder<TCZNGen20BaseAction>&) {}

/// The properties that install and uninstall store, in their order.
template <class Action>
void DescribeAssembly(TClassBuilder<Action>& self) {
  // QueuePriority and Verbose are missing on purpose of this shared list: priority belongs to
  // install alone, and each action adds Verbose after its own properties.
  CZ_PROPERTIES(self, AssemblyName, AssemblyPath, UseAssemblyName, Debug, Profile, NoDep, UseExecConfig, ExeConfigPath,
                UseAppBase, AppBasePath, Queued);
}

// An assembly given by name has no file, so no folder is named. A path that cannot be expanded, or
// is blank, only causes a warning here; AddAssembly expands the same path and raises if that
// fails.
TStartFolder TCZNGen20BaseAction::GetStartingDir(StringView) {
  if (UseAssemblyName) return {};
  if (const auto folder = TryExpandFolderOfFile(*this, u"Assembly Path", AssemblyPath, TIfBlank::Fail)) return *folder;
  SendMessage(u"Warning : Assembly Path could not be expanded.", TStatusTag::Warning);
  return {};
}

/// A required value, expanded; raises after the expansion's own error.
String Required(TCZAction& action, StringView caption, StringView text, StringView failure) {
  // Turns a missing result into an exception whose text joins caption and failure, as in "Assembly
  // Name could not be expanded."
  std::optional<String> value = action.TryExpandExpression(caption, text);
  if (!value) throw Exception(caption + failure);
  return *value;
}

// The first three are bare scenario switches. The two paths are made absolute, so they do not
// depend on the start folder, which follows the assembly.
const TSwitch<TBase> AssemblySwitches[] = {
    {u"/Debug", &TBase::Debug},
    {u"/Profile", &TBase::Profile},
    {u"/NoDependencies", &TBase::NoDep},
    {u"/ExeConfig",
     &TBase::UseExecConfig,
     &TBase::ExeConfigPath,
     {u"Exe Config Path", TWrites::No},
     TRequired::Yes,
     TQuoted::qtAutoDouble,
     Os::AbsolutePath},
    {u"/AppBase",
     &TBase::UseAppBase,
     &TBase::AppBasePath,
     {u"App base path", TWrites::No},
     TRequired::Yes,
     TQuoted::qtAutoDouble,
     Os::AbsolutePath},
};

/// Install's queue takes its priority.
const TSwitch<TBase> PrioritySwitches[] = {
    {u"/queue",
     &TBase::Queued,
     [](const TBase& self) { return IntToStr(self.QueuePriority); },
     {},
     TRequired::No,
     TQuoted::qtNone},
    {u"/verbose", &TBase::Verbose},
};

// The same switches without a priority value, for uninstall and update.
const TSwitch<TBase> QueueSwitches[] = {
    {u"/queue", &TBase::Queued},
    {u"/verbose", &TBase::Verbose},
};

void TCZNGen20BaseAction::AddAssembly(ICommandLineBuilder& commandLine) {
  // Only the path is made absolute; a display name is passed as text.
  String assembly = UseAssemblyName
                        ? Required(*this, u"Assembly Name", AssemblyName, u" could not be expanded.")
                        : Os::AbsolutePath(Required(*this, u"Assembly Path", AssemblyPath, u" could not be expanded."));
  // A display name that the user quoted stays as written.
  if (assembly.find(u' ') != String::npos && assembly.find(u'"') == String::npos) assembly = u"\"" + assembly + u"\"";
  // Quoting is already settled, so none is added. The name Foo, Version=2.1.0 holds a space and
  // gets quotes, while Foo,Version=2.1.0 goes in bare.
  commandLine.AddArgument({}, assembly, TQuoted::qtNone);
  const TSwitchExpander expand = SwitchExpander();
  // Wraps the usual expander so that a failed value raises instead of returning nothing. That is
  // why the result of AddSwitches is not tested here.
  AddSwitches(commandLine, *this, AssemblySwitches, [&](StringView caption, StringView text, TRequired required) {
    std::optional<String> value = expand.Text(caption, text, required);
    if (!value) throw Exception(caption + u" is invalid.");
    return value;
  });
}

/// Makes the native image of an assembly.
class TCZNGen20InstallAction final : public TCZNGen20BaseAction {
  CZ_CLASS(TCZNGen20InstallAction, TCZNGen20BaseAction)
 public:
  StringView GetNGenCommand() const override { return u"install"; }

 protected:
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    // The result can be ignored, since the base method has no path that returns false.
    Inherited::GetCommandLine(commandLine);
    AddAssembly(commandLine);
    // Takes the table with the priority, unlike uninstall and update.
    AddSwitches(commandLine, *this, PrioritySwitches);
    return true;
  }
};

void TCZNGen20InstallAction::Describe(TClassBuilder<TCZNGen20InstallAction>& self) {
  self.StoredAs(u"action.ngen.install")
      .Action({.Name = u"NGen 2.0 Install Native Image",
               .HelpTopic = 5120,
               .QuickHelp = u"Plugins\\DotNetNGenInstall.html"});
  DescribeAssembly(self);
  // The priority is stored by this action alone, matching the one switch table that reads it.
  CZ_PROPERTIES(self, QueuePriority, Verbose);
}

/// Removes the native image of an assembly.
class TCZNGen20UninstallAction final : public TCZNGen20BaseAction {
  CZ_CLASS(TCZNGen20UninstallAction, TCZNGen20BaseAction)
 public:
  StringView GetNGenCommand() const override { return u"uninstall"; }

 protected:
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    Inherited::GetCommandLine(commandLine);
    AddAssembly(commandLine);
    // Uninstall shares the assembly part with install but queues without a priority, so a Queued
    // action gets a plain /queue.
    AddSwitches(commandLine, *this, QueueSwitches);
    return true;
  }
};

void TCZNGen20UninstallAction::Describe(TClassBuilder<TCZNGen20UninstallAction>& self) {
  self.StoredAs(u"action.ngen.uninstall")
      .Action({.Name = u"NGen 2.0 Uninstall Native Image",
               .HelpTopic = 5130,
               .QuickHelp = u"Plugins\\DotNetNGenUninstall.html"});
  DescribeAssembly(self);
  CZ_PROPERTY(self, Verbose);
}

/// Brings the machine's native images up to date.
class TCZNGen20UpdateAction final : public TCZNGen20BaseAction {
  CZ_CLASS(TCZNGen20UpdateAction, TCZNGen20BaseAction)
 public:
  StringView GetNGenCommand() const override { return u"update"; }
  // There is no assembly to show, and the inherited version would print empty brackets.
  String GetFormattedDescription() const override { return GetActionName(); }

 protected:
  // AddAssembly is left out because the command takes no assembly; calling it would raise on the
  // blank path.
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    Inherited::GetCommandLine(commandLine);
    AddSwitches(commandLine, *this, QueueSwitches);
    return true;
  }
  // The inherited version would try the AssemblyPath that this action never stores, and send a
  // warning on each run.
  TStartFolder GetStartingDir(StringView) override { return {}; }
};

void TCZNGen20UpdateAction::Describe(TClassBuilder<TCZNGen20UpdateAction>& self) {
  self.StoredAs(u"action.ngen.update")
      .Action({.Name = u"NGen 2.0 Update Native Images",
               .HelpTopic = 5140,
               .QuickHelp = u"Plugins\\DotNetNGenUpdate.html"});
  CZ_PROPERTIES(self, Queued, Verbose);
}

}  // namespace

// Gives other translation units access to the three actions, whose classes have internal linkage.
const TClassInfo& NGenInstallAction() { return TCZNGen20InstallAction::Class(); }
const TClassInfo& NGenUninstallAction() { return TCZNGen20UninstallAction::Class(); }
const TClassInfo& NGenUpdateAction() { return TCZNGen20UpdateAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
