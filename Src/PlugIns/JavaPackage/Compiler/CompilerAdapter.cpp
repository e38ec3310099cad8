#include "Core/Process/SwitchTable.h"
#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/CommandLine.h"
#include "Platform/Os/RunProcess.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/JavaPackage/Compiler/CompilerFactory.h"
#include "PlugIns/JavaPackage/Options/JDKOptions.h"
#include "PlugIns/JavaPackage/Pages.h"

namespace Norvik::JavaPackage {
namespace {

using enum TCZJavaCompilerOption;
using enum TJavaTarget;

/// The compilers take "-x" as a switch, and Jikes "+x" too (`FileOperand`).
constexpr StringView JavaSwitchMarks = u"-+";

/// A class path longer than this goes to a response file.
constexpr size_t LongClassPath = 255;

TCZJavaCompilerOptions DefaultOptions() {
  const auto count = EnumInfo<TCZJavaCompilerOption>().Names().size();
  return TCZJavaCompilerOptions::FromBits((uint64_t{1} << count) - 1) - TCZJavaCompilerOptions{coDebug, coDebugNone};
}

String Expanded(const TCZJavaCompilerAction& action, StringView text, StringView failure) {
  try {
    return action.ExpandExpression(text);
  } catch (const Exception& error) {
    throw Exception(failure + error.Message());
  }
}

/// Entries of a ";" list, with "/" for separators, joined as this system's tools expect them.
String JoinedPath(StringView list) {
  String joined;
  for (const String& entry : SplitAt(list, u';')) {
    if (entry.empty()) continue;
    if (!joined.empty()) joined += u':';
    joined += ReplaceAll(entry, u"\\", u"/");
  }
  return u"\"" + joined + u"\"";
}

/// Its own switch, the value in quotes when it has a blank.
String PathSwitch(StringView name, StringView value) {
  return u" " + name + u" " + DoubleQuoteString(value, TQuoteWhen::OnlyIfSpace);
}

/// The source files, each a word, with the names that a mask matches in place of the mask, as a Windows launcher does
/// for javac. A mask that matches nothing reaches the compiler as it is, which reports it. A word is passed as the
/// user wrote it, an "@" list too; a name that a mask matched is read from disk, so it reaches the compiler as that
/// file even where it begins with "@" or a switch's mark.
String ExpandedSourceFiles(StringView text, StringView folder) {
  String files;
  const auto add = [&](StringView word) { files += (files.empty() ? u"" : u" ") + QuoteArgument(word); };
  for (const String& word : Os::SplitCommandLine(text)) {
    const String mask = Os::ExtractFileName(word);
    if (word.starts_with(u'@') || !Os::HasWildcards(mask)) {
      add(word);
      continue;
    }
    const String prefix = Os::ExtractFilePath(word);
    const String where = Os::CombinePath(folder, prefix);
    bool matched = false;
    for (const Os::TFolderEntry& entry :
         Os::DirectoryExists(where) ? Os::ListFolder(where, mask) : std::vector<Os::TFolderEntry>()) {
      if (entry.Status.IsFolder()) continue;
      add(FileOperand(prefix + entry.Name, JavaSwitchMarks));
      matched = true;
    }
    if (!matched) add(word);
  }
  return files;
}

/// The folder that the compiler writes to, as its own switch: only a path that the guard judged.
String OutputSwitch(StringView name, const Os::TGuardedPath& folder) { return PathSwitch(name, folder.Path()); }

/// "-classpath" with the JDK's entries, the action's and the destination, on the line or, when it is long, in the
/// response file; then "-d" for the destination.
String ClassPathSwitches(const TCZJavaCompilerAction& action, const IJDKInfo& jdk, const Os::TGuardedPath& destination,
                         TStringList& responseLines) {
  String classPath = Expanded(action, u".;" + jdk.ClassPath + u";" + action.ClassPath, u"Error expanding ClassPath : ");
  if (!destination.Path().empty()) classPath += u";" + destination.Path();
  const bool isLong = classPath.size() > LongClassPath;
  classPath = JoinedPath(classPath);

  String line;
  if (isLong) {
    responseLines.Add(u"-classpath " + classPath);
  } else {
    line = u" -classpath " + classPath;
  }
  if (!destination.Path().empty()) line += OutputSwitch(u"-d", destination);
  return line;
}

/// All three kinds are "-g"; some are listed where the compiler takes a list, and none is "-g:none" where it knows it.
String DebugSwitch(TJavaDebugOptions debug, TCZJavaCompilerOptions valid) {
  constexpr std::pair<TJavaDebugOption, StringView> debugNames[] = {{TJavaDebugOption::doSource, u"source"},
                                                                    {TJavaDebugOption::doLines, u"lines"},
                                                                    {TJavaDebugOption::doVars, u"vars"}};
  if (debug == TJavaDebugOptions{TJavaDebugOption::doSource, TJavaDebugOption::doLines, TJavaDebugOption::doVars})
    return u" -g ";
  if (valid.Contains(coDebugOptions) && !debug.IsEmpty()) {
    String names;
    for (const auto& [option, name] : debugNames) {
      if (debug.Contains(option)) names += (names.empty() ? u"" : u",") + String(name);
    }
    return u" -g:" + names;
  }
  return valid.Contains(coDebugNone) ? u" -g:none" : u"";
}

/// "-source" where assertions need it or the target is older than the compiler's own; "-target" where the compiler
/// takes it.
String TargetSwitches(const TCZJavaCompilerAction& action, const TCZJavaCompilerDef& compiler) {
  String line;
  const TJavaTarget target = action.GetTarget();
  if ((action.GetAssertions() && target >= jt14) || (target != jtDefault && target < compiler.DefaultSDKVersion))
    line += u" -source " + JavaTargetText(target);
  if (compiler.ValidOptions.Contains(coTarget) && target != jtDefault) line += u" -target " + JavaTargetText(target);
  return line;
}

/// The source path, the boot class path and the extension folders, each only when it expands to something; with
/// "-verbose" in between, where the compilers have always had it.
String PathSwitches(const TCZJavaCompilerAction& action) {
  String line;
  const auto addPath = [&](StringView name, const String& property, StringView failure) {
    const String value = Trim(Expanded(action, property, failure));
    if (!value.empty()) line += PathSwitch(name, value);
  };
  addPath(u"-sourcepath", action.SourcePath, u"Error Expanding Source Path : ");
  if (action.Verbose) line += u" -verbose";
  addPath(u"-bootclasspath", action.BootClassPath, u"Error expanding BootClassPath : ");
  addPath(u"-extdirs", action.ExtDirs, u"Error Expanding Extension Dirs : ");
  return line;
}

/// The options of the virtual machine, the compiler's own settings and the user's further arguments, as written.
String FurtherArguments(const TCZJavaCompilerAction& action, const ICZJavaCompilerSettings* settings) {
  String line;
  const String jvmOptions = Trim(Expanded(action, action.JVMOptions, u"Error expanding JVM Options : "));
  if (!Trim(action.JVMOptions).empty()) line += u" -J" + jvmOptions;
  if (settings) line += u" " + Trim(settings->GetCommandLine());
  const String additional = Trim(Expanded(action, action.AdditionalArgs, u"Error expanding Additional Args : "));
  if (!additional.empty()) line += u" " + additional;
  return line;
}

}  // namespace

String TCZDefaultCompilerAdapter::GetCommandLine(const ICZJavaCompilerSettings* settings,
                                                 const TJavaOutputFolders& folders, TStringList& responseLines) const {
  const TCZJavaCompilerAction& action = FAction;
  const Ref<IJDKInfo> jdk = FindJDK(action.JDK);
  if (!jdk) throw Exception(u"JDK : " + action.JDK + u" : not found - check JDK Settings");
  const TCZJavaCompilerOptions valid = FCompiler.ValidOptions;

  String line = ClassPathSwitches(action, *jdk, folders.Destination, responseLines);
  if (action.Deprecation) line += u" -deprecation";
  if (valid.Contains(coEncoding) && !Trim(action.Encoding).empty()) line += u" -encoding " + Trim(action.Encoding);
  line += DebugSwitch(action.DebugOptions, valid);
  if (action.DisableWarnings) line += u" -nowarn";
  line += TargetSwitches(action, FCompiler);
  line += PathSwitches(action);
  line += FurtherArguments(action, settings);
  line += u"  " + SourceFiles(folders);
  return Trim(line);
}

String TCZDefaultCompilerAdapter::SourceFiles(const TJavaOutputFolders& folders) const {
  const String sources = folders.JudgedSources
                             ? *folders.JudgedSources
                             : Expanded(FAction, FAction.SourceFiles, u"Error expanding Source Files : ");
  const String& folder = folders.BaseDirectory.Path();
  return ExpandedSourceFiles(sources, folder.empty() ? Os::GetCurrentDir() : folder);
}

bool TCZDefaultCompilerAdapter::Execute(const ICZJavaCompilerSettings* settings, const TJavaOutputFolders& folders,
                                        TStringList& output, const Os::TEvent* stop) {
  TStringList responseLines;
  String commandLine = GetCommandLine(settings, folders, responseLines);
  const Ref<IJDKInfo> jdk = FindJDK(FAction.JDK);
  const String executable =
      Os::CombinePath(Expanded(FAction, jdk->JDKDir, u"Error expanding JDKDir : "), FCompiler.Executable);

  String responseFile;
  const Finally removeResponseFile([&] {
    if (!responseFile.empty()) Os::TryDeleteFile(Os::TGuardedPath::Own(Os::ProductFile(responseFile)));
  });
  try {
    if (!Trim(responseLines.GetText()).empty()) {
      responseFile = Os::TFileInfo::GetTemporaryFileName(u"czt");
      Os::TFileWriter::SaveToFile(Os::TGuardedPath::Own(Os::ProductFile(responseFile)), responseLines.GetText(),
                                  TEncoding::Utf8);
      commandLine += u" " + QuoteArgument(u"@" + responseFile);
    }
    output.Add(u"Using compiler : " + executable);
    output.Add(u"  with command line  : " + commandLine);
    output.Add(u"");
    TStringList compilerOutput;
    const int exitCode =
        Os::RunProcess(executable, commandLine,
                       {.WorkingDir = folders.BaseDirectory.Path(), .Output = &compilerOutput, .AbortEvent = stop});
    output.AddStrings(compilerOutput);
    return exitCode == 0;
  } catch (const Exception& error) {
    output.Add(u"An error occurred while running the compiler");
    output.Add(error.Message());
    return false;
  }
}

std::span<const TCZJavaCompilerDef> JavaCompilers() {
  const TCZJavaCompilerOptions all = DefaultOptions();
  const TCZJavaCompilerOptions jikes = all - TCZJavaCompilerOptions{coDebugOptions, coTarget};
  static const TCZJavaCompilerDef compilers[] = {
      {u"Borland Java Compiler", u"bin/bcj.exe", jtDefault, all, &TCZBorlandJavaCompilerSettings::Class(),
       BCJSettingFrame},
      {u"Sun Javac 1.2", u"bin/javac", jtDefault, all},
      {u"Sun Javac 1.3", u"bin/javac", jtDefault, all},
      {u"Sun Javac 1.4", u"bin/javac", jtDefault, all},
      {u"Sun Javac 1.5", u"bin/javac", jt15, all},
      {u"Sun Javac 1.6", u"bin/javac", jt16, all},
      {u"Sun Javac 1.7", u"bin/javac", jt17, all},
      {u"Oracle Javac 1.8", u"bin/javac", jt18, all},
      {u"Symantec Java Compiler", u"sj.exe", jtDefault, all},
      {u"Jikes", u"jikes.exe", jtDefault, jikes, &TCZJikesCompilerSettings::Class(), JikesSettingFrame},
  };
  return compilers;
}

}  // namespace Norvik::JavaPackage
