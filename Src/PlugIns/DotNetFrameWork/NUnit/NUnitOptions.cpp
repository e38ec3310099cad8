#include "PlugIns/DotNetFrameWork/NUnit/NUnitOptions.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Stores/Registry.h"
#include "Platform/Text/StringUtils.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// The command with which the machine opens NUnit's files names the GUI runner; the console runner lies beside it.
String AutodetectNUnitPath() {
  const Os::TRegistry registry(Os::TRootKey::ClassesRoot);
  std::optional<Os::TRegistryValue> command = registry.Find(u"Applications\\nunit.exe\\shell\\Open\\command", u"");
  if (!command) command = registry.Find(u"NUnitTestProject\\shell\\Open\\command", u"");
  if (!command) return {};
  String program = command->Text;
  if (const size_t at = program.find(u" \"%1\""); at != String::npos) program.erase(at, 5);
  if (const size_t at = program.find(u"\\\\"); at != String::npos) program.erase(at, 1);
  program = StripQuotes(Trim(program));
  if (program.empty() || !Os::FileExists(program)) return {};
  const String console = Os::CombinePath(Os::ExtractFilePath(program), u"nunit-console.exe");
  return Os::FileExists(console) ? console : String();
}

}  // namespace

void TCZNUnitOptions::Describe(TClassBuilder<TCZNUnitOptions>& self) {
  self.Options({.Category = u"Unit Testing", .Name = u"NUnit", .Key = u"NUnit"});
  CZ_PROPERTIES(self, NUnitLocation, NUnit30Location);
}

String TCZNUnitOptions::Search(StringView name) const {
  if (name != u"NUnitLocation") return {};
  if (String found = AutodetectNUnitPath(); !found.empty()) return found;
  const String ours = Os::TPathUtils::GetAppPath() + u"DotNet/v4.0/nunit-console.exe";
  return Os::FileExists(ours) ? ours : String();
}

}  // namespace Norvik::DotNetFrameWork
