#pragma once

// The installed .NET frameworks and their tools, as the registry and "DotNetConfig.xml" describe them.

#include <mutex>

#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::Core {

/// Where a tool lives.
CZ_ENUM(TCZDotNetToolType, ttNone, ttFramework, ttSDK, ttBoth);
CZ_ENUM(TCZDotNetArchitectureVer, ta32, ta64);

/// One installed framework. It never changes once it is listed.
class TCZDotNetFrameWork final : public TWeakReferencedObject {
 public:
  String FrameWorkVersion;
  /// The number by which versions compare.
  int FrameWorkVersionBigInt{0};
  String CLRVersion;
  /// Both architectures share it.
  String FrameWorkLocation;
  String SDKLocation;
  String SDK64Location;
  /// The subfolder of "ActionDefs/Assemblies" for this generation of the runtime.
  String CustomActionDirectory;
  /// The framework whose tools stand in for missing ones.
  TWeakReference<TCZDotNetFrameWork> BackupFramework;

  /// The file need not exist. Empty for `ttNone` and `ttBoth`.
  String GetToolPath(StringView tool, TCZDotNetToolType type, TCZDotNetArchitectureVer architecture) const;
};
using ICZDotNetFrameWork = TCZDotNetFrameWork;

/// The frameworks whose folders exist, in the order of the configuration file. Any thread may use it.
class TDotNetFrameWorkInfoService {
 public:
  int GetInstalledFrameWorkCount() const { return static_cast<int>(FrameWorks().size()); }
  Ref<ICZDotNetFrameWork> GetFrameWork(int index) const;
  /// Both give null when there is none. The version's case does not count.
  Ref<ICZDotNetFrameWork> GetFrameWorkByVersion(StringView version) const;
  Ref<ICZDotNetFrameWork> GetHighestFramework() const;

  /// Reads the file beside the program, or another. When it raises, the entries that came before the fault stay.
  void Refresh();
  void Refresh(StringView configurationFile);

 private:
  std::vector<Ref<ICZDotNetFrameWork>> FrameWorks() const;

  mutable std::mutex FLock;
  std::vector<Ref<ICZDotNetFrameWork>> FFrameWorkList;
};
using IDotNetFrameWorkInfoService = TDotNetFrameWorkInfoService;

/// The one service of the process. The first call fills it, and raises what that raises.
IDotNetFrameWorkInfoService& DotNetFrameWorkInfoService();

/// 40 for "v4.0.30319": the digits on either side of the first dot. 0 for a text that has no such number.
int VersionToBigInt(StringView version);

}  // namespace Norvik::Core
