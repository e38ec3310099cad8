#include "Platform/Files/FileSystem.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Stores/IniFile.h"
#include "PlugIns/FileAndMiscPackage/Variables/VariablesSaveLoadAction.h"

namespace Norvik::FilePackage {
namespace {

class TCZVariablesLoadAction final : public TCZVariablesSaveLoadAction {
  CZ_CLASS(TCZVariablesLoadAction, TCZVariablesSaveLoadAction)
 public:
  bool FailIfVariableNotDefined{true};
  bool FailIfVariableNotInIniFile{true};
  /// Line by line, those of `Variables`.
  TStringList VariableTypes;
  bool CreateVarInINIifNotExists{false};
  bool IgnoreFileNotFound{false};

 protected:
  bool Transfer(const Os::TWrittenPath& fileName, const String& section) override;

 private:
  /// `missing` takes a variable that `ini` lacks; null when none is to be created.
  bool Load(const Os::TIniFile& ini, Os::TIniFile* missing, StringView section, int index);
  bool Assign(StringView name, StringView type, StringView entry);
  /// Raises when `VariableTypes` is too short.
  const String& TypeOf(int index) const;
  /// Answers whether the action goes on.
  bool Report(StringView problem, bool isError) {
    SendMessage(problem, isError ? Error : Warning);
    return !isError;
  }
};

void TCZVariablesLoadAction::Describe(TClassBuilder<TCZVariablesLoadAction>& self) {
  self.StoredAs(u"action.variables.load").Action({.Name = u"Load Variables from INI", .HelpTopic = 3180});
  CZ_PROPERTY(self, FailIfVariableNotDefined).Caption(u"Fail if Variable not defined");
  CZ_PROPERTY(self, FailIfVariableNotInIniFile).Caption(u"Fail if Variable not in INI file");
  CZ_PROPERTY(self, VariableTypes)
      .Caption(u"Variable Types")
      .Help(u"List of the variable types (string, integer, or boolean) that match up to the variable names");
  CZ_PROPERTY(self, CreateVarInINIifNotExists).Caption(u"Create Var in INI if not exists");
  CZ_PROPERTY(self, IgnoreFileNotFound).Caption(u"Ignore INI file missing");
}

bool TCZVariablesLoadAction::Transfer(const Os::TWrittenPath& written, const String& section) {
  const String& fileName = written.Expanded();
  if (Os::FileExists(fileName)) {
    SendMessage(u"Loading variables from INI file: " + fileName);
  } else if (!Report(u"File " + fileName + u" does not exist.", !IgnoreFileNotFound)) {
    return false;
  }
  // A variable that the file lacks is written into it only when asked, and only then is the file judged.
  std::optional<Os::TIniReader> reader;
  std::optional<Os::TIniFile> writer;
  if (CreateVarInINIifNotExists) {
    writer.emplace(Os::GuardDestination(written, Os::TGuardedOperation::Write));
  } else {
    reader.emplace(fileName);
  }
  const Os::TIniFile& ini = writer ? *writer : **reader;
  bool isLoaded = true;
  // The file is read once for all the names, and what they add is written in one go, also after a failure.
  const auto loadAll = [&] {
    for (int i = 0; i < Variables.Count() && isLoaded; ++i) {
      try {
        isLoaded = Load(ini, writer ? &*writer : nullptr, section, i);
      } catch (const Exception& error) {
        isLoaded = Fail(Format(u"Error setting variable %s %s", Variables[i], error.Message()));
      }
    }
  };
  if (writer) {
    writer->GroupChanges(loadAll);
  } else {
    reader->GroupReads(loadAll);
  }
  if (isLoaded) SendMessage(u"Variables successfully loaded", Success);
  return isLoaded;
}

bool TCZVariablesLoadAction::Load(const Os::TIniFile& ini, Os::TIniFile* missing, StringView section, int index) {
  const String& name = Variables[index];
  if (!IsVariableDefined(name)) return Report(u"Variable not defined: " + name, FailIfVariableNotDefined);
  if (ini.ValueExists(section, name)) return Assign(name, TypeOf(index), ini.ReadString(section, name));
  if (FailIfVariableNotInIniFile || !missing)
    return Report(u"Variable not found in INI: " + name, FailIfVariableNotInIniFile);

  String text = GetVariableAsString(name);
  if (IsPassword(name) || (!EncryptionKey.empty() && SameText(TypeOf(index), u"String"))) text = Encipher(name, text);
  missing->WriteString(section, name, Entry(text));
  SendMessage(u"Variable not found in INI, created: " + name);
  return true;
}

const String& TCZVariablesLoadAction::TypeOf(int index) const {
  if (index < VariableTypes.Count()) return VariableTypes[index];
  throw Exception(Format(u"(VariableTypes has no line %d to give its type: String, Integer or Boolean)", index + 1));
}

bool TCZVariablesLoadAction::Assign(StringView name, StringView type, StringView entry) {
  if (SameText(type, u"String")) {
    const String value = Decipher(name, entry);
    SetVariable(name, value);
    SendMessage(Format(u"Set string variable \"%s\" to: \"%s\"", name, IsPassword(name) ? u"*****" : value));
    return true;
  }
  // A variant was enciphered when it was saved, whatever it held.
  const bool isEnciphered = GetVariableType(name) == TVariableType::btVariant && !TryStrToBool(entry);
  const String text = isEnciphered ? Decipher(name, entry) : String(entry);
  const String current = GetVariableAsString(name);
  if (SameText(type, u"Boolean")) {
    const bool value = TryStrToBool(text).value_or(TryStrToBool(current).value_or(false));
    SetVariable(name, value);
    SendMessage(Format(u"Set boolean variable \"%s\" to: %s", name, BoolToStr(value)));
  } else if (SameText(type, u"Integer")) {
    const int32_t value = TryStrToInt(text).value_or(TryStrToInt(current).value_or(0));
    SetVariable(name, value);
    SendMessage(Format(u"Set integer variable \"%s\" to: %d", name, value));
  } else {
    return Fail(u"Invalid value for variable type: " + type);
  }
  return true;
}

}  // namespace

const TClassInfo& VariablesLoadAction() { return TCZVariablesLoadAction::Class(); }

}  // namespace Norvik::FilePackage
