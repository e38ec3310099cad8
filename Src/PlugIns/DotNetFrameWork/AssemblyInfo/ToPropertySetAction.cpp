/*
 * Loads a property set from the attributes of one source file. DoPropertySetOperation expands the
 * path and lets a scanner read the file; the scanner hands each attribute to
 * AssemblyInfoProcessEntry, which collects pairs of property name and value in FValues. The set is
 * written only after the scan and the check for an AssemblyVersion.
 */
#include "Core/BuiltInActions/PropertySetBaseAction.h"
#include "Core/ProjectObjects/PropertySets/PropertySet.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/RegEx/RegEx.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/AssemblyInfo/AssemblyInfo.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {
namespace {

constexpr StringView Parts[] = {u"MajorVersion", u"MinorVersion", u"BuildVersion", u"RevisionVersion"};

/// Copies the version numbers and the other Assembly attributes of a source file into a property set. The file is only
/// read.
class TAssemblyInfoToPropSetAction final : public TPropertySetBaseAction, public INorvikAssemblyInfoCallBack {
  CZ_CLASS(TAssemblyInfoToPropSetAction, TPropertySetBaseAction)
 public:
  String AssemblyInfoPath;
  bool FailIncompleteVersion{true};
  bool FailNoProperties{true};

  String GetFormattedDescription() const override {
    return u"Load [ " + AssemblyInfoPath + u" ] to [ " + PropertySetName + u" ]";
  }

 protected:
  bool DoPropertySetOperation(IPropertySet& set) override;

 private:
  void OnProcessFile(StringView, TNorvikAssemblyInfo&) override {}
  void AssemblyInfoProcessMessage(StringView text, TStatusTag tag) override { SendMessage(text, tag); }
  void AssemblyInfoProcessEntry(StringView fileName, StringView entryName, String& entryValue) override;
  /// Adds the numbers of a version, each part's name with `prefix`.
  void ReadAssemblyVersion(StringView attribute, StringView prefix, StringView value);

  /// "Name=value" lines of the run.
  std::vector<std::pair<String, String>> FValues;
};

void TAssemblyInfoToPropSetAction::Describe(TClassBuilder<TAssemblyInfoToPropSetAction>& self) {
  self.StoredAs(u"action.assemblyinfo.topropertyset")
      .Action({.Name = u"PropertySet load from AssemblyInfo", .HelpTopic = 4755});
  CZ_PROPERTIES(self, AssemblyInfoPath, FailIncompleteVersion, FailNoProperties);
}

void TAssemblyInfoToPropSetAction::AssemblyInfoProcessEntry(StringView, StringView entryName, String& entryValue) {
  // The lazy group leaves a closing "Attribute" to the optional tail, so AssemblyTitle and
  // AssemblyTitleAttribute both give "Title", the name of the property to set.
  static const TRegularExpression shortName(u"^Assembly(.+?)(?:Attribute)?$", {RegExOption::Compiled});
  if (entryName.find(u"Assembly") == StringView::npos) return;
  const TMatch match = shortName.Match(entryName);
  if (!match.Success) return;
  const String& name = match.Group(1)->Value;
  if (name == u"Version") return ReadAssemblyVersion(u"AssemblyVersion", u"", entryValue);
  if (name == u"FileVersion" || name == u"FileVersionAttribute")
    return ReadAssemblyVersion(u"AssemblyFileVersion", u"File", entryValue);
  if (!name.empty()) FValues.emplace_back(name, entryValue);
}

void TAssemblyInfoToPropSetAction::ReadAssemblyVersion(StringView attribute, StringView prefix, StringView value) {
  // The first two numbers are required; the third and fourth may be absent.
  static const TRegularExpression numbers(uR"((\d+)\.(\d+)\.?(\d+)?\.?(\d+)?)", {RegExOption::Compiled});
  // Wildcards go first: "1.2.*" becomes "1.2", so the count below ends at 2. That throws when
  // FailIncompleteVersion is on, and otherwise gives 1, 2, 0 and 0.
  const TMatch match = numbers.Match(ReplaceAll(StripQuotes(value), u".*", u""));
  int count = 0;
  while (match.Success && count < 4 && match.Group(count + 1)->Success) ++count;
  // Fewer than two means that nothing matched, as with "5", because the pattern cannot match
  // without its first two groups.
  if (count < 2) throw EFailAction(u"Unable to parse " + attribute + u" string : " + value);
  if (FailIncompleteVersion && count < 4)
    throw EFailAction(u"Failing because " + attribute + u" string is not a complete version number : " + value);
  // The prefix keeps the two versions apart in FValues: AssemblyVersion gives MajorVersion,
  // AssemblyFileVersion gives FileMajorVersion.
  for (int i = 0; i < 4; ++i)
    FValues.emplace_back(prefix + Parts[i], i < count ? match.Group(i + 1)->Value : String(u"0"));
}

bool TAssemblyInfoToPropSetAction::DoPropertySetOperation(IPropertySet& set) {
  // Values of an earlier run of the same action object would otherwise be assigned again.
  FValues.clear();
  String path;
  try {
    path = ExpandExpression(AssemblyInfoPath);
  } catch (const std::exception& error) {
    throw EFailAction(u"Could not expand AssemblyInfo Path : " + ExceptionMessage(error));
  }
  if (!Os::FileExists(path)) throw EFailAction(u"AssemblyInfo file not found : " + path);

  SendMessage(u"Scanning AssemblyInfo file " + path);
  const Ref<INorvikAssemblyInfoUpdater> scanner = NewAssemblyInfoUpdater();
  scanner->SetCallBack(this);
  scanner->ScanFile(path);
  // ReadAssemblyVersion adds an unprefixed MajorVersion for AssemblyVersion alone, so a file that
  // has just an AssemblyFileVersion fails here.
  if (FailIncompleteVersion &&
      std::ranges::count(FValues, String(u"MajorVersion"), &std::pair<String, String>::first) == 0)
    throw EFailAction(u"No AssemblyVersion attribute was found.");

  SendMessage(u"Assigning values to PropertySet " + GetExpandedPropertySetName());
  bool anySet = false;
  for (const auto& [name, value] : FValues) {
    // An attribute without a property of its name is passed over and does not count as set. For a
    // repeated name the pairs are assigned in the order found, so the last one stays.
    if (!set.HasProperty(name)) continue;
    SendMessage(u"Setting " + name + u" to \"" + value + u"\"");
    try {
      set.SetPropertyAsString(name, value);
    } catch (const std::exception& error) {
      throw EFailAction(u"Failed to set property : " + ExceptionMessage(error));
    }
    anySet = true;
  }
  if (anySet) return true;
  if (FailNoProperties) throw EFailAction(u"No properties were found to update.");
  SendMessage(u"Warning : No properties were found to update.", Warning);
  return true;
}

}  // namespace

const TClassInfo& AssemblyInfoToPropSetAction() { return TAssemblyInfoToPropSetAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
