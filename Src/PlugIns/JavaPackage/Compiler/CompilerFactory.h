#pragma once

// The compilers that the Java compiler action knows, by the name that a JDK's compiler type gives.

#include "Core/Actions/ActionService.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Kernel/Event.h"
#include "PlugIns/JavaPackage/Compiler/JavaCompilerAction.h"

namespace Norvik::JavaPackage {

/// One compiler: how to run it, what it supports, and its own settings with their page, if it has any.
struct TCZJavaCompilerDef {
  StringView Name;
  /// Below the JDK's home folder, with "/".
  StringView Executable;
  /// A target below it also gets -source.
  TJavaTarget DefaultSDKVersion{TJavaTarget::jtDefault};
  TCZJavaCompilerOptions ValidOptions;
  const TClassInfo* SettingsClass{nullptr};
  TPropertyPageClass SettingsPage;
};

/// The folders that a compiler writes to, which the guard judged: the destination of its classes, and the base folder
/// that it runs in, where a relative destination, or none, puts them. An empty path for one that is not given.
struct TJavaOutputFolders {
  Os::TGuardedPath Destination;
  Os::TGuardedPath BaseDirectory;
  /// Without a destination the compiler writes each class beside its source, so the action judged the source files
  /// as that destination, and this is what they gave; with one, the adapter expands them itself.
  std::optional<String> JudgedSources{};
};

/// One run of a compiler for one action.
class TCZDefaultCompilerAdapter final : public TWeakReferencedObject {
 public:
  TCZDefaultCompilerAdapter(const TCZJavaCompilerDef& compiler, TCZJavaCompilerAction& action)
      : FCompiler(compiler), FAction(action) {}

  /// Adds the command line and the compiler's output to `output`, and answers whether it exited with 0. Raises when the
  /// command line cannot be made.
  bool Execute(const ICZJavaCompilerSettings* settings, const TJavaOutputFolders& folders, TStringList& output,
               const Os::TEvent* stop);
  /// What does not fit on a command line goes to `responseLines`. Raises when a property does not expand.
  String GetCommandLine(const ICZJavaCompilerSettings* settings, const TJavaOutputFolders& folders,
                        TStringList& responseLines) const;

 private:
  /// The source files, relative to the base folder, with the names that a mask matches in its place.
  String SourceFiles(const TJavaOutputFolders& folders) const;

  const TCZJavaCompilerDef FCompiler;
  TCZJavaCompilerAction& FAction;
};
using ICZJavaCompilerAdapter = TCZDefaultCompilerAdapter;

/// The registered compilers in their order. Names ignore case.
class TCZJavaCompilerFactory final {
 public:
  /// A name that is registered already keeps its place and takes the new row.
  void RegisterCompiler(const TCZJavaCompilerDef& compiler);
  void GetCompilerNames(TStringList& names) const;
  /// The compiler of this name or else the first whose name the type begins with, in its case; null for none.
  Ref<ICZJavaCompilerAdapter> CreateAdapter(StringView compilerType, TCZJavaCompilerAction& action) const;
  /// New settings of that compiler; null when it is not registered or has none.
  Ref<ICZJavaCompilerSettings> CreateSettings(StringView compilerName) const;
  /// The page of the compiler whose settings have that class name; empty for none.
  TPropertyPageClass GetSettingsPageClass(StringView settingsClassName) const;

 private:
  const TCZJavaCompilerDef* Find(StringView name) const;

  mutable std::mutex FLock;
  std::vector<TCZJavaCompilerDef> FCompilers;
};

TCZJavaCompilerFactory& CZJavaCompilerFactory();

/// The compilers that the package brings, in the order of their registration.
std::span<const TCZJavaCompilerDef> JavaCompilers();

}  // namespace Norvik::JavaPackage
