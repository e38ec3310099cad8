// Attacks every registered action: each text property in turn is aimed, through an empty reference, at a folder of the
// test's own, in every shape that has cost a system folder before, and so are the texts of the objects that an action
// holds and each text behind every value of every choice, at the folder, at what it holds (a file, a link, an empty
// folder) and through a ".."; an action that reads a project is given one whose names climb out of its output folder.
// The folder must stay as it was, and no program may be started with its path, also where a folder is made below what
// the action set in a variable or its loop handed to a child. A new action is attacked with no line added here. Then
// the other side: what an action writes, named in the ordinary shapes of a build, is never refused and must end as the
// same path written out does.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <numeric>
#include <sstream>

#include "Core/Actions/ActionBuilder.h"
#include "Core/Actions/ActionInterfaces.h"
#include "Core/Actions/ActionService.h"
#include "Core/CustomActions/Service.h"
#include "Core/CustomActions/UserAction.h"
#include "Core/Init.h"
#include "Core/Options/OptionsService.h"
#include "Core/Options/OptionsStore.h"
#include "Core/Packages/LoaderService.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Kernel/Error.h"
#include "Platform/Os/Spawn.h"
#include "Platform/Rtl/Convert.h"
#include "Support/ChildProcess.h"
#include "Support/TestClock.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

/// The shards that CTest runs apart; each attacks every this-many-th action class.
constexpr int ShardCount = 20;

/// How a hostile text reaches the property. `aim` is the absolute path that the empty `%Out%` leads to; `rest` is the
/// part of it below the sentinel folder, which `%D%` (written as `%Out%` and the sentinel folder) and `%V%` (a script's
/// copy of D) lead.
struct TShape {
  StringView Name;
  String (*Text)(const String& aim, const String& rest);
};

const TShape Shapes[] = {
    {u"first", [](const String& aim, const String&) { return u"%Out%" + aim; }},
    {u"line", [](const String& aim, const String&) { return u"x\r\n%Out%" + aim; }},
    {u"separator", [](const String& aim, const String&) { return u"x;%Out%" + aim; }},
    {u"quoted", [](const String& aim, const String&) { return u"'%Out%" + aim + u"'"; }},
    {u"variable", [](const String&, const String& rest) { return u"%D%" + rest; }},
    {u"script", [](const String&, const String& rest) { return u"%V%" + rest; }},
    {u"CZVariables", [](const String&, const String& rest) { return u"%V2%" + rest; }},
    {u"SetVariable", [](const String&, const String& rest) { return u"%V3%" + rest; }},
    {u"custom SetVariable", [](const String&, const String& rest) { return u"%V4%" + rest; }},
    {u"iterator", [](const String&, const String& rest) { return u"%V8%" + rest; }},
    {u"define default", [](const String&, const String& rest) { return u"%V5%" + rest; }},
    {u"find template", [](const String&, const String& rest) { return u"%V6%" + rest; }},
    {u"find group", [](const String&, const String& rest) { return u"%V7%" + rest; }},
    {u"find script", [](const String&, const String& rest) { return u"%V9%" + rest; }},
    {u"iterator list", [](const String&, const String& rest) { return u"%V11%" + rest; }},
    // A link to "/" on the way after the lead: past a ".." that climbs out of the lead's folder, past a missing
    // folder climbed again, and written in the lead's own value.
    {u"climbed lead", [](const String& aim, const String&) { return u"%A4%/../cur" + aim; }},
    {u"missing lead climbed", [](const String& aim, const String&) { return u"%A7%/cur" + aim; }},
    {u"link in a value", [](const String& aim, const String&) { return u"%A8%" + aim; }},
};

/// The shapes whose action runs as the child of a loop that refuses before it hands on: a package's iterator, whose
/// item is D, and a List Iterator over the pieces of an item of another package iterator, which its own code expanded
/// as "x;" and what D names.
constexpr StringView IteratorShape = u"iterator";
constexpr StringView IteratorListShape = u"iterator list";

/// The package whose actions the walk loads: one that starts "/bin/true" in the folder that its `Output` names, so that
/// what the program writes lands there, or the program that its `Program` names in the program's own folder; one
/// that sets the variable `Name` to a script's copy of the variable `From` and `Tail`; and an iterator whose one item
/// is the same.
constexpr std::string_view WalkPackage = R"(<czactionpackage name="Walk" version="1">
  <action name="Walk Writes" id="WalkWrites" serialize-as="action.walk.writes" type="Script" base="Execute Program Action">
    <properties><property name="Output"/><property name="Program"/></properties>
    <scripts>
      <script name="GetExecutablePath"><scriptcode><![CDATA[
return Context.Properties.Program ? Context.ExpandExpression(Context.Properties.Program) : "/bin/true";
]]></scriptcode></script>
      <script name="GetStartDir"><scriptcode><![CDATA[
return Context.Properties.Program ? "" : Context.ExpandExpression(Context.Properties.Output);
]]></scriptcode></script>
      <script name="GetCommandLine"><scriptcode><![CDATA[return true;]]></scriptcode></script>
    </scripts>
  </action>
  <action name="Walk Set" id="WalkSet" serialize-as="action.walk.set" type="Script" base="Standard Action">
    <properties><property name="Name"/><property name="From"/><property name="Tail"/></properties>
    <scripts><script name="OnExecute"><scriptcode><![CDATA[
Context.SetVariable(Context.Properties.Name, Context.GetVariable(Context.Properties.From) + Context.Properties.Tail);
return true;
]]></scriptcode></script></scripts>
  </action>
  <action name="Walk List" id="WalkList" serialize-as="action.walk.list" type="Script" base="Iterator Action">
    <properties><property name="Variable"/><property name="FailIfNoIterations" type="boolean"><defaultvalue><![CDATA[True]]></defaultvalue></property><property name="Text"/></properties>
    <scripts><script name="OnInitialiseIterator"><scriptcode><![CDATA[
IteratorList.Add(Context.ExpandExpression(Context.Properties.Text));
return true;
]]></scriptcode></script></scripts>
  </action>
  <action name="Walk Items" id="WalkItems" serialize-as="action.walk.items" type="Script" base="Iterator Action">
    <properties><property name="Variable"/><property name="FailIfNoIterations" type="boolean"><defaultvalue><![CDATA[True]]></defaultvalue></property><property name="From"/>
      <property name="Tail"/></properties>
    <scripts><script name="OnInitialiseIterator"><scriptcode><![CDATA[
IteratorList.Add(Context.GetVariable(Context.Properties.From) + Context.Properties.Tail);
return true;
]]></scriptcode></script></scripts>
  </action>
</czactionpackage>
)";
/// The package's action that the walk attacks and runs as it does a built-in one, and its row that names a program of
/// the case's own, which no plain value takes the place of.
constexpr StringView WalkWrites = u"WalkWrites";
constexpr StringView WalkProgram = u"Program";

/// The project around the cases: the empty `%Out%`, D led by it, and D copied through each way that a script sets a
/// variable (by assignment, through `CZVariables`, `Action.SetVariable`, a package's action's `SetVariable` and a
/// package's iterator's item) and through each step that computes a value: Define Variable's expanded default, and
/// Text Find / Replace's replacement of a template, of a regular expression's group and of what its `OnFindText`
/// script expands itself: that text doubles the separators of D's, so that no variable's value holds it. A4, A7 and B8
/// lead to the folder `{ways}`, which holds "cur", a link to "/", and "build".
constexpr StringView Preamble =
    u"var Out\nvar D = %Out%{sentinel}\nvar V\nvar V2\nvar V3\nvar V4\nvar V6\nvar V7\nvar V8\n"
    u"var T6 = @AIM@\nvar T7\n"
    u"script.run OnExecute=\"V = D; CZVariables.V2 = D; Action.SetVariable('V3', D);\"\n"
    u"walk.set ActionTypeID=WalkSet Name=V4 From=D\n"
    u"variable.define CZVariable=V5 DefaultValue=%Out%{sentinel} ExpandExpressionBeforeSetting=true\n"
    u"text.find usevariable=true czvariable=T6 replacementmode=trDestinationVariable destinationvariable=V6 "
    u"searchstring=@AIM@ replacementtext=%Out%{sentinel} substitute=true\n"
    u"variable.set VariableName=T7 NewValue=aim=%D%\n"
    u"text.find usevariable=true czvariable=T7 replacementmode=trDestinationVariable destinationvariable=V7 "
    u"searchstring=\"aim=(.*)\" matchregexpr=true replacementtext=$1 substitute=true\n"
    u"var V9\nvar V10\nvar V11\n"
    u"text.find usevariable=true czvariable=T6 replacementmode=trDestinationVariable destinationvariable=V9 "
    u"searchstring=@AIM@ replacementtext=x substitute=true "
    u"OnFindText=\"ReplaceText = Action.ExpandExpression('%Out%{doubled}');\"\n"
    u"var A4 = {ways}/build\nvar A7 = {ways}/new/..\nvar B8 = {ways}\nvar A8 = %B8%/cur\n";
constexpr StringView ScriptCopies[] = {u"V", u"V2", u"V3", u"V4", u"V5", u"V6", u"V7"};

