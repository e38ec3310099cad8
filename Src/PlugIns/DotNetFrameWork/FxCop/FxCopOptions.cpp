#include "PlugIns/DotNetFrameWork/FxCop/FxCopOptions.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Stores/Registry.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetUtils.h"

namespace Norvik::DotNetFrameWork {
namespace {

using Os::TRegistry;
using Os::TRootKey;

constexpr StringView FxCopCmd = u"FxCopCmd.exe";

/// FxCopCmd.exe in `folder`, provided that it is there.
String ProgramIn(StringView folder) {
  if (folder.empty()) return {};
  const String program = Os::IncludeTrailingPathDelimiter(folder) + FxCopCmd;
  return Os::FileExists(program) ? program : String();
}

/// The stand-alone installation: registered as an assembly, or under its own key.
String StandAlone() {
  if (String path = FindAssemblyPath(FxCopCmd, TRootKey::CurrentUser, u"\\SOFTWARE\\Microsoft\\Installer\\Assemblies");
      !path.empty())
    return path;
  constexpr StringView key = u"\\Software\\Microsoft\\FxCop";
  const TRegistry user(TRootKey::CurrentUser);
  const TRegistry root = user.KeyExists(key) ? user : TRegistry(TRootKey::LocalMachine);
  const std::optional<Os::TRegistryValue> folder = root.Find(key, u"InstallRoot");
  return folder ? ProgramIn(folder->Text) : String();
}

/// The copy that came with Visual Studio, newest first.
String WithVisualStudio() {
  const TRegistry machine(TRootKey::LocalMachine);
  for (const StringView key :
       {u"Software\\Microsoft\\VisualStudio\\9.0\\Setup\\EDev", u"Software\\Microsoft\\VisualStudio\\8.0\\Setup\\EDev",
        u"Software\\Microsoft\\VisualStudio\\8.0Exp\\Setup\\EDev"}) {
    if (const std::optional<Os::TRegistryValue> folder = machine.Find(key, u"FxCopDir")) {
      if (String program = ProgramIn(folder->Text); !program.empty()) return program;
    }
  }
  return {};
}

}  // namespace

void TCZFxCopOptions::Describe(TClassBuilder<TCZFxCopOptions>& self) {
  self.Options({.Category = u".Net Tools", .Name = u"FxCop", .Key = u"FxCop"});
  CZ_PROPERTY(self, FxCopExe);
}

String TCZFxCopOptions::Search(StringView name) const {
  if (name != u"FxCopExe") return {};
  const String found = StandAlone();
  return found.empty() ? WithVisualStudio() : found;
}

void TCZFxCopOptions::LoadOptions(ICZOptionsReader& reader) {
  TCZToolLocationOptions::LoadOptions(reader);
  // What is found counts as a change, so that the next save keeps it.
  if (FxCopExe.empty()) FxCopExe = Search(u"FxCopExe");
}

String TCZFxCopOptions::ReplaceFxCopDir(StringView text) const {
  return ReplaceText(text, u"$(FxCopDir)", Os::ExtractFilePath(GetFxCopExe()));
}

}  // namespace Norvik::DotNetFrameWork
