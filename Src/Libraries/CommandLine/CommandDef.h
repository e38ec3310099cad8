#pragma once

#include "Libraries/CommandLine/OptionDef.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::CommandLine {

using TOptionList = std::vector<Ref<IOptionDefinition>>;
using TOptionProc = std::function<void(IOptionDefinition& option)>;
using TOptionTextsProc = std::function<void(StringView longName, StringView shortName, StringView helpText)>;

/// A command with its options. The default command has no name, and its options apply with every command.
class TCommandDefinition final : public TWeakReferencedObject {
 public:
  explicit TCommandDefinition(StringView name = {}) : Name(name) {}

  const String Name;
  /// Only kept: the parser does not match it.
  String Alias;
  String Description;
  String HelpText;
  /// What follows the program's name in the usage line.
  String Usage;
  bool Visible{false};
  std::vector<String> Examples;

  bool GetIsDefault() const { return Name.empty(); }

  /// Of two options with one name, the later is found.
  Ref<IOptionDefinition> AddOption(Ref<IOptionDefinition> option);
  template <class Value>
  Ref<IOptionDefinition> RegisterOption(StringView longName, StringView shortName, StringView helpText,
                                        std::function<void(Value)> take) {
    return AddOption(TOptionDefinition::Of(longName, shortName, helpText, std::move(take)));
  }
  template <class Value>
  Ref<IOptionDefinition> RegisterUnNamedOption(StringView name, StringView helpText, std::function<void(Value)> take) {
    const Ref<IOptionDefinition> option = TOptionDefinition::Of(name, name, helpText, std::move(take));
    option->IsUnnamed = true;
    option->HasValue = false;
    return AddOption(option);
  }
  /// Removes the options.
  void Clear();

  /// By either name, in any case. Null when there is none.
  Ref<IOptionDefinition> TryGetOption(StringView name) const;
  bool HasOption(StringView name) const { return FOptionsLookup.contains(name); }
  /// In the order of registration; all options are the positional ones, then the named ones.
  const TOptionList& GetRegisteredOptions() const { return FRegisteredOptions; }
  const TOptionList& GetUnNamedOptions() const { return FUnnamedOptions; }
  TOptionList GetAllRegisteredOptions() const;
  /// In the order of their long names.
  void EmumerateCommandOptions(const TOptionProc& proc) const;
  void EmumerateCommandOptions(const TOptionTextsProc& proc) const;

 private:
  TTextMap<Ref<IOptionDefinition>> FOptionsLookup;
  TOptionList FUnnamedOptions;
  TOptionList FRegisteredOptions;
};
using ICommandDefinition = TCommandDefinition;

}  // namespace Norvik::CommandLine
