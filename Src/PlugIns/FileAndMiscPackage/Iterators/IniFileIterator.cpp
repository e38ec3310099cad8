/*
 * Steps through either the section names of an INI file or the entries of one section, and puts
 * each into variables. BeforeFirstIteration expands and guards the path, then hands the complete
 * list from ReadItems to the list-backed base. On each step GetCurrentValue takes the base's
 * current item and writes it to the variables that belong to the mode. The list is read before the
 * first step, so a change to the file during the loop does not show in it.
 */
#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Stores/IniFile.h"
#include "Platform/Stores/IniLines.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Common/ListBackedIterator.h"

namespace Norvik::FilePackage {
namespace {

CZ_ENUM(TIniIteratorMode, iiSections, iiValues);

/// The entries of the first section of that name: "name=value", or the name alone for a line without "=".
std::vector<String> SectionEntries(StringView path, StringView section) {
  // A missing file gives an empty list here, not an error.
  if (!Os::FileExists(path)) return {};
  return Os::SectionEntries(DecodeText(Os::ReadFileBytes(path, Os::ReadBounds::IniFile)).Text, section);
}

class TIniFileIterator final : public TListBackedIterator {
  CZ_CLASS(TIniFileIterator, TListBackedIterator)
 public:
  // CZVariable may stay empty, because the results go to the variables named by this class's own
  // properties.
  TIniFileIterator() { VariableNotCompulsory = true; }

  String IniFilename;
  // Decides which properties count: SectionsVar for iiSections; SectionName, NameVariable and
  // ValueVariable for iiValues.
  TIniIteratorMode IteratorMode{TIniIteratorMode::iiSections};
  String SectionsVar;
  String SectionName;
  String NameVariable;
  String ValueVariable;

  String GetFormattedDescription() const override { return GetActionName() + u" [ " + IniFilename + u" ]"; }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool BeforeFirstIteration() override;
  Variant GetCurrentValue() override;

 private:
  bool IteratesSections() const { return IteratorMode == TIniIteratorMode::iiSections; }
  std::vector<String> ReadItems(StringView path);
};

void TIniFileIterator::Describe(TClassBuilder<TIniFileIterator>& self) {
  using T = TIniFileIterator;
  self.StoredAs(u"action.ini.iterate")
      .Action({.Name = u"Ini File Iterator", .HelpTopic = 3330, .QuickHelp = u"Plugins\\IniFileIterator.html"});
  CZ_PROPERTIES(self, IniFilename, IteratorMode);
  CZ_PROPERTY(self, SectionsVar).NamesVariable();
  CZ_PROPERTY(self, SectionName);
  CZ_PROPERTY(self, NameVariable).NamesVariable();
  CZ_PROPERTY(self, ValueVariable).NamesVariable();
  self.Property(u"ItemCount", &T::GetIterationCount).Hidden();
  self.Property(u"ItemIndex", &T::GetCurrentIteration).Hidden();
  // The inherited variable plays no part in this iterator, so it is neither stored nor displayed.
  self.Redeclare(u"CZVariable").NotStored();
  self.About(u"CZVariable").Hidden();
}

bool TIniFileIterator::Validate(ICZActionValidationError& error) {
  // The result is kept and joined last, so a missing file name does not stop the check of the
  // variables, and both problems are reported in one pass.
  const bool hasFile = Require(error, IniFilename, u"Inifile", u"An INI file has not been set");
  if (IteratesSections())
    return Require(error, SectionsVar, u"Sections Variable", u"The Sections Variable has not been set") && hasFile;
  // The joined names are empty only if both are, so one of the two variables is enough.
  return Require(error, NameVariable + ValueVariable, u"Variable",
                 u"Both Name variable and Values variable has not been set") &&
         hasFile;
}

bool TIniFileIterator::BeforeFirstIteration() {
  // Repeats the variable checks of Validate for the run itself, here as exceptions.
  if (IteratesSections() && SectionsVar.empty()) throw EIteratorException(u"Sections Variable not set");
  if (!IteratesSections() && NameVariable.empty() && ValueVariable.empty())
    throw EIteratorException(u"Name and Value variables not set");
  const std::optional<Os::TWrittenPath> path = TryExpandPath(u"Ini File", IniFilename);
  if (!path) return false;
  // The read below uses the path that the guard gives back, not the written one; further access to
  // the file should do the same.
  const Os::TJudgedSource judged = GuardSource(*path);
  SendMessage(u"Searching for items...");
  try {
    SetItems(ReadItems(judged.Path()));
  } catch (const Exception& error) {
    // A section name that cannot be expanded also ends here, since ReadItems throws for it.
    throw EIteratorException(u"Error while searching for items : " + error.Message());
  }
  SendMessage(Format(u"Found %d Items", Items().size()));
  return true;
}

std::vector<String> TIniFileIterator::ReadItems(StringView path) {
  if (IteratesSections()) return Os::TIniReader(path)->ReadSections().Lines();
  const std::optional<String> section = TryExpandExpression(u"Section Name", SectionName);
  if (!section) throw Exception(u"Failed to populate list from Ini file.");
  return SectionEntries(path, *section);
}

Variant TIniFileIterator::GetCurrentValue() {
  try {
    const String item = TListBackedIterator::GetCurrentValue().AsString();
    if (IteratesSections()) {
      SetVariableToText(SectionsVar, item);
    } else {
      // Only the first "=" divides: "opt=a=b" gives the name "opt" and the value "a=b". Without
      // "=", find gives npos, so the whole item becomes the name and the value is empty.
      const size_t equals = item.find(u'=');
      SetVariableToText(NameVariable, item.substr(0, equals));
      SetVariableToText(ValueVariable, equals == String::npos ? String() : item.substr(equals + 1));
    }
  } catch (const Exception& error) {
    throw EIteratorException(u"Error Setting Variable: " + error.Message());
  }
  // The variables are already set, so there is no value left to pass on.
  return Variant::Null();
}

}  // namespace

const TClassInfo& IniFileIterator() { return TIniFileIterator::Class(); }

}  // namespace Norvik::FilePackage
