#pragma once

// The include options of an output format as a check list, which several pages embed. In mask mode each item stands
// for a bit of an integer; in list mode the first nine stand for the codes of the formats, and the rest, custom builds
// and skin options, for their own texts.

#include "Core/Pages/PageBuilder.h"

namespace Norvik::HelpAndManualPackage {

using namespace Core;

enum class TListMode { Mask, Codes, CodesAndSkins };

class THMOptionsFrame {
 public:
  explicit THMOptionsFrame(Ui::TTable& table) : FTable(table) {}

  /// Both start unchecked. Mask mode is where a list starts.
  void SetMode(TListMode mode);
  TListMode GetMode() const { return FMode; }

  void SetOptions(int mask);
  int GetOptions() const;
  void SetStringOptions(StringView text);
  String GetStringOptions() const;

  /// Appends a custom build, checked, and answers its row.
  int AddEx(StringView text, bool checked);
  /// The fixed nine of list mode stay.
  bool CanRemove(int row) const;
  static constexpr int FixedCodes = 9;

 private:
  Ui::TTable& FTable;
  TListMode FMode{TListMode::Mask};
};

/// Adds the list under `caption`, with its buttons, bound to the include options `property`: an integer is a mask,
/// a text a list of codes. Pages call `SetMode` on the result before they read.
THMOptionsFrame& IncludeOptions(TPageBuilder& page, StringView caption, StringView property);

}  // namespace Norvik::HelpAndManualPackage
