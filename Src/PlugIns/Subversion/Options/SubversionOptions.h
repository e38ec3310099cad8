#pragma once

#include "Core/Options/OptionsService.h"
#include "PlugIns/Subversion/Common/Repository.h"

namespace Norvik::SubversionPackage {

using namespace Core;

/// Where svn lives, what new actions start with, and whether the command line is logged. The machine's.
class TSubversionOptions final : public TCZOptionsObject {
  CZ_CLASS(TSubversionOptions, TCZOptionsObject)
 public:
  /// The folder of svn.
  String SubversionLocation;
  String DefaultWorkFolder;
  String DefaultUser;
  String DefaultPassword;
  bool SubversionDebugLogging{false};
  TSVNCompressionLevel NetworkCompression{TSVNCompressionLevel::cl0};
  bool MakeFilesReadOnly{false};
  bool DontChangeFiles{false};
  String ConfigDir;
  String Diff3Command;
  String EditorCommand;
  /// A URL.
  String DefaultRepository;
  // The parts from which a page composes DefaultRepository.
  TSVNAccessMethod AccessMethod{TSVNAccessMethod::amFile};
  String CustomTunnel;
  bool UseSSHTunnel{false};
  String Host;
  int32_t Port{0};
  String Path;
  String Encoding;
  bool Quiet{false};
  String ArgsFile;
};
using ICZSubversionOptions = TSubversionOptions;

/// Null while the package has not registered them.
inline Ref<ICZSubversionOptions> SubversionOptions() { return GetOptions<TSubversionOptions>(); }

}  // namespace Norvik::SubversionPackage
