#pragma once

#include "PlugIns/DotNetFrameWork/Base/ToolOptions.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TNDocVersion, NDoc12, NDoc13);
/// What an action documents, and in which format.
CZ_ENUM(TNDocMode, ndocUseProjectFile, ndocAssemblies, ndocFindAssemblies);
CZ_ENUM(TDocumenter, docDefault, docHtmlHelp2, docJavaDoc, docLaTeX, docLinearHtml, docMSDN, docMSDN2003, docXML,
        docVSDotNet2003);

/// Where this machine keeps the consoles of NDoc 1.2 and 1.3.
class TCZNDocOptions final : public TCZToolLocationOptions {
  CZ_CLASS(TCZNDocOptions, TCZToolLocationOptions)
 public:
  String NDocLocation;
  String NDoc13Location;
  /// Edited and stored only.
  TNDocVersion DefaultNDocVer{TNDocVersion::NDoc12};

  String GetNDocLocation() const { return Location(u"NDocLocation"); }
  String GetNDoc13Location() const { return Location(u"NDoc13Location"); }

  void SaveOptions(ICZOptionsWriter& writer) override;

 protected:
  void CompleteLoading(ICZOptionsReader& reader) override;
};
using ICZNDocOptions = TCZNDocOptions;
inline Ref<ICZNDocOptions> NDocOptions() { return GetOptions<TCZNDocOptions>(); }

}  // namespace Norvik::DotNetFrameWork
