/*
 * Builds gacutil.exe command lines for installing assemblies, uninstalling them, and listing or
 * clearing the download cache. A shared base holds the stored values and writes the force and
 * reference switches; install and uninstall call it first and then add one operation from a switch
 * table. The flags that pick the table row also pick the validation row and the description, so
 * these places must agree on which flag wins. The cache action writes its single switch without
 * the base's help.
 */
#include "Platform/Files/Path.h"
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Drives the SDK's global assembly cache tool. Holds what the three actions store, and adds the switches of force
/// and of a traced reference.
class TCZGACAction : public TCZDotNetAction {
  CZ_CLASS(TCZGACAction, TCZDotNetAction)
 public:
  String AssemblyName;
  String AssemblyPath;
  String AssemblyListFile;
  // Takes precedence over the other ways to name an assembly: when set, AssemblyPath and
  // AssemblyName are neither validated nor written.
  bool UseListFile{false};
  bool Force{false};
  // Gates RefScheme, RefID and RefDescription; while it is false they are kept but never expanded.
  bool ReferenceCount{false};
  String RefScheme;
  String RefID;
  String RefDescription;

  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttSDK; }
  String GetDotNetTool() const override { return u"gacutil.exe"; }

 protected:
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
};

using TBase = TCZGACAction;

/// Whether a list file names the assemblies, or the action names one.
bool Listed(const TBase& self) { return self.UseListFile; }
// The exact complement of Listed, so a table with one row on each predicate yields exactly one
// operation.
bool Single(const TBase& self) { return !self.UseListFile; }

void TCZGACAction::Describe(TClassBuilder<TCZGACAction>& self) {
  CZ_PROPERTIES(self, AssemblyName, AssemblyPath, AssemblyListFile, UseListFile, Force, ReferenceCount, RefScheme,
                RefID, RefDescription);
}

// Writes the switches that come before the operation. A false result means that a reference text
// failed to expand; /f may already be in the builder by then, so the caller must give up the whole
// line.
bool TCZGACAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (Force) commandLine.AddArgument(u"/f", {}, TQuoted::qtNone);
  if (!ReferenceCount) return true;
  String reference;
  // The order is that of the operands of /r: scheme, ID, description. All three are written, even
  // when one expands to nothing, because a dropped operand would shift the later ones into the
  // wrong place.
  for (const auto& [caption, text] :
       {std::pair<StringView, StringView>{u"Scheme", RefScheme}, {u"ID", RefID}, {u"Description", RefDescription}}) {
    const std::optional<String> expanded = TryExpandExpression(caption, text);
    if (!expanded) return false;
    // Each part gets its own quotes, and a space goes only between parts. Scheme OPAQUE, ID 42 and
    // description My App give "OPAQUE" "42" "My App".
    reference += String(reference.empty() ? u"" : u" ") + u"\"" + EscapeQuotes(*expanded) + u"\"";
  }
  // No quoting here, since the parts already carry theirs; one more pair around the whole would
  // break up the three operands.
  commandLine.AddArgument(u"/r", reference, TQuoted::qtNone);
  return true;
}

/// Installs an assembly, or those that a list file names, into the global assembly cache.
class TGACInstallAction final : public TCZGACAction {
  CZ_CLASS(TGACInstallAction, TCZGACAction)
 public:
  // Shows the stored text before expansion, and only the value that the current mode uses.
  String GetFormattedDescription() const override {
    return GetActionName() + (UseListFile ? Format(u" [ Assembly List: %s ]", AssemblyListFile)
                                          : Format(u" [ Assembly Path: %s ]", AssemblyPath));
  }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    // Listed and Single exclude each other, so one row applies. Both values are files and are made
    // absolute, which keeps them independent of the folder the tool starts in.
    static const TSwitch<TBase> operation[] = {
        {u"/il",
         Listed,
         &TBase::AssemblyListFile,
         {u"Assembly Listfile", TWrites::No},
         TRequired::Yes,
         TQuoted::qtDouble,
         Os::AbsolutePath},
        {u"/i",
         Single,
         &TBase::AssemblyPath,
         {u"Assembly Path", TWrites::No},
         TRequired::Yes,
         TQuoted::qtDouble,
         Os::AbsolutePath},
    };
    // The base runs first, and its failure stops the operation from being added.
    return Inherited::GetCommandLine(commandLine) && AddSwitches(commandLine, *this, operation, SwitchExpander());
  }
};

void TGACInstallAction::Describe(TClassBuilder<TGACInstallAction>& self) {
  self.StoredAs(u"action.gac.install")
      .Action({.Name = u"GAC Install", .HelpTopic = 2630, .QuickHelp = u"Plugins\\GACInstall.html"});
}

