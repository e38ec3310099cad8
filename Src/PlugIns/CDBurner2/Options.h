#pragma once

// The machine's settings for discs: the names that builds give recorders, and the size limit of a new image.

#include "Core/Options/OptionsService.h"
#include "PlugIns/CDBurner2/Package.h"

namespace Norvik::CDBurner2 {

/// Entry i of `BurnerAliases` is a name that a user chose, without "[" or "]"; entry i of `BurnerList` is the burner
/// text of its recorder: the recorder's address, a blank and its product id.
class TCZCDOptions final : public TCZOptionsObject {
  CZ_CLASS(TCZCDOptions, TCZOptionsObject)
 public:
  bool CaptureAllDebugMsgs{false};
  int DefaultMaxImageSize{640};  // megabytes
  TStringList BurnerAliases;
  TStringList BurnerList;

  /// The pairs are read from index 0 up to the first one that lacks a part.
  void LoadOptions(ICZOptionsReader& reader) override;
  void SaveOptions(ICZOptionsWriter& writer) override;
  bool IsModified() const override;

 private:
  TStringList FStoredAliases;
  TStringList FStoredBurners;
};
using ICZCDOptions = TCZCDOptions;

/// Null while the package is not loaded.
inline Ref<ICZCDOptions> CDOptions() { return GetOptions<TCZCDOptions>(); }

void RegisterOptions();

/// The burner text of an alias, or a text that says why there is none, which is never a burner text.
String AliasToBurner(StringView alias);

}  // namespace Norvik::CDBurner2
