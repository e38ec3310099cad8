/*
 * Brings the core up in two stages and shuts it down. Some registrations run as soon as the
 * library loads, the rest when the host calls `InitCore`. A single flag ties the calls together:
 * it makes a repeated `InitCore` return at once and lets `ShutDownCore` act only after a complete
 * start.
 */
#include "Core/Init.h"

#include "Core/Actions/ActionService.h"
#include "Core/Actions/TargetParamValues.h"
#include "Core/BuiltInActions/CoreActions.h"
#include "Core/CustomActions/UserAction.h"
#include "Core/Logging/LogArchive.h"
#include "Core/Messaging/MainThread.h"
#include "Core/Options/GeneralOptions.h"
#include "Core/Options/OptionsService.h"
#include "Core/Packages/LoaderService.h"
#include "Core/Process/Process.h"
#include "Core/Project/Project.h"
#include "Core/ProjectObjects/FileSets/FileSetService.h"
#include "Core/ProjectObjects/Lists/ListService.h"
#include "Core/ProjectObjects/PropertySets/PropertySetService.h"
#include "Core/ProjectObjects/XmlObject.h"
#include "Core/ScriptObjects/Registration.h"
#include "Core/Scripting/ScriptFunctions.h"
#include "Core/Scripting/ScriptLanguages.h"
#include "Core/TolvaneContext.h"
#include "Core/Utils/AntiRecursionStack.h"
#include "Core/Utils/ValidationErrors.h"
#include "Core/Variables/VariableNamespace.h"

namespace Norvik::Core {
namespace {

// Read and written without a lock, so the host has to make its calls one after the other.
bool isInitialised = false;

/// The services that a host may resolve before `InitCore`. Other files' globals may not be constructed yet, so these
/// registrations can only touch what is made on first use.
[[gnu::constructor]] void RegisterAtLibraryLoad() {
  RegisterScriptObjectTypes();
  RegisterVariableTypes();
  RegisterLogArchiveTypes();
  RegisterXMLObjectTypes();
  RegisterOptionsServiceTypes();
  RegisterPackageLoaderTypes();
}

}  // namespace

void InitCore() {
  if (isInitialised) return;
  TMainThread::Adopt();

  RegisterProcessTypes();
  RegisterOptionsCrypto();
  RegisterGeneralOptions();
  RegisterActionServiceTypes();
  RegisterTargetParamValueTypes();
  RegisterAntiRecursionStackTypes();
  RegisterTargetTypes();
  RegisterProjectTypes();
  RegisterFileSetTypes();
  RegisterPropertySetTypes();
  RegisterListTypes();
  RegisterValidationErrorListTypes();
  InitOptionsService();
  RegisterScriptFunctions();
  RegScriptEngines();
  RegisterCoreActions();
  InitCustomActionServices();
  RegisterTolvaneContext();

  // Set only at the end: if a step above throws, the core does not count as started, and
  // `ShutDownCore` leaves it alone.
  isInitialised = true;
}

void ShutDownCore() {
  if (!isInitialised) return;
  // Only the script objects and the options service are shut down here; the other registrations
  // stay in place.
  ShutDownScriptObjects();
  ShutDownOptionsService();
}

}  // namespace Norvik::Core
