/*
 * Turns ranges of the compiler version enum into choice items that show a product name and carry
 * the ordinal as their value.
 */
#include "PlugIns/DelphiPackage/Pages/Pages.h"

namespace Norvik::DelphiPackage {

std::vector<Ui::TItem> VersionItems(TVersionChoice choice) {
  using enum TCompilerVersion;
  std::vector<Ui::TItem> items;
  const auto add = [&](TCompilerVersion first, TCompilerVersion last) {
    // Both ends belong to the range, so the versions between them must stay adjacent in the enum.
    for (int ordinal = static_cast<int>(first); ordinal <= static_cast<int>(last); ++ordinal)
      items.emplace_back(String(VersionRow(static_cast<TCompilerVersion>(ordinal)).ProductName), Variant(ordinal));
  };
  add(Delphi3, Delphi7);
  add(Delphi2005, Delphi13);
  if (choice == TVersionChoice::DelphiThenBCB) add(BCB3, BCB6);
  return items;
}

}  // namespace Norvik::DelphiPackage
