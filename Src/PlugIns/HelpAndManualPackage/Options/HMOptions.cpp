/*
 * Holds the paths of HelpMan.exe and fills gaps from the registry. One table, `Probes`, drives
 * this: `Describe` makes a property of each row, `LoadOptions` looks up the rows whose location is
 * still empty, and `LocationOf` finds the row of a version by its position.
 */
#include "PlugIns/HelpAndManualPackage/Options/HMOptions.h"

#include "Platform/Files/Path.h"
#include "Platform/Stores/Registry.h"

namespace Norvik::HelpAndManualPackage {
namespace {

/// How an installation's registry value gives the program.
enum class TFound { Program, Beside };

struct TProbe {
  StringView Property;
  String TCZHM3Options::*Location;
  StringView Key;
  StringView Value;
  TFound Found;
  /// Whether a find counts as a change.
  bool Noticed;
};

using T = TCZHM3Options;

// The rows have to keep the order of `THelpAndManualVersion`, with 5.3 left out, since
// `LocationOf` takes its index from the enum.
constexpr TProbe Probes[] = {
    {u"HM3Location", &T::HM3Location, u"Software\\EC\\Help&Manual3", u"AppPath", TFound::Program, true},
    {u"HM4Location", &T::HM4Location, u"Software\\ECSOFTWARE\\Help & Manual 4", u"AppPath", TFound::Program, true},
    {u"HM5Location", &T::HM5Location, u"Software\\ECSOFTWARE\\Help & Manual 5", u"DefaultImageEditor", TFound::Beside,
     true},
    {u"HM6Location", &T::HM6Location, u"Software\\ECSOFTWARE\\Help & Manual 6", u"DefaultImageEditor", TFound::Beside,
     true},
    {u"HM7Location", &T::HM7Location, u"Software\\ECSOFTWARE\\Help & Manual 7", u"DefaultImageEditor", TFound::Beside,
     false},
    {u"HM8Location", &T::HM8Location, u"Software\\ECSOFTWARE\\Help+Manual 8", u"APP", TFound::Program, false},
    {u"HM9Location", &T::HM9Location, u"Software\\ECSOFTWARE\\Help+Manual 9", u"APP", TFound::Program, false},
    {u"HM10Location", &T::HM10Location, u"Software\\ECSOFTWARE\\Help+Manual 10", u"APP", TFound::Program, false},
};

// Answers an empty text for a missing or empty value, which `LoadOptions` takes as no find. For
// `Beside` the value names another file in the program's folder: `C:\HM\Editor.exe` gives
// `C:\HM\HelpMan.exe`.
String Probe(const TProbe& probe) {
  const std::optional<Os::TRegistryValue> value = Os::TRegistry(Os::TRootKey::CurrentUser).Find(probe.Key, probe.Value);
  if (!value || value->Text.empty()) return {};
  return probe.Found == TFound::Program ? value->Text : Os::ExtractFilePath(value->Text) + u"HelpMan.exe";
}

}  // namespace

void TCZHM3Options::Describe(TClassBuilder<TCZHM3Options>& self) {
  self.Options(
      {.Category = u"Help Compilers", .Name = u"Help and Manual", .Key = u"HM3", .Type = TCZOptionType::ktUser});
  for (const TProbe& probe : Probes) self.Property(probe.Property, probe.Location);
}

const String& TCZHM3Options::LocationOf(THelpAndManualVersion version) const {
  using enum THelpAndManualVersion;
  // 5 and 5.3 share the fourth entry; the later versions follow it.
  const size_t index = version <= hm5 ? static_cast<size_t>(version) : static_cast<size_t>(version) - 1;
  // The index is 2 for `hm5` and 3 - 1 = 2 for `hm53`, both the `HM5Location` row; `hm10` gives 8
  // - 1 = 7, the last.
  return this->*Probes[index].Location;
}

void TCZHM3Options::LoadOptions(ICZOptionsReader& reader) {
  // Runs first, so that a stored location is in place before the test for empty ones and isn't
  // replaced by a probed one.
  TCZOptionsObject::LoadOptions(reader);
  for (const TProbe& probe : Probes) {
    if (!(this->*probe.Location).empty()) continue;
    const String found = Probe(probe);
    if (found.empty()) continue;
    if (probe.Noticed) {
      this->*probe.Location = found;
    } else {
      SetUnnoticed(probe.Property, found);
    }
  }
}

}  // namespace Norvik::HelpAndManualPackage
