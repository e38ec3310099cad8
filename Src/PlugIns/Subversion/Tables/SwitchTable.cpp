#include "PlugIns/Subversion/Tables/SwitchTable.h"

#include "Platform/Rtl/Exception.h"

namespace Norvik::SubversionPackage {
namespace {

size_t Checked(TSVNOption option, TSVNOptionKind kind) {
  const auto index = static_cast<size_t>(option);
  Assert(index < SwitchCount, u"range error in AOption argument");
  Assert(SwitchRow(option).Kind == kind, u"wrong kind of value for argument AOption");
  return index;
}

}  // namespace

StringView SwitchHelp(TSVNOption option) {
  // Tables hold texts that never go away.
  static const auto& texts = *[] {
    auto* made = new std::array<String, SwitchCount>;
    for (size_t index = 0; index < SwitchCount; ++index) {
      const TSVNOptionProperties& row = Rows::svnOptions[index];
      (*made)[index] = Concat({u"[", row.Text, u"] ", row.CZPropertyHelp});
    }
    return made;
  }();
  return texts[static_cast<size_t>(option)];
}

bool& TOptions::Flag(TSVNOption option) { return FFlags[Checked(option, TSVNOptionKind::svkFlag)]; }

String& TOptions::Argument(TSVNOption option) { return FArguments[Checked(option, TSVNOptionKind::svkArgument)]; }

}  // namespace Norvik::SubversionPackage
