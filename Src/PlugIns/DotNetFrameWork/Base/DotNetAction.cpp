/*
 * Finds the .NET Framework or SDK that a tool action runs with, and the path of its tool. The
 * version comes from the action when OverrideSDKDefault is on, else from the defaults worked out
 * here from the hosted framework and the installed ones. Path, validation and executable lookups
 * all start from GetSDKVersion, so they agree on one version. BeforeGetCommandLine checks that
 * version and its folder and words the error.
 */
#include "PlugIns/DotNetFrameWork/Base/DotNetAction.h"

#include "Core/DotNet/CLROptions.h"
#include "Platform/Files/FileSystem.h"

namespace Norvik::DotNetFrameWork {
namespace {

using enum TCZDotNetToolType;
using enum TCZDotNetArchitectureVer;

// Null when neither spelling is known; a version that already begins with "v" is not tried a
// second time.
Ref<ICZDotNetFrameWork> FindFrameWork(StringView version) {
  const IDotNetFrameWorkInfoService& service = DotNetFrameWorkInfoService();
  if (Ref<ICZDotNetFrameWork> found = service.GetFrameWorkByVersion(version)) return found;
  // The options may name it without its "v".
  return version.starts_with(u'v') || version.starts_with(u'V') ? nullptr
                                                                : service.GetFrameWorkByVersion(u"v" + String(version));
}

Ref<ICZDotNetFrameWork> HostedFrameWork() {
  const Ref<ICZCLROptions> options = CLROptions();
  // The version set in the options wins; GetHostedVersion serves only when there are no options.
  return FindFrameWork(options ? options->HostedFrameworkVersion : GetHostedVersion());
}

bool HasSDK(const ICZDotNetFrameWork& framework) { return !framework.SDKLocation.empty(); }

}  // namespace

String GetDefaultFrameworkVersion() {
  const Ref<ICZDotNetFrameWork> hosted = HostedFrameWork();
  return hosted ? hosted->FrameWorkVersion : String(NoVersion);
}

String GetDefaultSDKVersion() {
  if (const Ref<ICZDotNetFrameWork> hosted = HostedFrameWork(); hosted && HasSDK(*hosted))
    return hosted->FrameWorkVersion;
  const IDotNetFrameWorkInfoService& service = DotNetFrameWorkInfoService();
  // The hosted framework has no SDK, so the list is searched from its last entry down and the
  // first framework with one is taken.
  for (int i = service.GetInstalledFrameWorkCount() - 1; i >= 0; --i) {
    if (const Ref<ICZDotNetFrameWork> framework = service.GetFrameWork(i); HasSDK(*framework))
      return framework->FrameWorkVersion;
  }
  return String(NoVersion);
}

TCZDotNetAction::TCZDotNetAction() {
  LiveCapture = true;
  RedirectStdErr = true;
}

void TCZDotNetAction::Describe(TClassBuilder<TCZDotNetAction>& self) {
  using T = TCZDotNetAction;
  CZ_PROPERTY(self, OverrideSDKDefault).NoDefault();
  CZ_PROPERTY(self, Architecture);
  // The version is saved only for an action that overrides it; any other follows the default of
  // the machine it runs on.
  self.Property(u"SDKVersion", &T::GetSDKVersion, &T::SetSDKVersion).Hidden().StoredIf<T>([](const T& action) {
    return action.OverrideSDKDefault;
  });
}

void TCZDotNetAction::Create() {
  Inherited::Create();
  const String fallback = GetDefaultVersion();
  // A default below the tool's minimum cannot be used, so a new action then starts with the
  // override on and the minimum as its version.
  OverrideSDKDefault = !IsValidSDKVersion(fallback);
  FSDKVersion = OverrideSDKDefault ? GetMinimumSDKVersion() : fallback;
}

String TCZDotNetAction::GetSDKVersion() const { return OverrideSDKDefault ? FSDKVersion : GetDefaultVersion(); }

String TCZDotNetAction::GetDefaultVersion() const {
  // Tools that may come from an SDK need a default version that has one; the others take the
  // hosted framework even without an SDK.
  return GetDotNetToolType() == ttFramework || GetDotNetToolType() == ttNone ? GetDefaultFrameworkVersion()
                                                                             : GetDefaultSDKVersion();
}

bool TCZDotNetAction::IsValidSDKVersion(StringView version) const {
  // Both versions are compared as numbers, and one equal to the minimum is valid.
  return VersionToBigInt(version) >= VersionToBigInt(GetMinimumSDKVersion());
}

Ref<ICZDotNetFrameWork> TCZDotNetAction::FrameWork() const { return FindFrameWork(GetSDKVersion()); }

String TCZDotNetAction::GetFrameWorkPath() const {
  const Ref<ICZDotNetFrameWork> framework = FrameWork();
  return framework ? framework->FrameWorkLocation : String();
}

String TCZDotNetAction::GetSDKPath() const {
  const Ref<ICZDotNetFrameWork> framework = FrameWork();
  if (!framework) return {};
  return Architecture == ta64 ? framework->SDK64Location : framework->SDKLocation;
}

bool TCZDotNetAction::Validate(ICZActionValidationError& error) {
  if (!Inherited::Validate(error)) return false;
  // Only a tool found solely in an SDK is refused here; one of type ttBoth may still be found in
  // the framework folder.
  if (GetDotNetToolType() != ttSDK || GetDefaultSDKVersion() != NoVersion) return true;
  error.AddError(u".NET SDK",
                 u"No .NET SDKs are currently installed. You will need to install at least one .NET Framework SDK in "
                 u"order to use this action.");
  return false;
}

bool TCZDotNetAction::BeforeGetCommandLine() {
  const String version = GetSDKVersion();
  if (!IsValidSDKVersion(version))
    return Fail(u"The current SDK version (" + version + u") is less than the minimum version required (" +
                GetMinimumSDKVersion() + u")");
  const TCZDotNetToolType type = GetDotNetToolType();
  // Such a tool belongs to no framework folder, so only the version check above applies to it.
  if (type == ttNone) return true;
  String folder = type == ttSDK ? GetSDKPath() : GetFrameWorkPath();
  // Either folder will do for ttBoth, and the framework's is asked for first, as in GetExecutable.
  if (folder.empty() && type == ttBoth) folder = GetSDKPath();
  if (!folder.empty()) return true;

  // Indexed by the tool type, so the texts must follow the order of the enum. The first is empty
  // because ttNone has already returned.
  constexpr StringView Kinds[] = {u"", u"The .NET Framework version you are trying to use (",
                                  u"The .NET SDK version you are trying to use (",
                                  u"The .NET Framework or SDK version you are trying to use ("};
  return Fail(String(Kinds[static_cast<int>(type)]) + version + (Architecture == ta64 ? u" 64-bit" : u"") +
              u") is not installed. Change the version in the action properties or the default in the Corzelle "
              u"Options.");
}

String TCZDotNetAction::GetExecutable() {
  const Ref<ICZDotNetFrameWork> framework = FrameWork();
  if (!framework) return {};
  const TCZDotNetToolType type = GetDotNetToolType();
  if (type == ttNone) return GetDotNetTool();
  if (type != ttBoth) return framework->GetToolPath(GetDotNetTool(), type, Architecture);
  const String inFrameWork = framework->GetToolPath(GetDotNetTool(), ttFramework, Architecture);
  // The framework's copy is preferred if it exists; the SDK path is returned without such a test.
  return Os::FileExists(inFrameWork) ? inFrameWork : framework->GetToolPath(GetDotNetTool(), ttSDK, Architecture);
}

// Wraps the output handler so that `named` turns true once an output path expands to something.
// The expander keeps a reference to `named`, which must therefore live as long as the expander is
// used.
TSwitchExpander TCZDotNetAction::SwitchExpanderNoting(bool& named) {
  named = false;
  TSwitchExpander expand = SwitchExpander();
  // The former handler is moved into the lambda before the lambda takes its place; its result,
  // even an empty optional, is passed on unchanged.
  expand.Output = [&named, judge = std::move(expand.Output)](StringView caption, StringView text, TRequired required) {
    std::optional<Os::TGuardedPath> path = judge(caption, text, required);
    if (path && !path->Path().empty()) named = true;
    return path;
  };
  return expand;
}

}  // namespace Norvik::DotNetFrameWork
