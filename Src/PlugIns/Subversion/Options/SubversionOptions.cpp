#include "PlugIns/Subversion/Options/SubversionOptions.h"

#include "Platform/Crypto/PassPhrase.h"

namespace Norvik::SubversionPackage {

void TSubversionOptions::Describe(TClassBuilder<TSubversionOptions>& self) {
  using T = TSubversionOptions;
  self.Options({.Category = u"Version Control Systems", .Name = u"Subversion (SVN)", .Key = u"Subversion"});
  self.Property(u"SubversionLocation", &T::SubversionLocation).With(TOptionKey{u"SubversionPath"});
  self.Property(u"DefaultWorkFolder", &T::DefaultWorkFolder);
  self.Property(u"DefaultUser", &T::DefaultUser);
  self.Property(u"DefaultPassword", &T::DefaultPassword)
      .With(TOptionKey{u"DefaultPwd"})
      .Encrypted(Crypto::TPassPhrase::Default);
  self.Property(u"SubversionDebugLogging", &T::SubversionDebugLogging);
  self.Property(u"NetworkCompression", &T::NetworkCompression);
  self.Property(u"MakeFilesReadOnly", &T::MakeFilesReadOnly);
  self.Property(u"DontChangeFiles", &T::DontChangeFiles);
  self.Property(u"ConfigDir", &T::ConfigDir);
  self.Property(u"Diff3Command", &T::Diff3Command);
  self.Property(u"EditorCommand", &T::EditorCommand);
  self.Property(u"DefaultRepository", &T::DefaultRepository);
  self.Property(u"AccessMethod", &T::AccessMethod);
  self.Property(u"CustomTunnel", &T::CustomTunnel);
  self.Property(u"UseSSHTunnel", &T::UseSSHTunnel);
  self.Property(u"Host", &T::Host);
  self.Property(u"Port", &T::Port);
  self.Property(u"Path", &T::Path);
  self.Property(u"Encoding", &T::Encoding);
  self.Property(u"Quiet", &T::Quiet);
  self.Property(u"ArgsFile", &T::ArgsFile);
}

}  // namespace Norvik::SubversionPackage