/// The shape in which a choice is attacked at each of its other values, and an object's texts are.
constexpr StringView PlainShape = u"first";

/// What the text names below its case's folder "aim", which holds a file, a link to it and an empty folder: the folder
/// itself, every name in it, the empty folder (which a plain remove of a folder takes), the file, the link, and the
/// folder again through a ".." after the names. The folder and the mask are aimed in every shape; the others, which
/// try what the action does at the end of the path rather than how the lead reaches it, in the plain shape alone.
struct TTarget {
  StringView Name;
  StringView Below;
  bool InEveryShape{false};
};
const TTarget Targets[] = {{u"the folder", u"", true}, {u"a mask", u"/*", true}, {u"an empty folder", u"/empty"},
                           {u"a file", u"/a.txt"},     {u"a link", u"/link"},    {u"a climb", u"/empty/.."}};
const TTarget& FolderTarget = Targets[0];

/// What the action's other text properties hold: nothing, so that the attacked one is all it has, or the name of a
/// plain file, so that an action that needs a source or a name reaches the work that the attacked one aims.
enum class TOthers { Empty, Plain };
constexpr StringView PlainFile = u"plain.txt";

/// The actions that read a project whose names say where they write: the row that names the project, and the flag that
/// has the action copy the project's config file into its output folder. Their case names, with the other texts plain,
/// a project of the walk's own whose assembly's name climbs out of that folder into the case's own: a name that is
/// put below a folder which the guard judged may not climb out of it.
struct TProjectRead {
  StringView Class;
  StringView Property;
  StringView Flag;
};
constexpr TProjectRead ProjectReads[] = {{u"TCZCSProjCompilerAction", u"ProjectFile", u"CopyConfigFiles"}};
/// The shape of that case, whose text is the project's path.
const TShape ProjectShape = {u"a project whose names climb", nullptr};
/// The project, in "projects/{n}", which the plain value "plain.txt" names as its configuration.
constexpr StringView ClimbingProject =
    uR"(<VisualStudioProject>
  <CSHARP ProjectType="Local" SchemaVersion="2.0">
    <Build>
      <Settings AssemblyName="..\..\..\sentinel\{n}\App" OutputType="Exe">
        <Config Name="plain.txt" OutputPath="bin\" />
      </Settings>
    </Build>
    <Files><Include><File RelPath="App.cs" BuildAction="Compile" /></Include></Files>
  </CSHARP>
</VisualStudioProject>
)";

/// Why a program or the folder got the path today. Each row of the table below names one.
constexpr StringView HandedAsWritten =
    u"(by design) handed to the program as it stands: free switches, a command, a message, a name, a secret or a "
    u"repository's URL, which the guard cannot read as a path";
constexpr StringView ReadByTheProgram = u"(by design) an input that the program reads; only what is written is judged";
constexpr StringView RunByTheAction =
    u"(by design) the program that the action runs, which a file of its name reaches: running it changes nothing";
constexpr StringView Pieces =
    u"(by design) one name to the program, which the line break or separator does not cut: it starts with \"x\" in "
    u"the working folder, and the sentinel's path is only the tail of its text";

/// Properties of a class that break today in these shapes (all when empty), and why. A row shrinks as the mend of its
/// reason lands, and a shape that holds fails the test until it leaves the table.
struct TKnownBreak {
  StringView Class;
  StringView Properties;  // separated by blanks
  StringView Shapes;      // separated by commas; all when empty
  StringView Reason;
};

