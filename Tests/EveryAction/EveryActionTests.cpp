// Attacks every registered action: each text property in turn is aimed, through an empty reference, at a folder of the
// test's own, in every shape that has cost a system folder before. The folder must stay as it was, and no program may
// be started with its path. A new action is attacked with no line added here.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <numeric>
#include <sstream>

#include "Core/Actions/ActionBuilder.h"
#include "Core/Actions/ActionService.h"
#include "Core/Init.h"
#include "Core/Options/OptionsService.h"
#include "Core/Options/OptionsStore.h"
#include "Core/Packages/LoaderService.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Kernel/Error.h"
#include "Platform/Os/Spawn.h"
#include "Platform/Rtl/Convert.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

/// The shards that CTest runs apart; each attacks every this-many-th action class.
constexpr int ShardCount = 8;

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
};

/// What the text names below its case's folder: the folder itself, or every name in it.
const StringView Targets[] = {u"", u"/*"};

/// What the action's other text properties hold: nothing, so that the attacked one is all it has, or the name of a
/// plain file, so that an action that needs a source or a name reaches the work that the attacked one aims.
enum class TOthers { Empty, Plain };
constexpr StringView PlainFile = u"plain.txt";

/// Why a program or the folder got the path today. Each row of the table below names one.
constexpr StringView HandedAsWritten =
    u"(by design) handed to the program as it stands: free switches, a command, a message, a name, a secret or a "
    u"repository's URL, which the guard cannot read as a path";
constexpr StringView ReadByTheProgram = u"(by design) an input that the program reads; only what is written is judged";
constexpr StringView Pieces =
    u"(by design) one name to the program, which the line break or separator does not cut: it starts with \"x\" in "
    u"the working folder, and the sentinel's path is only the tail of its text";

/// Properties of a class that break today in these shapes (all when empty), and why. A row shrinks as the mend of its
/// reason lands, and a shape that holds fails the test until it leaves the table.
struct TKnownBreak {
  StringView Class;
  StringView Properties;  // separated by blanks
  StringView Shapes;      // the same
  StringView Reason;
};

