#include "PlugIns/Subversion/Options/SubversionOptions.h"

#include "Platform/Crypto/PassPhrase.h"

namespace Norvik::SubversionPackage {

void TSubversionOptions::Describe(TClassBuilder<TSubversionOptions>& self) {
  self.Options({.Category = u"Version Control Systems", .Name = u"Subversion (SVN)", .Key = u"Subversion"});
  CZ_PROPERTY(self, SubversionLocation).With(TOptionKey{u"SubversionPath"});
  CZ_PROPERTIES(self, DefaultWorkFolder, DefaultUser);
  CZ_PROPERTY(self, DefaultPassword).With(TOptionKey{u"DefaultPwd"}).Encrypted(Crypto::TPassPhrase::Default);
  CZ_PROPERTIES(self, SubversionDebugLogging, NetworkCompression, MakeFilesReadOnly, DontChangeFiles, ConfigDir,
                Diff3Command, EditorCommand, DefaultRepository, AccessMethod, CustomTunnel, UseSSHTunnel, Host, Port,
                Path, Encoding, Quiet, ArgsFile);
}

}  // namespace Norvik::SubversionPackage