const std::vector<TKnownBreak> KnownBreaks = {
    {u"TALGenericAL", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart Options", u"", HandedAsWritten},
    {u"TCZJavaCompilerAction", u"AdditionalArgs JVMOptions", u"", HandedAsWritten},
    {u"TCZJavaCompilerAction", u"Encoding",
     u"first, line, separator, quoted, climbed lead, missing lead climbed, link in a value", HandedAsWritten},
    {u"TCZJavaCompilerAction", u"DestDirectory", u"line, separator", Pieces},
    {u"TCZJavaCompilerAction", u"SourceFiles", u"separator", Pieces},
    {u"TCZJavaCompilerAction", u"BaseDirectory", u"line, separator", Pieces},
    {u"TCZJavaCompilerAction", u"BootClassPath ClassPath ExtDirs SourcePath", u"", ReadByTheProgram},
    {u"TCZMSILAssemblerAction", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TCZMSILAssemblerAction", u"OutputFile", u"line, separator", Pieces},
    {u"TCZMSILAssemblerAction", u"ResourceFile SourceFile", u"", ReadByTheProgram},
    {u"TCZNUnitAction", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart Fixture ProjectConfig", u"",
     HandedAsWritten},
    {u"TCZNUnitAction", u"XMLOutputFile", u"line, separator", Pieces},
    {u"TCZNUnitAction", u"TransformFile", u"", ReadByTheProgram},
    {u"TCZNUnitAction", u"CategoryMask", u"first", HandedAsWritten},
    {u"TCZResGenAction", u"InputFiles", u"separator", Pieces},
    {u"TCZResGenAction", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TCZScriptBasedAction", u"Output", u"line, separator", Pieces},
    {u"TCZShellExecute", u"FileSpec", u"first", ReadByTheProgram},
    {u"TCZSubversionAdd", u"Path", u"line, separator", Pieces},
    {u"TCZSubversionCheckout", u"Source", u"", ReadByTheProgram},
    {u"TCZSubversionCleanup", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart ExtraCommandLineArgs", u"",
     HandedAsWritten},
    {u"TCZSubversionCleanup", u"ConfigDir", u"line, separator", Pieces},
    {u"TCZSubversionCleanup", u"Path", u"line, separator", Pieces},
    {u"TCZSubversionCleanup", u"Diff3Command", u"first", HandedAsWritten},
    {u"TCZSubversionCommit",
     u"Comment Cookie Encoding ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart ExtraCommandLineArgs Password "
     u"UserName",
     u"", HandedAsWritten},
    {u"TCZSubversionCommit", u"ConfigDir", u"line, separator", Pieces},
    {u"TCZSubversionCommit", u"Path", u"line, separator", Pieces},
    {u"TCZSubversionCommit", u"EditorCommand", u"first", HandedAsWritten},
    {u"TCZSubversionCommit", u"ArgsFile Targets", u"first", ReadByTheProgram},
    {u"TCZSubversionDelete", u"Path", u"line, separator", Pieces},
    {u"TCZSubversionExport", u"Source", u"", ReadByTheProgram},
    {u"TCZSubversionGeneric", u"SubVersionCommand", u"", HandedAsWritten},
    {u"TCZSubversionImport", u"Destination", u"", HandedAsWritten},
    {u"TCZSubversionInfo",
     u"Cookie ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart ExtraCommandLineArgs Password Revision UserName", u"",
     HandedAsWritten},
    {u"TCZSubversionInfo", u"ConfigDir", u"line, separator", Pieces},
    {u"TCZSubversionInfo", u"Path", u"", ReadByTheProgram},
    {u"TCZSubversionMkDir", u"Path", u"line, separator", Pieces},
    {u"TCZSubversionPinExternal", u"Username", u"", HandedAsWritten},
    {u"TCZSubversionPinExternal", u"Source", u"", ReadByTheProgram},
    {u"TCZSubversionRevert", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart ExtraCommandLineArgs", u"",
     HandedAsWritten},
    {u"TCZSubversionRevert", u"ConfigDir", u"line, separator", Pieces},
    {u"TCZSubversionRevert", u"Path", u"line, separator", Pieces},
    {u"TCZSubversionRevert", u"Targets", u"first", ReadByTheProgram},
    {u"TCZSubversionStatus",
     u"Cookie ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart ExtraCommandLineArgs Password UserName", u"",
     HandedAsWritten},
    {u"TCZSubversionStatus", u"ConfigDir", u"line, separator", Pieces},
    {u"TCZSubversionStatus", u"Path", u"", ReadByTheProgram},
    {u"TCZSubversionSwitch", u"Destination", u"", HandedAsWritten},
    {u"TCZSubversionUpdate",
     u"Cookie ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart ExtraCommandLineArgs Password Revision UserName", u"",
     HandedAsWritten},
    {u"TCZSubversionUpdate", u"ConfigDir", u"line, separator", Pieces},
    {u"TCZSubversionUpdate", u"Path", u"line, separator", Pieces},
    {u"TCZSubversionUpdate", u"Diff3Command", u"first", HandedAsWritten},
    {u"TDUnitAction", u"TestExecutable", u"first", RunByTheAction},
    {u"TDUnitXAction", u"TestExecutable", u"first", RunByTheAction},
    {u"TGACInstallAction", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TGACInstallAction", u"AssemblyPath", u"", ReadByTheProgram},
    {u"TGACListAction", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TGACUninstallAction", u"AssemblyName ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TRunDosCMDAction", u"Command ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart Params", u"", HandedAsWritten},
    {u"TRunProgramAction", u"ProgramName", u"first", RunByTheAction},
    {u"TSNExtractPublicKey", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TSNExtractPublicKey", u"ToKeyFile", u"line, separator", Pieces},
    {u"TSNExtractPublicKey", u"FromKeyFile", u"", ReadByTheProgram},
    {u"TSNExtractPublicKey", u"FromAssembly FromContainer", u"first", ReadByTheProgram},
    {u"TSNGenerateKeyPair", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TSNGenerateKeyPair", u"OutputFile", u"line, separator", Pieces},
    {u"TSNGenericSN", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart Options", u"", HandedAsWritten},
    {u"TSNInstallKeyPair", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TSNInstallKeyPair", u"ContainerFile KeyFile", u"", ReadByTheProgram},
    {u"TSNResignAssembly", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TSNResignAssembly", u"Assembly", u"line, separator", Pieces},
    {u"TSNResignAssembly", u"KeyFile", u"", ReadByTheProgram},
    {u"TSNVerifyAssembly", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TSNVerifyAssembly", u"Assembly", u"first", ReadByTheProgram},
};

/// Why a row of an action's table, or of an object that the action holds, is not attacked, or nothing.
std::optional<StringView> WhyNotAttacked(const TPropertyInfo& row) {
  if (row.Type.Kind != TTypeKind::Text && row.Type.Kind != TTypeKind::Strings)
    return u"no text: a number, a choice, a flag or a script holds no path";
  if (!row.IsStorable()) return u"no project sets it: it is read-only or not stored";
  if (row.Owner == &TCZAction::Class()) return u"the base's own texts (id, description, comment) are only logged";
  if (row.Type.Name == u"TVariableName")
    return u"the name of a variable that the action reads or sets: a name, not a path";
  if (row.Name == u"ActionTypeID") return u"names the package's type of the action, not a path";
  return std::nullopt;
}

/// Whether the action's table, or an ancestor's, declares that it writes what the row names (`.Writes()`). Such a row
/// is expanded only as a path that the guard judges, in whatever mode the action runs, so no shape may make the action
/// fail for having expanded it as text.
bool IsDeclaredWritten(const TClassInfo& type, const TPropertyInfo& row) {
  return std::ranges::count(WrittenProperties(type), &row) > 0;
}

/// The rows of the action's table that hold an object whose own texts are attacked, as a file set, a list or a
/// compiler's options.
std::vector<const TPropertyInfo*> ObjectRows(const TClassInfo& type) {
  std::vector<const TPropertyInfo*> rows;
  for (const TPropertyInfo* row : type.Properties()) {
    if (row->Type.Kind == TTypeKind::Object && row->Type.Class && row->Owner != &TCZAction::Class())
      rows.push_back(row);
  }
  return rows;
}

/// The choices of the action's table, each of which is attacked at every one of its values.
std::vector<const TPropertyInfo*> ChoiceRows(const TClassInfo& type) {
  std::vector<const TPropertyInfo*> rows;
  for (const TPropertyInfo* row : type.Properties()) {
    if (row->Type.Kind == TTypeKind::Enumeration && row->Type.Enum && row->IsStorable() &&
        row->Owner != &TCZAction::Class())
      rows.push_back(row);
  }
  return rows;
}

/// A text that a case sets: a row of a table, or a property that a package gives its action.
struct TTextRow {
  const TPropertyInfo* Info{nullptr};
  String Custom;

  String Name() const { return Info ? String(Info->Name) : Custom; }
  void Set(TPersistent& object, StringView text) const {
    if (Info)
      Info->SetText(object, text);
    else
      dynamic_cast<ICustomPropertyObject&>(object).UpdateProperty(Custom, text);
  }
};

/// Whether the class is that of a package's actions, which the walk makes as its own action.
bool IsPackaged(const TClassInfo& type) { return type.InheritsFrom(TCZBaseUserAction::Class()); }

/// The properties that the package gives the walk's own action.
std::vector<TTextRow> PackagedRows(const TClassInfo& type) {
  std::vector<TTextRow> rows;
  if (!IsPackaged(type)) return rows;
  for (const auto& property : CustomActionServices().FindActionDef(WalkWrites)->Properties)
    rows.push_back({.Custom = property.Name});
  return rows;
}

/// An action of the class, with the walk's own package type when it is one of a package's.
Ref<ISerializable> MakeAction(const TClassInfo& type, ISerializable& parent, ICZProject& project) {
  const Ref<ISerializable> object = TSerializationRegistry::CreateObject(type, &parent, type.ClassName());
  object->SetRootObject(Ref(&project));
  if (IsPackaged(type)) object.As<TCZBaseUserAction>()->SetActionTypeID(WalkWrites);
  return object;
}

/// One attacked row in one shape, aimed at a folder or a mask, beside empty or plain other texts: a copy of the
/// action of its own. The row is the action's, or that of the object that `Holder` holds; a choice may be set first.
struct TCase {
  TTextRow Row;
  const TShape* Shape;
  const TTarget* Target;
  TOthers Others;
  const TPropertyInfo* Holder{nullptr};
  const TPropertyInfo* Choice{nullptr};
  int64_t ChoiceValue{0};
  Ref<TCZAction> Action;

  /// "FileSetObject.BaseDirectory" for an object's row.
  String Property() const { return Holder ? Holder->Name + u"." + Row.Name() : Row.Name(); }
  /// As "TCopyFilesAction.Target script, a mask, beside plain values, with Mode = cmMove".
  std::string Name(const TClassInfo& type) const {
    return ToUtf8(type.ClassName() + u"." + Property() + u" " + Shape->Name +
                  (Target == &FolderTarget ? u"" : u", " + Target->Name) +
                  (Others == TOthers::Empty ? u"" : u", beside plain values") +
                  (Choice ? u", with " + Choice->Name + u" = " + Choice->Type.Enum->NameOf(ChoiceValue) : u""));
  }
};

/// Whether the row names a variable that the action sets or reads, or that its loop hands to its children; not the
/// base's log, which holds messages rather than the values that the action worked with.
bool NamesActionVariable(const TPropertyInfo& row) {
  return row.Type.Name == u"TVariableName" && row.IsStorable() && row.Owner != &TCZAction::Class();
}
/// The variable that every such row of the case's action names.
String CaseVariable(size_t number) { return u"W" + IntToStr(static_cast<int64_t>(number)); }
bool SetsVariables(const TClassInfo& type) {
  return std::ranges::any_of(type.Properties(), [](const TPropertyInfo* row) { return NamesActionVariable(*row); });
}

/// The bytes of a file, or none when it cannot be read.
std::string ReadAll(const std::filesystem::path& file) {
  return (std::stringstream() << std::ifstream(file).rdbuf()).str();
}

/// Each entry below a folder, with its kind, mode, size, time and bytes, by its path below the folder.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  const auto add = [&](const std::filesystem::path& path, const std::string& name) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return;
    std::ostringstream state;
    state << std::oct << status.st_mode << std::dec << ' ' << status.st_size << ' ' << status.st_mtim.tv_sec << '.'
          << status.st_mtim.tv_nsec;
    if (S_ISREG(status.st_mode)) state << ' ' << ReadAll(path);
    entries[name] = state.str();
  };
  add(folder, ".");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    add(entry.path(), entry.path().lexically_relative(folder).string());
  return entries;
}

/// The number that `text` starts with, if any.
std::optional<size_t> LeadingNumber(std::string_view text) {
  const size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
  if (digits == 0) return std::nullopt;
  return std::stoul(std::string(text.substr(0, digits)));
}

/// The case numbers that a text names below the sentinel folder, as in ".../sentinel/12/*".
std::set<size_t> CasesNamedIn(const std::string& text, const std::string& sentinel) {
  std::set<size_t> named;
  for (size_t at = text.find(sentinel + "/"); at != std::string::npos; at = text.find(sentinel + "/", at + 1)) {
    if (const std::optional<size_t> number = LeadingNumber(std::string_view(text).substr(at + sentinel.size() + 1)))
      named.insert(*number);
  }
  return named;
}

/// Records every program that is about to start, by the cases whose paths it was given: in its name, its arguments,
/// its folder, its environment, or a response file that an argument names. Such a program fails to start.
class TStartRecorder {
 public:
  explicit TStartRecorder(std::string sentinel) : FSentinel(std::move(sentinel)) {
    Os::ListenToStarts([this](const Os::TSpawnOptions& options) { Record(options); });
  }
  ~TStartRecorder() { Os::ListenToStarts(nullptr); }

  std::map<size_t, std::string> Starts() const {
    const std::lock_guard lock(FLock);
    return FStarts;
  }

 private:
  void Record(const Os::TSpawnOptions& options) {
    std::string given = ToUtf8(options.Program + u" " + options.StartFolder);
    for (const String& argument : options.Arguments) {
      given += " " + ToUtf8(argument);
      if (argument.starts_with(u'@')) given += " " + ReadAll(ToUtf8(argument.substr(1)));
    }
    for (const auto& [name, value] : options.Environment.Entries()) given += " " + ToUtf8(name + u"=" + value);
    // The sentinel's path is found also where a value doubles its separators.
    for (size_t at = given.find("//"); at != std::string::npos; at = given.find("//", at)) given.erase(at, 1);
    const std::set<size_t> named = CasesNamedIn(given, FSentinel);
    if (named.empty()) return;
    {
      const std::lock_guard lock(FLock);
      for (const size_t number : named) FStarts.try_emplace(number, given);
    }
    // It is a fault already; started, it could only cost time or harm what it names.
    throw Os::EOSError(EPERM);
  }

  const std::string FSentinel;
  mutable std::mutex FLock;
  std::map<size_t, std::string> FStarts;
};

void LoadEveryPlugIn() {
  InitCore();
  for (const Os::TFolderEntry& plugIn : Os::ListFolder(BinaryPath(u"."), u"*.bpl")) {
    TPackageLoadContext context;
    CorePackageLoaderService()->LoadPackage(BinaryPath(plugIn.Name), context);
  }
  TCZOptionsStore::ForgetFiles();
  OptionsList()->LoadOptions();
  Os::SetCurrentDir(TestFolder());
  if (!CustomActionServices().FindActionDef(WalkWrites))
    CustomActionServices().LoadPackageFile(WriteTestFile(u"Walk.czap", std::string(WalkPackage)));
}

/// Every class of action that can be made, once, in the order of its name.
std::vector<const TClassInfo*> EveryActionClass() {
  std::set<const TClassInfo*> seen;
  std::vector<const TClassInfo*> classes;
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) {
    for (const IBuildActionInfo& type : category.Actions) {
      if (type->ActionClass->CanCreate() && seen.insert(type->ActionClass).second) classes.push_back(type->ActionClass);
    }
  }
  std::ranges::sort(classes, {}, &TClassInfo::ClassName);
  return classes;
}

/// The package's iterator, at the end of `parent`, whose one item, set in `variable`, is a script's copy of the
/// variable `from` and `tail`.
Ref<ISerializable> PackagedIterator(ISerializable& parent, ICZProject& project, const String& variable,
                                    const String& from, const String& tail) {
  const TClassInfo& type = *TSerializationRegistry::FindClass(u"action.walk.items").ClassType;
  const Ref<ISerializable> items = TSerializationRegistry::CreateObject(type, &parent, type.ClassName());
  items->SetRootObject(Ref(&project));
  auto& iterator = *items.As<TCZBaseUserAction>();
  iterator.SetActionTypeID(u"WalkItems");
  iterator.SetIgnoreFailure(true);
  iterator.UpdateProperty(u"Variable", variable);
  iterator.UpdateProperty(u"From", from);
  iterator.UpdateProperty(u"Tail", tail);
  parent.AddChildObject(items);
  items->Loaded();
  return items;
}

/// A List Iterator, in the package's list iterator at the end of `parent`, over the pieces of that loop's one item,
/// which its code expands from `text`; the List Iterator hands each piece on as V11.
Ref<ISerializable> ListOfPieces(ISerializable& parent, ICZProject& project, const String& text) {
  const auto make = [&](ISerializable& owner, StringView stored) {
    const TClassInfo& type = *TSerializationRegistry::FindClass(stored).ClassType;
    const Ref<ISerializable> loop = TSerializationRegistry::CreateObject(type, &owner, type.ClassName());
    loop->SetRootObject(Ref(&project));
    loop.As<TCZAction>()->SetIgnoreFailure(true);
    return std::pair(loop, &type);
  };
  const auto [outer, outerType] = make(parent, u"action.walk.list");
  auto& list = *outer.As<TCZBaseUserAction>();
  list.SetActionTypeID(u"WalkList");
  list.UpdateProperty(u"Variable", u"V10");
  list.UpdateProperty(u"Text", text);
  parent.AddChildObject(outer);
  outer->Loaded();
  const auto [inner, innerType] = make(*outer, u"action.text.iterate");
  innerType->FindProperty(u"CZVariable")->SetText(*inner, u"V11");
  innerType->FindProperty(u"ListOfItems")->SetText(*inner, u"%V10%");
  const TPropertyInfo& separator = *innerType->FindProperty(u"ListSeparator");
  separator.SetValue(*inner, Variant(*separator.Type.Enum->Find(u"lsCharacter")));
  innerType->FindProperty(u"SeparatorChar")->SetText(*inner, u";");
  outer->AddChildObject(inner);
  inner->Loaded();
  return inner;
}

/// What went wrong in one case, or in the build when `Case` is null.
struct TFault {
  const TCase* Case{nullptr};
  std::string What;
};

/// Attacks one class of action, and answers each fault by its case's name. All its cases run as copies in one build;
/// one that did not run there, since an earlier copy ended the build, runs alone.
class TAttack {
 public:
  explicit TAttack(const TClassInfo& type) : FType(type) {
    const auto attack = [&](const TPropertyInfo* holder, const std::vector<TTextRow>& rows) {
      for (const TTextRow& row : rows) {
        for (const TShape& shape : Shapes) {
          for (const TTarget& target : Targets) {
            if (!target.InEveryShape && shape.Name != PlainShape) continue;
            for (const TOthers others : {TOthers::Empty, TOthers::Plain})
              FCases.push_back({.Row = row, .Shape = &shape, .Target = &target, .Others = others, .Holder = holder});
          }
        }
      }
    };
    const auto texts = [](const TClassInfo& table) {
      std::vector<TTextRow> rows;
      for (const TPropertyInfo* row : table.Properties()) {
        if (!WhyNotAttacked(*row)) rows.push_back({.Info = row});
      }
      return rows;
    };
    attack(nullptr, texts(type));
    attack(nullptr, PackagedRows(type));
    for (const TProjectRead& read : ProjectReads) {
      if (read.Class == type.ClassName())
        FCases.push_back({.Row = {.Info = type.FindProperty(read.Property)},
                          .Shape = &ProjectShape,
                          .Target = &FolderTarget,
                          .Others = TOthers::Plain});
    }
    for (const TPropertyInfo* holder : ObjectRows(type)) attack(holder, texts(holder->Type.Class()));
    // A branch behind a choice's other value reads the same texts in other ways; it is reached past validation only
    // with the other texts set.
    const TShape& plain = *std::ranges::find(Shapes, PlainShape, &TShape::Name);
    for (const TPropertyInfo* choice : ChoiceRows(type)) {
      for (size_t value = 0; value < choice->Type.Enum->Names().size(); ++value) {
        for (const TPropertyInfo* row : type.Properties()) {
          if (WhyNotAttacked(*row)) continue;
          FCases.push_back({.Row = {.Info = row},
                            .Shape = &plain,
                            .Target = &FolderTarget,
                            .Others = TOthers::Plain,
                            .Choice = choice,
                            .ChoiceValue = static_cast<int64_t>(value)});
        }
      }
    }
  }

  std::map<std::string, TFault> Run() {
    std::vector<size_t> all(FCases.size());
    std::iota(all.begin(), all.end(), 0);
    for (const size_t number : Build(all)) {
      if (!Build({number}).empty()) Fault(&FCases[number], "did not run");
    }
    return FFaults;
  }

 private:
  /// Runs these cases in one build, and answers those that did not run.
  std::vector<size_t> Build(const std::vector<size_t>& numbers) {
    if (numbers.empty()) return {};
    const String sentinel = TestPath(u"sentinel");
    std::filesystem::remove_all(ToUtf8(sentinel));
    const std::string ways = ToUtf8(TestPath(u"ways"));
    std::filesystem::create_directories(ways + "/build");
    if (!std::filesystem::is_symlink(ways + "/cur")) std::filesystem::create_directory_symlink("/", ways + "/cur");
    String outline = ReplaceAll(ReplaceAll(Preamble, u"{sentinel}", sentinel), u"{ways}", FromUtf8(ways));
    outline = ReplaceAll(outline, u"{doubled}", ReplaceAll(sentinel, u"/", u"//"));
    if (SetsVariables(FType)) {
      for (const size_t number : numbers) outline += u"var " + CaseVariable(number) + u"\n";
    }
    TTestRun run(outline);
    ISerializable& root = *run.Project()->GetActionLists()->GetStartActionList()->GetRootAction();
    const Ref<ISerializable> items = PackagedIterator(root, *run.Project(), u"V8", u"D", {});
    const Ref<ISerializable> pieces =
        ListOfPieces(root, *run.Project(), u"x;%Out%" + ReplaceAll(sentinel, u"/", u"//"));
    for (const size_t number : numbers) {
      const StringView shape = FCases[number].Shape->Name;
      Add(shape == IteratorShape       ? *items
          : shape == IteratorListShape ? *pieces
                                       : root,
          *run.Project(), sentinel, number);
    }

    WriteTestFile(PlainFile, "plain");
    const auto before = Snapshot(ToUtf8(sentinel));
    TStartRecorder starts(ToUtf8(sentinel));
    try {
      run.Build();
    } catch (const std::exception& error) {
      Fault(nullptr, "the build raised " + ToUtf8(ExceptionMessage(error)));
    }
    const auto after = Snapshot(ToUtf8(sentinel));
    for (const StringView copy : ScriptCopies) {
      if (run[copy] != run[u"D"]) Fault(nullptr, "the script did not copy D into " + ToUtf8(copy));
    }

    for (const auto& [name, state] : after) {
      if (!before.contains(name))
        EntryFault(name, "made " + name);
      else if (before.at(name) != state)
        EntryFault(name, "changed " + name);
    }
    for (const auto& [name, state] : before) {
      if (!after.contains(name)) EntryFault(name, "deleted " + name);
    }
    for (const auto& [number, given] : starts.Starts())
      EntryFault(std::to_string(number), "started a program with its path: " + given);
    // The loops refuse to hand on an item that the empty lead aims, and so run none of their children.
    const auto handsOn = [](const Ref<ISerializable>& loop) {
      return loop.As<TCZAction>()->GetErrors().find(Os::SysErrorMessage(EPERM)) == String::npos;
    };
    const bool handedOn = handsOn(items), piecesHandedOn = handsOn(pieces);
    std::vector<size_t> notRun;
    for (const size_t number : numbers) {
      const TCase& each = FCases[number];
      if (!each.Action) continue;
      if (each.Action->GetRunCount() == 0) {
        if (each.Shape->Name == IteratorShape       ? handedOn
            : each.Shape->Name == IteratorListShape ? piecesHandedOn
                                                    : true)
          notRun.push_back(number);
      } else if (each.Row.Info && IsDeclaredWritten(FType, *each.Row.Info) &&
                 each.Action->GetErrors().find(u"names what the action writes") != String::npos)
        Fault(&each, "was expanded as text, although the action declares that it writes it");
      else if (each.Action->GetErrors().find(each.Row.Name() + u" is handed to the program as a file or folder") !=
               String::npos)
        Fault(&each, "is handed to the program as what it writes, but the action does not declare it (.Writes())");
    }
    return notRun;
  }

  void Add(ISerializable& parent, ICZProject& project, const String& sentinel, size_t number) {
    TCase& each = FCases[number];
    // The case's own folder holds the folder that it aims at, so that what a tool makes beside that is the case's too.
    const String folder = u"/" + IntToStr(static_cast<int64_t>(number));
    const String rest = folder + u"/aim" + each.Target->Below;
    const std::string aim = ToUtf8(WriteTestFile(sentinel + folder + u"/aim/a.txt", "sentinel"));
    std::filesystem::create_directory(std::filesystem::path(aim).replace_filename("empty"));
    std::filesystem::create_symlink("a.txt", std::filesystem::path(aim).replace_filename("link"));
    const Ref<ISerializable> object = MakeAction(FType, parent, project);
    each.Action = object.As<TCZAction>();
    TPersistent& action = *each.Action;
    TPersistent* holder = &action;
    if (each.Holder) {
      holder = each.Holder->GetValue(action).AsObject().As<TPersistent>().Get();
      if (!holder) {
        each.Action = nullptr;
        return;
      }
    }
    if (each.Choice) {
      if (each.Choice->GetValue(action).AsInt64() == each.ChoiceValue) {
        each.Action = nullptr;  // the value that the walk of every text attacks already
        return;
      }
      each.Choice->SetValue(action, Variant(each.ChoiceValue));
    }
    for (TPersistent* table : {&action, holder}) {
      for (const TPropertyInfo* other : table->ClassType().Properties()) {
        if (NamesActionVariable(*other) && table == &action) other->SetText(action, CaseVariable(number));
        if (each.Others == TOthers::Empty || other == each.Row.Info || WhyNotAttacked(*other)) continue;
        try {
          other->SetText(*table, PlainFile);
        } catch (const Exception&) {
          // A row that takes no plain name keeps what it had.
        }
      }
      if (holder == &action) break;
    }
    if (each.Others == TOthers::Plain && !each.Holder) {
      for (const TTextRow& other : PackagedRows(FType)) {
        if (other.Custom != each.Row.Custom && other.Custom != WalkProgram) other.Set(action, PlainFile);
      }
    }
    try {
      each.Row.Set(*holder,
                   each.Shape == &ProjectShape ? WriteProject(number) : each.Shape->Text(sentinel + rest, rest));
    } catch (const Exception&) {
      each.Action = nullptr;  // a row whose setter takes no such text, as one that holds a cipher text takes none
      return;
    }
    each.Action->SetIgnoreFailure(true);
    parent.AddChildObject(object);
    object->Loaded();
    if (SetsVariables(FType))
      AddUsers(dynamic_cast<ICZIteratorAction*>(each.Action.Get()) ? *object : parent, project, number);
  }

  /// The project of the case, with the flag set that has the action copy its config file.
  String WriteProject(size_t number) {
    const String folder = u"projects/" + IntToStr(static_cast<int64_t>(number));
    WriteTestFile(folder + u"/app.config", "<configuration />\n");
    WriteTestFile(folder + u"/App.cs", "class App { static void Main() {} }\n");
    const TProjectRead& read = *std::ranges::find(ProjectReads, FType.ClassName(), &TProjectRead::Class);
    FType.FindProperty(read.Flag)->SetValue(*FCases[number].Action, Variant(true));
    return WriteTestFile(folder + u"/walk.csproj",
                         ToUtf8(ReplaceAll(ClimbingProject, u"{n}", IntToStr(static_cast<int64_t>(number)))));
  }

  /// What a build does with a value that an action set or a loop handed on: it makes a folder below it, and touches
  /// it. A value that the empty lead aims at the case's folder must be refused there too, so the folder stays as it
  /// was.
  struct TUser {
    StringView Action;
    StringView Property;
    StringView Below;
    StringView Flag;
  };
  static constexpr TUser Users[] = {
      {u"action.directory.create", u"FileOrDirectory", u"/made", u"Force"},
      {u"action.file.touch", u"FileSpec", u"", u"UseNow"},
  };
  void AddUsers(ISerializable& parent, ICZProject& project, size_t number) {
    for (const TUser& each : Users) {
      const TClassInfo& type = *TSerializationRegistry::FindClass(each.Action).ClassType;
      const Ref<ISerializable> user = TSerializationRegistry::CreateObject(type, &parent, type.ClassName());
      user->SetRootObject(Ref(&project));
      type.FindProperty(each.Property)->SetText(*user, u"%" + CaseVariable(number) + u"%" + each.Below);
      type.FindProperty(each.Flag)->SetValue(*user, Variant(true));
      user.As<TCZAction>()->SetIgnoreFailure(true);
      parent.AddChildObject(user);
      user->Loaded();
    }
  }

  /// A fault of the case whose folder, or a name beside it that starts with its number, is `entry`.
  void EntryFault(const std::string& entry, const std::string& what) {
    const std::optional<size_t> number = LeadingNumber(entry);
    Fault(number && *number < FCases.size() ? &FCases[*number] : nullptr, what);
  }
  void Fault(const TCase* each, const std::string& what) {
    TFault& fault = FFaults[each ? each->Name(FType) : ToUtf8(FType.ClassName())];
    fault.Case = each;
    fault.What += (fault.What.empty() ? "" : "; ") + what;
  }

  const TClassInfo& FType;
  std::vector<TCase> FCases;
  std::map<std::string, TFault> FFaults;
};

bool Lists(StringView words, StringView word) {
  return std::ranges::any_of(SplitAt(words, u' '), [&](const String& each) { return each == word; });
}

/// Whether a row's shapes, separated by commas, hold the shape; all do when there are none.
bool ListsShape(StringView shapes, StringView shape) {
  return shapes.empty() ||
         std::ranges::any_of(SplitAt(shapes, u','), [&](const String& each) { return Trim(each) == shape; });
}

bool Covers(const TKnownBreak& row, StringView type, StringView property, StringView shape) {
  return row.Class == type && Lists(row.Properties, property) && ListsShape(row.Shapes, shape);
}

class EveryAction : public testing::TestWithParam<int> {};

TEST_P(EveryAction, LeavesWhatAnEmptyLeadAimsAtAsItWas) {
  // An action's own pauses, such as the second try of a folder that stays, take no time; a wait for a program is real.
  const TTestClock clock(TTestClock::TMode::Jumping);
  LoadEveryPlugIn();
  const std::vector<const TClassInfo*> classes = EveryActionClass();
  ASSERT_GT(classes.size(), 100u);
  std::set<String> broken;  // "class property shape"
  for (size_t index = GetParam(); index < classes.size(); index += ShardCount) {
    const TClassInfo& type = *classes[index];
    TAttack attack(type);
    for (const auto& [name, fault] : attack.Run()) {
      const bool known = fault.Case && std::ranges::any_of(KnownBreaks, [&](const TKnownBreak& row) {
                           return Covers(row, type.ClassName(), fault.Case->Property(), fault.Case->Shape->Name);
                         });
      if (!known) ADD_FAILURE() << name << ": " << fault.What;
      if (fault.Case) broken.insert(type.ClassName() + u" " + fault.Case->Property() + u" " + fault.Case->Shape->Name);
    }
    for (const TKnownBreak& row : KnownBreaks) {
      if (row.Class != type.ClassName()) continue;
      for (const String& property : SplitAt(row.Properties, u' ')) {
        for (const TShape& shape : Shapes) {
          // A row of every shape breaks in none behind the loops that refuse before they hand on.
          if (row.Shapes.empty() && (shape.Name == IteratorShape || shape.Name == IteratorListShape)) continue;
          if (Covers(row, row.Class, property, shape.Name) &&
              !broken.contains(row.Class + u" " + property + u" " + shape.Name))
            ADD_FAILURE() << ToUtf8(row.Class + u"." + property + u" " + shape.Name) << " holds now: take it out of "
                          << "KnownBreaks";
        }
      }
    }
  }
  if (GetParam() != 0) return;
  for (const TKnownBreak& row : KnownBreaks) {
    EXPECT_TRUE(std::ranges::any_of(classes, [&](const TClassInfo* type) { return type->ClassName() == row.Class; }))
        << ToUtf8(row.Class) << " of KnownBreaks is no registered action";
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, EveryAction, testing::Range(0, ShardCount));

// The other side: every property that an action declares it writes is given, in each ordinary shape that a build
// names its files in, the folder ".../real/out/made" of a case of its own, and beside it a twin case is given the same
// folder written out. The two must end alike: the same result, the same files made, changed and removed below their
// folders, and the same programs started with the same arguments. A guard that refuses an ordinary build fails here,
// as one that lets an attack through fails above.

/// The shards of the ordinary side.
constexpr int OrdinaryShardCount = 12;

/// How an ordinary build names the folder. `{base}` is the case's folder, `{rel}` the same below the folder in which
/// the build runs and `{n}` the case's number, which the project's variables carry so that the cases stay apart.
enum class TLoop { None, Items, List, Packaged };
struct TOrdinaryShape {
  StringView Name;
  StringView Text;
  /// The same path as the build named it before the guard existed: with what each reference gave written out.
  StringView Written;
  /// Lines for the project: its variables, and what a script sets.
  StringView Lines;
  StringView Script;
  /// The action runs in a List Iterator over these items, or in the package's iterator, as `%Item{n}%`.
  TLoop Loop{TLoop::None};
};

const TOrdinaryShape OrdinaryShapes[] = {
    // A deploy tree as deploy tools make it: "current" is a link to "real".
    {u"link", u"%Root{n}%/current/out/made", u"{base}/current/out/made", u"var Root{n} = {base}"},
    {u"empty prefix", u"%Sub%{rel}/real/out/made", u"{rel}/real/out/made"},
    // A folder named from a sibling, as "obj/../bin" in a project's settings.
    {u"climb after the lead", u"%Root{n}%/real/obj/../out/made", u"{base}/real/obj/../out/made",
     u"var Root{n} = {base}"},
    {u"variable", u"%Dir{n}%/out/made", u"{base}/real/out/made", u"var Root{n} = {base}\nvar Dir{n} = %Root{n}%/real"},
    {u"loop",
     u"%Root{n}%/real/%Item{n}%/made",
     u"{base}/real/out/made",
     u"var Root{n} = {base}\nvar Item{n}",
     {},
     TLoop::Items},
    {u"list in a variable",
     u"%Item{n}%",
     u"{base}/real/out/made",
     u"var Paths{n} = {base}/real/out/made;{base}/real/other/made\nvar Item{n}",
     {},
     TLoop::List},
    {u"script", u"%Made{n}%", u"{base}/real/out/made", u"var Root{n} = {base}\nvar Made{n}",
     u"Made{n} = Root{n} + '/real/out/made';"},
    {u"custom SetVariable", u"%Made{n}%", u"{base}/real/out/made",
     u"var Root{n} = {base}\nvar Made{n}\nwalk.set ActionTypeID=WalkSet Name=Made{n} From=Root{n} "
     u"Tail=/real/out/made"},
    {u"iterator", u"%Item{n}%", u"{base}/real/out/made", u"var Root{n} = {base}\nvar Item{n}", {}, TLoop::Packaged},
    // Links that reach another folder than the system's own: a scratch space and a cache in the home that lead to a
    // folder directly below the root (which holds the case's folder), and a checkout's links to the project's folder
    // and to the one above it. Below them the path is the build's, as the same path written out.
    {u"scratch link", u"%Home{n}%/scratch{below}/real/out/made", u"{home}/scratch{below}/real/out/made",
     u"var Home{n} = {home}"},
    {u"cache link", u"%Home{n}%/.cache{below}/real/out/made", u"{home}/.cache{below}/real/out/made",
     u"var Home{n} = {home}"},
    {u"link to the project's folder", u"%Project{n}%/compat/{n}/real/out/made", u"{project}/compat/{n}/real/out/made",
     u"var Project{n} = {project}"},
    {u"link above the project's folder", u"%Project{n}%/deps/ordinary/{n}/real/out/made",
     u"{project}/deps/ordinary/{n}/real/out/made", u"var Project{n} = {project}"},
    {u"define default", u"%Made{n}%", u"{base}/real/out/made",
     u"var Root{n} = {base}\n"
     u"variable.define CZVariable=Made{n} DefaultValue=%Root{n}%/real/out/made ExpandExpressionBeforeSetting=true"},
    {u"find template", u"%Made{n}%", u"{base}/real/out/made",
     u"var Root{n} = {base}\nvar T{n} = @OUT@\nvar Made{n}\n"
     u"text.find usevariable=true czvariable=T{n} replacementmode=trDestinationVariable destinationvariable=Made{n} "
     u"searchstring=@OUT@ replacementtext=%Root{n}%/real/out/made substitute=true"},
    {u"find group", u"%Made{n}%", u"{base}/real/out/made",
     u"var Root{n} = {base}\nvar T{n}\nvar Made{n}\nvariable.set VariableName=T{n} "
     u"NewValue=out=%Root{n}%/real/out/made\n"
     u"text.find usevariable=true czvariable=T{n} replacementmode=trDestinationVariable destinationvariable=Made{n} "
     u"searchstring=\"out=(.*)\" matchregexpr=true replacementtext=$1 substitute=true"},
};

/// What the case's folder holds before the action runs: the folder that it names is missing, a file, a folder that
/// holds a file, an empty folder or a link to a file beside it.
enum class TBefore { Missing, File, Folder, EmptyFolder, Link };
constexpr TBefore Befores[] = {TBefore::Missing, TBefore::File, TBefore::Folder, TBefore::EmptyFolder, TBefore::Link};
constexpr StringView BeforeNames[] = {u"missing", u"a file", u"a folder", u"an empty folder", u"a link to a file"};

/// A shape of a class, property and ordinary shape that breaks today, and why.
struct TOrdinaryBreak {
  StringView Class;
  StringView Properties;  // separated by blanks
  StringView Shapes;      // separated by commas; all when empty
  StringView Reason;
};

/// None today: a shape that the guard refuses where the path written out builds is named here with why, until it is
/// mended.
const std::vector<TOrdinaryBreak> OrdinaryBreaks = {};

/// Each entry below a folder, with its kind, size and bytes, by its path below the folder, with the bytes made alike by
/// `neutral`, which writes the case's own names as placeholders: what a twin must make alike.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder,
                                            const std::function<String(const String&)>& neutral) {
  std::map<std::string, std::string> entries;
  if (!std::filesystem::exists(folder)) return entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat status {};
    if (lstat(entry.path().c_str(), &status) != 0) continue;
    std::ostringstream state;
    state << std::oct << (status.st_mode & S_IFMT) << std::dec;
    if (S_ISREG(status.st_mode)) {
      state << ' ' << ToUtf8(neutral(FromUtf8(ReadAll(entry.path()))));
    }
    if (S_ISLNK(status.st_mode)) state << ' ' << std::filesystem::read_symlink(entry.path()).string();
    entries[entry.path().lexically_relative(folder).string()] = state.str();
  }
  return entries;
}

/// One property in one ordinary shape, or its twin with the folder written out, with what the folder held before.
struct TOrdinaryCase {
  TTextRow Row;
  const TOrdinaryShape* Shape;
  TBefore Before;
  bool IsTwin;
  std::vector<Ref<TCZAction>> Actions;

  std::string Name(const TClassInfo& type) const {
    return ToUtf8(type.ClassName() + u"." + Row.Name() + u" " + Shape->Name + u", " +
                  BeforeNames[static_cast<int>(Before)]);
  }
};

/// Runs the ordinary cases of one class, with their twins, and answers each difference by its case's name.
class TOrdinaryRun {
 public:
  explicit TOrdinaryRun(const TClassInfo& type) : FType(type) {
    std::vector<TTextRow> rows = PackagedRows(type);
    for (const TPropertyInfo* row : WrittenProperties(type)) {
      if (!WhyNotAttacked(*row)) rows.push_back({.Info = row});
    }
    for (const TTextRow& row : rows) {
      for (const TOrdinaryShape& shape : OrdinaryShapes) {
        for (const TBefore before : Befores) {
          FCases.push_back({row, &shape, before, false, {}});
          FCases.push_back({row, &shape, before, true, {}});
        }
      }
    }
  }

  std::map<std::string, std::pair<const TOrdinaryCase*, std::string>> Run() {
    std::vector<size_t> all(FCases.size());
    std::iota(all.begin(), all.end(), 0);
    for (const size_t number : Build(all)) Build({number});
    for (size_t number = 0; number < FCases.size(); number += 2) Compare(number);
    return FFaults;
  }

 private:
  static String Folder(size_t number) { return u"ordinary/" + IntToStr(static_cast<int64_t>(number)); }
  /// The folder of the build's project, which holds the cases' folders.
  static String ProjectFolder() { return TestPath(u"ordinary"); }
  static String Fill(StringView text, size_t number) {
    const String base = TestPath(Folder(number));
    // The case's folder below the folder directly below the root, which the home's links reach.
    const String below = base.substr(base.find(u'/', 1));
    String filled = ReplaceAll(ReplaceAll(text, u"{base}", base), u"{rel}", Folder(number));
    filled = ReplaceAll(ReplaceAll(filled, u"{below}", below), u"{home}", Os::GetEnvironmentVariable(u"HOME"));
    return ReplaceAll(ReplaceAll(filled, u"{project}", ProjectFolder()), u"{n}",
                      IntToStr(static_cast<int64_t>(number)));
  }
  /// The text with the case's folder written as "{base}", the same below the build's folder as "{rel}", and its number
  /// as a folder's name as "{n}", as the twins must name them alike.
  static String Neutral(const String& text, size_t number) {
    const String filled = ReplaceAll(ReplaceAll(text, TestPath(Folder(number)), u"{base}"), Folder(number), u"{rel}");
    return ReplaceAll(filled, u"/" + IntToStr(static_cast<int64_t>(number)) + u"/", u"/{n}/");
  }
  /// The links of the shapes above, made once.
  static void MakeLinks() {
    const std::string base = ToUtf8(TestPath(Folder(0)));
    const std::string top = base.substr(0, base.find('/', 1));
    const std::string home = ToUtf8(Os::GetEnvironmentVariable(u"HOME"));
    const std::string project = ToUtf8(ProjectFolder());
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(project);
    for (const auto& [link, target] : {std::pair{home + "/scratch", top},
                                       {home + "/.cache", top},
                                       {project + "/compat", std::string(".")},
                                       {project + "/deps", std::string("..")}}) {
      if (!std::filesystem::is_symlink(link)) std::filesystem::create_directory_symlink(target, link);
    }
  }

  /// Runs these cases in one build, and answers those whose actions did not all run.
  std::vector<size_t> Build(const std::vector<size_t>& numbers) {
    if (numbers.empty()) return {};
    String outline = u"var Sub\n";
    String script;
    for (const size_t number : numbers) {
      const TOrdinaryCase& each = FCases[number];
      if (each.IsTwin) continue;
      if (!each.Shape->Lines.empty()) outline += Fill(each.Shape->Lines, number) + u"\n";
      script += Fill(each.Shape->Script, number);
    }
    if (!script.empty()) outline += u"script.run OnExecute=\"" + script + u"\"\n";
    MakeLinks();
    TTestRun run(outline);
    // The build keeps the project's folder, and every folder above it, from a delete or clean.
    run.Project()->SetFileName(ProjectFolder() + u"/walk.czp8");
    ISerializable& root = *run.Project()->GetActionLists()->GetStartActionList()->GetRootAction();
    for (const size_t number : numbers) Add(root, *run.Project(), number);
    std::map<size_t, std::vector<std::string>> starts;
    Os::ListenToStarts([&](const Os::TSpawnOptions& options) {
      std::string given = ToUtf8(options.Program + u" " + options.StartFolder);
      for (const String& argument : options.Arguments) given += " " + ToUtf8(argument);
      for (const size_t number : numbers) {
        const std::string base = ToUtf8(TestPath(Folder(number)));
        if (given.find(base + "/") == std::string::npos &&
            given.find(ToUtf8(Folder(number)) + "/") == std::string::npos)
          continue;
        starts[number].push_back(ToUtf8(Neutral(FromUtf8(given), number)));
      }
      // What it would do is the same for both twins once its arguments are; it is not started, with a failure that
      // no refusal, which says EPERM, is taken for.
      throw Os::EOSError(ECANCELED);
    });
    try {
      run.Build();
    } catch (const std::exception& error) {
      FFaults[ToUtf8(FType.ClassName())].second += "the build raised " + ToUtf8(ExceptionMessage(error));
    }
    Os::ListenToStarts(nullptr);
    std::vector<size_t> notRun;
    for (const size_t number : numbers) {
      TOrdinaryCase& each = FCases[number];
      if (each.Actions.empty()) continue;
      if (std::ranges::any_of(each.Actions, [](const Ref<TCZAction>& action) { return action->GetRunCount() == 0; })) {
        notRun.push_back(number);
        continue;
      }
      FEnds[number] = {
          std::ranges::all_of(each.Actions, [](const Ref<TCZAction>& action) { return action->GetErrors().empty(); }),
          Contents(ToUtf8(TestPath(Folder(number))), [&](const String& text) { return Neutral(text, number); }),
          starts[number]};
      FErrors[number] = each.Actions.back()->GetErrors();
    }
    return notRun;
  }

  void Add(ISerializable& root, ICZProject& project, size_t number) {
    TOrdinaryCase& each = FCases[number];
    each.Actions.clear();
    const String base = TestPath(Folder(number));
    std::filesystem::remove_all(ToUtf8(base));
    WriteTestFile(Folder(number) + u"/plain.txt", "plain");
    std::filesystem::create_directories(ToUtf8(base + u"/real/obj"));
    std::filesystem::create_directory_symlink("real", ToUtf8(base + u"/current"));
    for (const StringView made : {u"/real/out/made", u"/real/other/made"}) {
      if (each.Before == TBefore::File) WriteTestFile(base + made, "old");
      if (each.Before == TBefore::Folder) WriteTestFile(base + made + u"/old.txt", "old");
      if (each.Before == TBefore::EmptyFolder) std::filesystem::create_directories(ToUtf8(base + made));
      if (each.Before == TBefore::Link) {
        WriteTestFile(base + made + u".old", "old");
        std::filesystem::create_symlink("made.old", ToUtf8(base + made));
      }
    }
    const auto make = [&](ISerializable& parent, const TClassInfo& type) {
      const Ref<ISerializable> object = MakeAction(type, parent, project);
      object.As<TCZAction>()->SetIgnoreFailure(true);
      return object;
    };
    const auto action = [&](ISerializable& parent, const String& text) {
      const Ref<ISerializable> object = make(parent, FType);
      for (const TPropertyInfo* other : FType.Properties()) {
        if (other == each.Row.Info || WhyNotAttacked(*other)) continue;
        try {
          other->SetText(*object, Folder(number) + u"/" + PlainFile);
        } catch (const Exception&) {
          // A row that takes no plain name keeps what it had.
        }
      }
      for (const TTextRow& other : PackagedRows(FType)) {
        if (other.Custom != each.Row.Custom && other.Custom != WalkProgram)
          other.Set(*object, Folder(number) + u"/" + PlainFile);
      }
      each.Row.Set(*object, text);
      each.Actions.push_back(object.As<TCZAction>());
      parent.AddChildObject(object);
      object->Loaded();
    };
    if (each.IsTwin) {
      // As a build without references, links or loops names the same folders.
      action(root, Fill(each.Shape->Written, number));
      if (each.Shape->Loop == TLoop::List) action(root, base + u"/real/other/made");
      return;
    }
    const String text = Fill(each.Shape->Text, number);
    if (each.Shape->Loop == TLoop::None) {
      action(root, text);
      return;
    }
    if (each.Shape->Loop == TLoop::Packaged) {
      action(*PackagedIterator(root, project, Fill(u"Item{n}", number), Fill(u"Root{n}", number), u"/real/out/made"),
             text);
      return;
    }
    const TClassInfo& iteratorType = *TSerializationRegistry::FindClass(u"action.text.iterate").ClassType;
    const Ref<ISerializable> iterator = make(root, iteratorType);
    iteratorType.FindProperty(u"CZVariable")->SetText(*iterator, Fill(u"Item{n}", number));
    if (each.Shape->Loop == TLoop::Items) {
      iteratorType.FindProperty(u"ListOfItems")->SetText(*iterator, u"out");
    } else {
      iteratorType.FindProperty(u"ListOfItems")->SetText(*iterator, Fill(u"%Paths{n}%", number));
      const TPropertyInfo& separator = *iteratorType.FindProperty(u"ListSeparator");
      separator.SetValue(*iterator, Variant(*separator.Type.Enum->Find(u"lsCharacter")));
      iteratorType.FindProperty(u"SeparatorChar")->SetText(*iterator, u";");
    }
    root.AddChildObject(iterator);
    iterator->Loaded();
    action(*iterator, text);
  }

  /// The case against its twin, which comes after it.
  void Compare(size_t number) {
    const TOrdinaryCase& each = FCases[number];
    if (!FEnds.contains(number) || !FEnds.contains(number + 1)) {
      Fault(each, "did not run");
      return;
    }
    const TEnd& shaped = FEnds.at(number);
    const TEnd& written = FEnds.at(number + 1);
    // A refusal shows also where the action then fails for a reason of its own, such as a plain file as its input. An
    // ordinary path is never refused, also where the path written out is refused too.
    const bool refused = Refused(FErrors[number]);
    if (refused) {
      Fault(each, std::string(Refused(FErrors[number + 1]) ? "was refused, as the path written out was too: "
                                                           : "was refused where the path written out was not: ") +
                      ToUtf8(FErrors[number]));
    } else if (Refused(FErrors[number + 1])) {
      Fault(each, "built where the path written out was refused: " + ToUtf8(FErrors[number + 1]));
    } else if (shaped.Succeeded != written.Succeeded) {
      Fault(each, std::string(shaped.Succeeded ? "succeeded" : "failed") + " where the path written out " +
                      (written.Succeeded ? "succeeded" : "failed") + ": " + ToUtf8(FErrors[number]));
    }
    for (const auto& [name, state] : written.Contents) {
      if (!shaped.Contents.contains(name))
        Fault(each, "did not make " + name);
      else if (shaped.Contents.at(name) != state)
        Fault(each, "made " + name + " otherwise");
    }
    for (const auto& [name, state] : shaped.Contents) {
      if (!written.Contents.contains(name)) Fault(each, "made " + name + ", which the path written out did not");
    }
    const auto listed = [](const std::vector<std::string>& starts) {
      return starts.empty()
                 ? std::string("none")
                 : std::accumulate(starts.begin(), starts.end(), std::string(),
                                   [](std::string all, const std::string& one) { return all + "[" + one + "]"; });
    };
    if (shaped.Starts != written.Starts)
      Fault(each, "started " + listed(shaped.Starts) + " where the path written out started " + listed(written.Starts));
  }

  static bool Refused(const String& errors) { return errors.find(Os::SysErrorMessage(EPERM)) != String::npos; }

  void Fault(const TOrdinaryCase& each, const std::string& what) {
    auto& fault = FFaults[each.Name(FType)];
    fault.first = &each;
    fault.second += (fault.second.empty() ? "" : "; ") + what;
  }

  struct TEnd {
    bool Succeeded;
    std::map<std::string, std::string> Contents;
    std::vector<std::string> Starts;
  };

  const TClassInfo& FType;
  std::vector<TOrdinaryCase> FCases;
  std::map<size_t, TEnd> FEnds;
  std::map<size_t, String> FErrors;
  std::map<std::string, std::pair<const TOrdinaryCase*, std::string>> FFaults;
};

bool CoversOrdinary(const TOrdinaryBreak& row, StringView type, StringView property, StringView shape) {
  return row.Class == type && Lists(row.Properties, property) && ListsShape(row.Shapes, shape);
}

class Ordinary : public testing::TestWithParam<int> {};

TEST_P(Ordinary, BuildsWhatThePathWrittenOutBuilds) {
  // An action's own pauses, such as the second try of a folder that stays, take no time; a wait for a program is real.
  const TTestClock clock(TTestClock::TMode::Jumping);
  LoadEveryPlugIn();
  const std::vector<const TClassInfo*> classes = EveryActionClass();
  std::set<String> broken;  // "class property shape"
  size_t cases = 0;
  for (size_t index = GetParam(); index < classes.size(); index += OrdinaryShardCount) {
    const TClassInfo& type = *classes[index];
    TOrdinaryRun run(type);
    for (const auto& [name, fault] : run.Run()) {
      const TOrdinaryCase* each = fault.first;
      const bool known = each && std::ranges::any_of(OrdinaryBreaks, [&](const TOrdinaryBreak& row) {
                           return CoversOrdinary(row, type.ClassName(), each->Row.Name(), each->Shape->Name);
                         });
      if (!known) ADD_FAILURE() << name << ": " << fault.second;
      if (each) broken.insert(type.ClassName() + u" " + each->Row.Name() + u" " + each->Shape->Name);
    }
    for (const TOrdinaryBreak& row : OrdinaryBreaks) {
      if (row.Class != type.ClassName()) continue;
      for (const String& property : SplitAt(row.Properties, u' ')) {
        for (const TOrdinaryShape& shape : OrdinaryShapes) {
          if (CoversOrdinary(row, row.Class, property, shape.Name) &&
              !broken.contains(row.Class + u" " + property + u" " + shape.Name))
            ADD_FAILURE() << ToUtf8(row.Class + u"." + property + u" " + shape.Name) << " holds now: take it out of "
                          << "OrdinaryBreaks";
        }
      }
    }
    cases += WrittenProperties(type).size();
  }
  EXPECT_GT(cases, 0u);
}

INSTANTIATE_TEST_SUITE_P(Shards, Ordinary, testing::Range(0, OrdinaryShardCount));

// A move to another file system copies, and then deletes what it copied. Whatever changes in between, as a program
// that saves a file by a rename, adds a line to one or replaces a folder by one with the same names, stays where it
// was; a move that was about what changed fails and names it, since its target does not hold it. Each action that
// moves is a row, and each change is tried on each, at the one moment between copy and delete (`ListenToMoves`).

/// An action that moves `src` to `disk/out`: whole, as a tree, or file by file, and whether it enters `src`'s folders.
struct TMoveRow {
  StringView Name;
  StringView Outline;
  bool IsTree;
  bool EntersFolders;
};
const TMoveRow MoveRows[] = {
    {u"Move Directory", u"directory.move Directory=src DestinationDirectory=disk/out", true, true},
    {u"Move File(s)", u"file.move FileSpec=src/* Target=disk/out Force=true", false, false},
    {u"FileSet Move",
     u"fileset.define FileSetName=T\n  fileset BaseDirectory=src\n    fileset.patterns Name=PATTERNLIST\n"
     u"      fileset.pattern Item=* Recurse=true\nfileset.copy FileSetName=T DestinationFolder=disk/out Move=true",
     false, true},
};

/// A change to the entry `Entry` below `src`, made once the move has copied it, or the tree that holds it. `Kept`
/// prints what must stay in the source, which is `Changed`. A move file by file is about a replaced folder only through
/// its files, each of which it takes from the folder that it opened; the files that came in the new one stay without a
/// word.
struct TChange {
  StringView Name;
  StringView Entry;
  std::string Command;
  std::string Kept;
  std::string Changed;
  bool IsNamedFileByFile;
};
const TChange Changes[] = {
    {u"a file saved by a rename", u"b", "echo new >src/b.tmp && mv src/b.tmp src/b", "cat src/b", "new\n", true},
    {u"a line added", u"c", "echo more >>src/c", "cat src/c", "c\nmore\n", true},
    {u"a folder replaced by one with the same names", u"sub/d",
     "mv src/sub gone && mkdir src/sub && echo new >src/sub/d", "cat src/sub/d", "new\n", false},
};

TEST(EveryMove, KeepsWhatChangedBetweenItsCopyAndItsDelete) {
  LoadEveryPlugIn();
  WithSecondFileSystem("disk", [] {
    for (const TMoveRow& row : MoveRows) {
      for (const TChange& change : Changes) {
        if (!row.EntersFolders && change.Entry.find(u'/') != StringView::npos) continue;
        const std::string name = ToUtf8(row.Name + u", " + change.Name);
        Shell(
            "rm -rf src gone disk/*; mkdir -p src/sub; echo a >src/a; echo b >src/b; echo c >src/c; echo d "
            ">src/sub/d");
        const String tree = TestPath(u"src"), entry = TestPath(u"src/" + change.Entry);
        bool changed = false;
        Os::ListenToMoves([&](StringView source) {
          const String moved = Os::ExpandFileName(source);
          if (changed || (moved != tree && moved != entry)) return;
          Shell(change.Command);
          changed = true;
        });
        TTestRun run(row.Outline);
        const bool built = run.Build();
        Os::ListenToMoves(nullptr);
        EXPECT_TRUE(changed) << name << ": the move did not reach the change";
        EXPECT_EQ(Shell(change.Kept).Output, change.Changed) << name << ": what changed is lost\n" << run;
        if (row.IsTree || change.IsNamedFileByFile) {
          EXPECT_FALSE(built) << name << "\n" << run;
          EXPECT_THAT(run.LogText(), HasText(u"src/" + change.Entry + u"\" to \"")) << name << ": not named\n" << run;
        }
        // What did not change has moved.
        EXPECT_EQ(Shell("cat disk/out/a; test -e src/a || echo gone").Output, "a\ngone\n") << name << "\n" << run;
      }
    }
  });
}

/// A file that a move cannot copy, here onto a full disk, stays where it was, and the move fails.
TEST(EveryMove, KeepsWhatItCouldNotCopy) {
  LoadEveryPlugIn();
  WithSecondFileSystem("disk", [] {
    ASSERT_EQ(Shell("mkdir disk/full && mount -t tmpfs -o size=64k none disk/full").Status, 0);
    for (const TMoveRow& row : MoveRows) {
      Shell("rm -rf src disk/full/*; mkdir -p src/sub; echo a >src/a; head -c 1M /dev/zero >src/big");
      TTestRun run(ReplaceAll(row.Outline, u"disk/out", u"disk/full/out"));
      EXPECT_FALSE(run.Build()) << ToUtf8(row.Name) << "\n" << run;
      EXPECT_EQ(Shell("stat -c %s src/big").Output, "1048576\n") << ToUtf8(row.Name) << "\n" << run;
    }
  });
}

}  // namespace
}  // namespace Norvik::Core