// A predicate describes the faulty state, and its row supplies the field caption and the message.
// The tests see the text before expansion, so an expression that expands to nothing passes here;
// the switch table marks the same values as required for that later stage.
const TValidationRow<TGACInstallAction> InstallChecks[] = {
    {[](const auto& self) { return self.UseListFile && self.AssemblyListFile.empty(); }, u"List File",
     u"Assembly list file has not been set"},
    {[](const auto& self) { return !self.UseListFile && self.AssemblyPath.empty(); }, u"Assembly Path",
     u"Assembly path has not been set"},
};

// The rows are checked only when the base check passes, so a base error is reported without them.
bool TGACInstallAction::Validate(ICZActionValidationError& error) {
  return Inherited::Validate(error) && ValidateRows(error, *this, InstallChecks);
}

/// Removes an assembly from the global assembly cache: by name, by path, or those that a list file names.
class TGACUninstallAction final : public TCZGACAction {
  CZ_CLASS(TGACUninstallAction, TCZGACAction)
 public:
  // Chooses between path and name, and matters only while UseListFile is false.
  bool UseAssemblyPath{false};

  String GetFormattedDescription() const override {
    return GetActionName() + (UseListFile       ? Format(u" [ Assembly List: %s ]", AssemblyListFile)
                              : UseAssemblyPath ? Format(u" [ Assembly Path: %s ]", AssemblyPath)
                                                : Format(u" [ Assembly Name: %s ]", AssemblyName));
  }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    using T = TGACUninstallAction;
    // The three conditions cover every combination of the two flags without overlap: with
    // UseListFile and UseAssemblyPath both true, only /ul is written. Path and name share /u, but
    // the name has no Os::AbsolutePath, which would turn an assembly name into a file path.
    static const TSwitch<T> operation[] = {
        {u"/ul",
         Listed,
         &T::AssemblyListFile,
         {u"Assembly Listfile", TWrites::No},
         TRequired::Yes,
         TQuoted::qtDouble,
         Os::AbsolutePath},
        {u"/u",
         [](const T& self) { return !self.UseListFile && self.UseAssemblyPath; },
         &T::AssemblyPath,
         {u"Assembly Path", TWrites::No},
         TRequired::Yes,
         TQuoted::qtDouble,
         Os::AbsolutePath},
        {u"/u",
         [](const T& self) { return !self.UseListFile && !self.UseAssemblyPath; },
         &T::AssemblyName,
         {u"Assembly", TWrites::No},
         TRequired::Yes,
         TQuoted::qtDouble},
    };
    return Inherited::GetCommandLine(commandLine) && AddSwitches(commandLine, *this, operation, SwitchExpander());
  }
};

void TGACUninstallAction::Describe(TClassBuilder<TGACUninstallAction>& self) {
  self.StoredAs(u"action.gac.uninstall")
      .Action({.Name = u"GAC Uninstall", .HelpTopic = 2640, .QuickHelp = u"Plugins\\GACUninstall.html"});
  // Registered here rather than in the base, as install has no choice between path and name.
  CZ_PROPERTY(self, UseAssemblyPath);
}

// Repeats the precedence of the operation table, so that only the value about to be used can fail.
// A new mode needs a row here, a switch row and a branch in the description.
const TValidationRow<TGACUninstallAction> UninstallChecks[] = {
    {[](const auto& self) { return self.UseListFile && self.AssemblyListFile.empty(); }, u"List File",
     u"Assembly list file has not been set"},
    {[](const auto& self) { return !self.UseListFile && self.UseAssemblyPath && self.AssemblyPath.empty(); },
     u"Assembly Path", u"Assembly path has not been set"},
    {[](const auto& self) { return !self.UseListFile && !self.UseAssemblyPath && self.AssemblyName.empty(); },
     u"Assembly Name", u"Assembly name has not been set"},
};

bool TGACUninstallAction::Validate(ICZActionValidationError& error) {
  return Inherited::Validate(error) && ValidateRows(error, *this, UninstallChecks);
}

/// Lists the download cache, or empties it.
class TGACListAction final : public TCZGACAction {
  CZ_CLASS(TGACListAction, TCZGACAction)
 public:
  bool DeleteDownloadCache{false};

 protected:
  // Does not call the inherited method, so Force and the reference values have no effect on this
  // action. Exactly one switch is written: /cdl to clear the cache, /ldl to list it.
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    commandLine.AddArgument(DeleteDownloadCache ? u"/cdl" : u"/ldl", {}, TQuoted::qtNone);
    return true;
  }
};

void TGACListAction::Describe(TClassBuilder<TGACListAction>& self) {
  self.StoredAs(u"action.gac.downloadcache")
      .Action({.Name = u"GAC Download Cache", .HelpTopic = 2650, .QuickHelp = u"Plugins\\GACList.html"});
  CZ_PROPERTY(self, DeleteDownloadCache);
}

}  // namespace

// The action classes have internal linkage, so other translation units reach them through the
// TClassInfo that these functions return.
const TClassInfo& GACInstallAction() { return TGACInstallAction::Class(); }
const TClassInfo& GACUninstallAction() { return TGACUninstallAction::Class(); }
const TClassInfo& GACListAction() { return TGACListAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
