/*
 * Keeps the alias and burner pairs in two parallel lists, stores them under numbered names and
 * looks up the burner text of an alias. Loading and saving both refresh the stored copies that
 * IsModified compares with.
 */
#include "PlugIns/CDBurner2/Options.h"

#include "Platform/Rtl/Convert.h"

namespace Norvik::CDBurner2 {

void TCZCDOptions::Describe(TClassBuilder<TCZCDOptions>& self) {
  self.Options({.Category = u"Other", .Name = u"CD/DVD Burning", .Key = u"CDBurning"});
  CZ_PROPERTIES(self, CaptureAllDebugMsgs, DefaultMaxImageSize);
}

void TCZCDOptions::LoadOptions(ICZOptionsReader& reader) {
  TCZOptionsObject::LoadOptions(reader);
  BurnerAliases.Clear();
  BurnerList.Clear();
  // The end is not stored: the first empty part stops the loop. If BurnerAlias1 is set but Burner1
  // is empty, only pair 0 is loaded and index 2 is never read.
  for (int index = 0;; ++index) {
    const String alias = reader.ReadString(u"BurnerAlias" + IntToStr(index));
    const String burner = reader.ReadString(u"Burner" + IntToStr(index));
    if (alias.empty() || burner.empty()) break;
    BurnerAliases.Add(alias);
    BurnerList.Add(burner);
  }
  FStoredAliases = BurnerAliases;
  FStoredBurners = BurnerList;
}

void TCZCDOptions::SaveOptions(ICZOptionsWriter& writer) {
  TCZOptionsObject::SaveOptions(writer);
  // Only whole pairs are written; with 3 aliases and 2 burners, the third alias is left out.
  const int count = std::min(BurnerAliases.Count(), BurnerList.Count());
  for (int index = 0; index < count; ++index) {
    writer.WriteString(u"BurnerAlias" + IntToStr(index), BurnerAliases[index]);
    writer.WriteString(u"Burner" + IntToStr(index), BurnerList[index]);
  }
  FStoredAliases = BurnerAliases;
  FStoredBurners = BurnerList;
}

bool TCZCDOptions::IsModified() const {
  // The lists are not among the described properties, so they are compared here on their own.
  return TCZOptionsObject::IsModified() || BurnerAliases != FStoredAliases || BurnerList != FStoredBurners;
}

void RegisterOptions() { OptionsService().RegisterOptions(TCZCDOptions::Class(), u"CDOPTIONS"); }

String AliasToBurner(StringView alias) {
  if (alias.empty()) return u"ERROR! No CD Burner alias selected";
  const Ref<ICZCDOptions> options = CDOptions();
  // Missing options give -1, and the test below then answers before it touches the null reference.
  const int index = options ? options->BurnerAliases.IndexOf(alias) : -1;
  if (index < 0 || index >= options->BurnerList.Count()) {
    return u"ERROR! CD Burner not found for alias: " + alias + LineBreak +
           u"Please make sure the alias is defined in the CD Burner Options";
  }
  return options->BurnerList[index];
}

}  // namespace Norvik::CDBurner2
