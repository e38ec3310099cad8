/*
 * Keeps the options of one command: the positional ones in a list, the named ones in a second list
 * and in a lookup by both names. An option is filed by the names and the IsUnnamed flag that it
 * has when it is added.
 */
#include "Libraries/CommandLine/CommandDef.h"

#include <algorithm>

namespace Norvik::CommandLine {

Ref<IOptionDefinition> TCommandDefinition::AddOption(Ref<IOptionDefinition> option) {
  // Returns before the lookup is touched, so TryGetOption does not find positional options.
  if (option->IsUnnamed) return FUnnamedOptions.emplace_back(std::move(option));
  // A repeated name replaces the entry here, but the earlier option stays in the list.
  FOptionsLookup[option->LongName] = option;
  if (!option->ShortName.empty()) FOptionsLookup[option->ShortName] = option;
  return FRegisteredOptions.emplace_back(std::move(option));
}

void TCommandDefinition::Clear() {
  FOptionsLookup.clear();
  FUnnamedOptions.clear();
  FRegisteredOptions.clear();
}

Ref<IOptionDefinition> TCommandDefinition::TryGetOption(StringView name) const {
  const auto* option = FindValue(FOptionsLookup, name);
  return option ? *option : nullptr;
}

TOptionList TCommandDefinition::GetAllRegisteredOptions() const {
  TOptionList options = FUnnamedOptions;
  options.insert(options.end(), FRegisteredOptions.begin(), FRegisteredOptions.end());
  return options;
}

void TCommandDefinition::EmumerateCommandOptions(const TOptionProc& proc) const {
  TOptionList options = GetAllRegisteredOptions();
  // Sorts a copy, which leaves the order of registration as it is.
  std::ranges::stable_sort(options, TTextLess(), &TOptionDefinition::LongName);
  for (const auto& option : options) proc(*option);
}

void TCommandDefinition::EmumerateCommandOptions(const TOptionTextsProc& proc) const {
  EmumerateCommandOptions([&](IOptionDefinition& option) { proc(option.LongName, option.ShortName, option.HelpText); });
}

}  // namespace Norvik::CommandLine
