/*
 * Readies the core for a console build, reads the context and trigger files that the command line
 * names, and takes everything down at the end. StartCore sets the hooks and then does its
 * registrations and loading as one step. Problems with plug-ins become warnings, and a failure to
 * start .NET is kept in `dotNetFailure` until ExplainMissingDotNet is called for a type that is
 * missing. A context or trigger file that cannot be used is a failure, since the user asked for it
 * by name.
 */
#include "Hosts/Console/StartUp.h"

#include "Core/BuiltInActions/Metrics.h"
#include "Core/CLRHostReg.h"
#include "Core/CustomActions/Service.h"
#include "Core/Init.h"
#include "Core/Options/LogOptions.h"
#include "Core/Packages/LoaderService.h"
#include "Core/Packages/PackagesList.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Core/TolvaneContext.h"
#include "Core/Utils/Diagnostics.h"
#include "Core/Variables/Expressions/TriggerFiles.h"
#include "Hosts/Console/Failure.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"

namespace Norvik::Console {
namespace {

using namespace Core;

struct TStandardError {
  void Report(StringView message) { PrintError(message); }
};

/// Why there are no .NET actions, until the user has been told.
String dotNetFailure;

/// Most builds need no .NET, so a failure is kept until a project names an action type that is missing.
void StartManagedFeatures() {
  try {
    CLRHostReg::CZRegister();
  } catch (const std::exception& error) {
    dotNetFailure = ExceptionMessage(error);
  }
}

void SetHooks() {
  // Static, because the reporting procedure holds its address and is called after this function
  // has returned.
  static TStandardError standardError;
  AssignGlobalErrorReportingProcedure({&standardError, &TStandardError::Report});
  // Otherwise the reader would skip the action, and the build would succeed without it.
  TSerializationRegistry::SetClassNotFoundProc([](StringView, bool& raiseException) {
    ExplainMissingDotNet();
    raiseException = true;
  });
}

void WarnOfPackage(TPackageErrorReason reason, StringView package, StringView error) {
  // A custom message is printed as it stands, without the name of the package in front.
  if (reason == TPackageErrorReason::erCustomErrorMessage) return PrintWarning(error);
  const bool isRepeated = reason == TPackageErrorReason::erAlreadyLoaded;
  PrintWarning(u"The package " + package + (isRepeated ? u" is already loaded" : u" cannot be loaded: " + error));
}

/// Those of the package list, and those beside the program of which the list knows nothing.
void LoadPlugIns() {
  const Ref<ICorePackageLoaderService> loader = CorePackageLoaderService();
  // Set before the loading, so that what goes wrong in it is reported as a warning.
  loader->ErrorCallback = WarnOfPackage;
  loader->LoadPackages();

  TCZPackagesList installed;
  installed.Load();
  TPackageLoadContext context(TPackageLoadContext::THost::Console);
  for (const Os::TFolderEntry& file : Os::ListFolder(Os::TPathUtils::GetAppPath(), u"*.bpl")) {
    // The try is inside the loop, so that a package that fails costs one warning and those after
    // it are still loaded.
    try {
      if (!installed.IsKnown(file.Name)) loader->LoadPackage(file.Path, context);
    } catch (const std::exception& error) {
      WarnOfPackage(TPackageErrorReason::erLoadingError, file.Path, ExceptionMessage(error));
    }
  }
}

void LoadCustomActions() {
  CustomActionServices().ErrorCallback = WarnOfPackage;
  CustomActionServices().LoadPackages(Os::CombinePath(Os::TPathUtils::GetAppPath(), u"ActionDefs"));
}

void RequireFile(StringView fileName) {
  if (!Os::FileExists(fileName))
    throw EStepFailure(TReturnCode::FileNotFound, u"File : " + fileName + u" - does not exist!");
}

void LoadContext(StringView fileName) {
  // Stands outside the step, so that a missing file ends with FileNotFound, and only an unusable
  // one with InvalidArgs.
  RequireFile(fileName);
  RunStep(TReturnCode::InvalidArgs, u"The context file " + fileName + u" cannot be used: ", [&] {
    const Ref<ITolvaneContext> context = TolvaneContext();
    if (!context->LoadFromFile(fileName)) throw Exception(u"it is not an XML document with the root element context");
    // A file can be read and still not give a usable context; the context then says itself what is
    // wrong.
    if (!context->GetIsRunningUnderTolvane()) throw Exception(context->GetErrors());
    LoadFromTolvaneContext(*TriggerFiles(), *context);
  });
}

void LoadTriggers(StringView fileName) {
  RequireFile(fileName);
  RunStep(TReturnCode::InvalidArgs, u"The trigger file " + fileName + u" cannot be used: ", [&] {
    if (!TriggerFiles()->LoadFromFile(fileName)) throw Exception(u"it is not well-formed XML");
  });
}

}  // namespace

void ExplainMissingDotNet() {
  // std::exchange takes the text and leaves it empty, so that a project with many missing types
  // gets the explanation once.
  if (!dotNetFailure.empty()) PrintWarning(u".NET actions are not available: " + std::exchange(dotNetFailure, {}));
}

void StartCore() {
  // The hooks come before the step, so that they are in place for errors during the start too.
  SetHooks();
  RunStep(TReturnCode::InitError, u"The core could not be started: ", [] {
    InitCore();
    RegisterLogOptions();
    RegisterMetrics();
    RegisterSetMetricsAction();
    SetFileEncoding(u"UTF-8");
    StartManagedFeatures();
    LoadPlugIns();
    LoadCustomActions();
    OptionsList();
  });
}

void LoadBuildContext(const TArguments& arguments) {
  // Both calls put files into the same TriggerFiles(), the context first and the trigger file
  // after it.
  if (!arguments.ContextFile.empty()) LoadContext(arguments.ContextFile);
  if (!arguments.TriggersFile.empty()) LoadTriggers(arguments.TriggersFile);
}

// Also called when the start failed, or when only the help or version was printed, so it must not
// count on StartCore having run.
void ShutDown() {
  ShutDownCore();
  ShutDownTolvaneContext();
  ShutDownTriggerFiles();
}

}  // namespace Norvik::Console
