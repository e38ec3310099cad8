#pragma once

#include "Core/Options/OptionsService.h"
#include "Platform/Rtl/Enum.h"

namespace Norvik::HelpAndManualPackage {

using namespace Core;

/// The Help & Manual version that builds a project. Comparisons go by this order.
CZ_ENUM(THelpAndManualVersion, hm3, hm4, hm5, hm53, hm6, hm7, hm8, hm9, hm10);

/// Where HelpMan.exe of each Help & Manual version lies: what the user set, else what the installation left in the
/// user's registry.
class TCZHM3Options final : public TCZOptionsObject {
  CZ_CLASS(TCZHM3Options, TCZOptionsObject)
 public:
  String HM3Location, HM4Location, HM5Location, HM6Location, HM7Location, HM8Location, HM9Location, HM10Location;

  /// The location for a version; 5 and 5.3 share one.
  const String& LocationOf(THelpAndManualVersion version) const;

  /// After the values, each empty one is probed for. A find for versions 3 to 6 counts as a change, so that it is
  /// saved; one for 7 to 10 does not, so it is probed again at the next load.
  void LoadOptions(ICZOptionsReader& reader) override;
};
using ICZHM3Options = TCZHM3Options;

/// Null while the options are not registered.
inline Ref<ICZHM3Options> HMOptions() { return GetOptions<TCZHM3Options>(); }

}  // namespace Norvik::HelpAndManualPackage
