/*
 * Declares the options object that holds the path of robocopy, with a function to fetch it.
 */
#pragma once

#include "Core/Options/OptionsService.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

/// Where this machine keeps robocopy.
class TCZRobocopyOptions final : public TCZOptionsObject {
  CZ_CLASS(TCZRobocopyOptions, TCZOptionsObject)
 public:
  // Stays empty when none is stored and the search after loading finds nothing.
  String RobocopyPath;

 protected:
  void CompleteLoading(ICZOptionsReader& reader) override;
};
using ICZRobocopyOptions = TCZRobocopyOptions;
inline Ref<ICZRobocopyOptions> RobocopyOptions() { return GetOptions<TCZRobocopyOptions>(); }

}  // namespace Norvik::FilePackage