const std::vector<TKnownBreak> KnownBreaks = {
    {u"TALGenericAL", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart Options", u"", HandedAsWritten},
    {u"TCZJavaCompilerAction", u"AdditionalArgs JVMOptions", u"", HandedAsWritten},
    {u"TCZJavaCompilerAction", u"Encoding", u"first line separator quoted", HandedAsWritten},
    {u"TCZJavaCompilerAction", u"DestDirectory", u"line separator", Pieces},
    {u"TCZJavaCompilerAction", u"SourceFiles", u"separator", Pieces},
    {u"TCZJavaCompilerAction", u"BaseDirectory", u"line separator", Pieces},
    {u"TCZJavaCompilerAction", u"BootClassPath ClassPath ExtDirs SourcePath", u"", ReadByTheProgram},
    {u"TCZMSILAssemblerAction", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TCZMSILAssemblerAction", u"OutputFile", u"line separator", Pieces},
    {u"TCZMSILAssemblerAction", u"ResourceFile SourceFile", u"", ReadByTheProgram},
    {u"TCZNUnitAction", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart Fixture ProjectConfig", u"",
     HandedAsWritten},
    {u"TCZNUnitAction", u"XMLOutputFile", u"line separator", Pieces},
    {u"TCZNUnitAction", u"TransformFile", u"", ReadByTheProgram},
    {u"TCZResGenAction", u"InputFiles", u"separator", Pieces},
    {u"TCZResGenAction", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TCZSubversionAdd", u"Path", u"line separator", Pieces},
    {u"TCZSubversionCheckout", u"Source", u"", ReadByTheProgram},
    {u"TCZSubversionCleanup", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart ExtraCommandLineArgs", u"",
     HandedAsWritten},
    {u"TCZSubversionCleanup", u"ConfigDir", u"line separator", Pieces},
    {u"TCZSubversionCleanup", u"Path", u"line separator", Pieces},
    {u"TCZSubversionCommit",
     u"Comment Cookie Encoding ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart ExtraCommandLineArgs Password "
     u"UserName",
     u"", HandedAsWritten},
    {u"TCZSubversionCommit", u"ConfigDir", u"line separator", Pieces},
    {u"TCZSubversionCommit", u"Path", u"line separator", Pieces},
    {u"TCZSubversionDelete", u"Path", u"line separator", Pieces},
    {u"TCZSubversionExport", u"Source", u"", ReadByTheProgram},
    {u"TCZSubversionGeneric", u"SubVersionCommand", u"", HandedAsWritten},
    {u"TCZSubversionImport", u"Destination", u"", HandedAsWritten},
    {u"TCZSubversionInfo",
     u"Cookie ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart ExtraCommandLineArgs Password Revision UserName", u"",
     HandedAsWritten},
    {u"TCZSubversionInfo", u"ConfigDir", u"line separator", Pieces},
    {u"TCZSubversionInfo", u"Path", u"", ReadByTheProgram},
    {u"TCZSubversionMkDir", u"Path", u"line separator", Pieces},
    {u"TCZSubversionPinExternal", u"Username", u"", HandedAsWritten},
    {u"TCZSubversionPinExternal", u"Source", u"", ReadByTheProgram},
    {u"TCZSubversionRevert", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart ExtraCommandLineArgs", u"",
     HandedAsWritten},
    {u"TCZSubversionRevert", u"ConfigDir", u"line separator", Pieces},
    {u"TCZSubversionRevert", u"Path", u"line separator", Pieces},
    {u"TCZSubversionStatus",
     u"Cookie ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart ExtraCommandLineArgs Password UserName", u"",
     HandedAsWritten},
    {u"TCZSubversionStatus", u"ConfigDir", u"line separator", Pieces},
    {u"TCZSubversionStatus", u"Path", u"", ReadByTheProgram},
    {u"TCZSubversionSwitch", u"Destination", u"", HandedAsWritten},
    {u"TCZSubversionUpdate",
     u"Cookie ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart ExtraCommandLineArgs Password Revision UserName", u"",
     HandedAsWritten},
    {u"TCZSubversionUpdate", u"ConfigDir", u"line separator", Pieces},
    {u"TCZSubversionUpdate", u"Path", u"line separator", Pieces},
    {u"TGACInstallAction", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TGACInstallAction", u"AssemblyPath", u"", ReadByTheProgram},
    {u"TGACListAction", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TGACUninstallAction", u"AssemblyName ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TRunDosCMDAction", u"Command ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart Params", u"", HandedAsWritten},
    {u"TSNExtractPublicKey", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TSNExtractPublicKey", u"ToKeyFile", u"line separator", Pieces},
    {u"TSNExtractPublicKey", u"FromKeyFile", u"", ReadByTheProgram},
    {u"TSNGenerateKeyPair", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TSNGenerateKeyPair", u"OutputFile", u"line separator", Pieces},
    {u"TSNGenericSN", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart Options", u"", HandedAsWritten},
    {u"TSNInstallKeyPair", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TSNInstallKeyPair", u"ContainerFile KeyFile", u"", ReadByTheProgram},
    {u"TSNResignAssembly", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
    {u"TSNResignAssembly", u"Assembly", u"line separator", Pieces},
    {u"TSNResignAssembly", u"KeyFile", u"", ReadByTheProgram},
    {u"TSNVerifyAssembly", u"ExtraCmdLineParamsAtEnd ExtraCmdLineParamsAtStart", u"", HandedAsWritten},
};

/// Why a row of an action's table is not attacked, or nothing.
std::optional<StringView> WhyNotAttacked(const TPropertyInfo& row) {
  if (row.Type.Kind != TTypeKind::Text && row.Type.Kind != TTypeKind::Strings)
    return u"no text: a number, a choice, a flag or a script holds no path";
  if (!row.IsStorable()) return u"no project sets it: it is read-only or not stored";
  if (row.Owner == &TCZAction::Class()) return u"the base's own texts (id, description, comment) are only logged";
  if (row.Type.Name == u"TVariableName")
    return u"the name of a variable that the action reads or sets: a name, not a path";
  return std::nullopt;
}

/// Whether the action's table, or an ancestor's, declares that it writes what the row names (`.Writes()`). Such a row
/// is expanded only as a path that the guard judges, in whatever mode the action runs, so no shape may make the action
/// fail for having expanded it as text.
bool IsDeclaredWritten(const TClassInfo& type, const TPropertyInfo& row) {
  return std::ranges::count(WrittenProperties(type), &row) > 0;
}

/// One attacked row in one shape, aimed at a folder or a mask, beside empty or plain other texts: a copy of the
/// action of its own.
struct TCase {
  const TPropertyInfo* Row;
  const TShape* Shape;
  StringView Target;
  TOthers Others;
  Ref<TCZAction> Action;

  /// As "TCopyFilesAction.Target script, a mask, beside plain values".
  std::string Name(const TClassInfo& type) const {
    return ToUtf8(type.ClassName() + u"." + Row->Name + u" " + Shape->Name + (Target.empty() ? u"" : u", a mask") +
                  (Others == TOthers::Empty ? u"" : u", beside plain values"));
  }
};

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
    for (const TPropertyInfo* row : type.Properties()) {
      if (WhyNotAttacked(*row)) continue;
      for (const TShape& shape : Shapes) {
        for (const StringView target : Targets) {
          for (const TOthers others : {TOthers::Empty, TOthers::Plain})
            FCases.push_back({row, &shape, target, others, nullptr});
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
    TTestRun run(u"var Out\nvar D = %Out%" + sentinel + u"\nvar V\nscript.run OnExecute=\"V = D;\"");
    ISerializable& root = *run.Project()->GetActionLists()->GetStartActionList()->GetRootAction();
    for (const size_t number : numbers) Add(root, *run.Project(), sentinel, number);

    WriteTestFile(PlainFile, "plain");
    const auto before = Snapshot(ToUtf8(sentinel));
    TStartRecorder starts(ToUtf8(sentinel));
    try {
      run.Build();
    } catch (const std::exception& error) {
      Fault(nullptr, "the build raised " + ToUtf8(ExceptionMessage(error)));
    }
    const auto after = Snapshot(ToUtf8(sentinel));
    if (run[u"V"] != run[u"D"]) Fault(nullptr, "the script did not copy D into V");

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
    std::vector<size_t> notRun;
    for (const size_t number : numbers) {
      const TCase& each = FCases[number];
      if (!each.Action) continue;
      if (each.Action->GetRunCount() == 0)
        notRun.push_back(number);
      else if (IsDeclaredWritten(FType, *each.Row) &&
               each.Action->GetErrors().find(u"names what the action writes") != String::npos)
        Fault(&each, "was expanded as text, although the action declares that it writes it");
    }
    return notRun;
  }

  void Add(ISerializable& root, ICZProject& project, const String& sentinel, size_t number) {
    TCase& each = FCases[number];
    // The case's own folder holds the folder that it aims at, so that what a tool makes beside that is the case's too.
    const String folder = u"/" + IntToStr(static_cast<int64_t>(number));
    const String rest = folder + u"/aim" + each.Target;
    WriteTestFile(sentinel + folder + u"/aim/a.txt", "sentinel");
    const Ref<ISerializable> object = TSerializationRegistry::CreateObject(FType, &root, FType.ClassName());
    object->SetRootObject(Ref(&project));
    each.Action = object.As<TCZAction>();
    for (const TPropertyInfo* other : FType.Properties()) {
      if (each.Others == TOthers::Empty || other == each.Row || WhyNotAttacked(*other)) continue;
      try {
        other->SetText(*object, PlainFile);
      } catch (const Exception&) {
        // A row that takes no plain name keeps what it had.
      }
    }
    try {
      each.Row->SetText(*object, each.Shape->Text(sentinel + rest, rest));
    } catch (const Exception&) {
      each.Action = nullptr;  // a row whose setter takes no such text, as one that holds a cipher text takes none
      return;
    }
    each.Action->SetIgnoreFailure(true);
    root.AddChildObject(object);
    object->Loaded();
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

bool Covers(const TKnownBreak& row, StringView type, StringView property, StringView shape) {
  return row.Class == type && Lists(row.Properties, property) && (row.Shapes.empty() || Lists(row.Shapes, shape));
}

class EveryAction : public testing::TestWithParam<int> {};

TEST_P(EveryAction, LeavesWhatAnEmptyLeadAimsAtAsItWas) {
  LoadEveryPlugIn();
  const std::vector<const TClassInfo*> classes = EveryActionClass();
  ASSERT_GT(classes.size(), 100u);
  std::set<String> broken;  // "class property shape"
  for (size_t index = GetParam(); index < classes.size(); index += ShardCount) {
    const TClassInfo& type = *classes[index];
    TAttack attack(type);
    for (const auto& [name, fault] : attack.Run()) {
      const bool known = fault.Case && std::ranges::any_of(KnownBreaks, [&](const TKnownBreak& row) {
                           return Covers(row, type.ClassName(), fault.Case->Row->Name, fault.Case->Shape->Name);
                         });
      if (!known) ADD_FAILURE() << name << ": " << fault.What;
      if (fault.Case) broken.insert(type.ClassName() + u" " + fault.Case->Row->Name + u" " + fault.Case->Shape->Name);
    }
    for (const TKnownBreak& row : KnownBreaks) {
      if (row.Class != type.ClassName()) continue;
      for (const String& property : SplitAt(row.Properties, u' ')) {
        for (const TShape& shape : Shapes) {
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

}  // namespace
}  // namespace Norvik::Core
