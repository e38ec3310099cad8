#pragma once

// What the compiler action and its adapters share: the targets, the debug information and the settings that only one
// compiler has.

#include "Core/Process/SwitchTable.h"
#include "Core/Serialization/SerializableObject.h"

namespace Norvik::JavaPackage {

using namespace Core;

/// The virtual machine to compile for; `jtDefault` gives no -target.
CZ_ENUM(TJavaTarget, jtDefault, jt11, jt12, jt13, jt14, jt15, jt16, jt17, jt18);
/// "1.1" to "1.8"; empty for `jtDefault`.
String JavaTargetText(TJavaTarget target);

CZ_ENUM(TJavaDebugOption, doSource, doLines, doVars);
using TJavaDebugOptions = TSet<TJavaDebugOption>;

/// What an adapter may support. The command line asks only about the encoding, the debug forms and the target.
CZ_ENUM(TCZJavaCompilerOption, coAssertions, coClassPath, coDebug, coDebugNone, coDebugOptions, coWarnings,
        coSourcePath, coEncoding, coJVMOptions, coVerbose, coDeprecation, coTarget, coBootClassPath, coExtDirs);
using TCZJavaCompilerOptions = TSet<TCZJavaCompilerOption>;

/// The switches of one compiler beyond the common ones; a child of the action that it belongs to.
class TCZJavaCompilerSettings : public TSerializableObject {
  CZ_CLASS(TCZJavaCompilerSettings, TSerializableObject)
 public:
  /// The switches, each after a blank.
  virtual String GetCommandLine() const = 0;
};
using ICZJavaCompilerSettings = TCZJavaCompilerSettings;

class TCZJikesCompilerSettings final : public TCZJavaCompilerSettings {
  CZ_CLASS(TCZJikesCompilerSettings, TCZJavaCompilerSettings)
 public:
  bool NoLineNumberTable{false};
  bool IncrementalMode{false};
  bool NoByteCodeCompiler{false};
  bool EmacErrorReporting{false};
  String DependancyReportFile;
  bool ListErrorsInEmacsFormat{false};
  bool FullDependancyNoZip{false};
  String KeyWordMap;
  bool GenerateMakeFileDependancies{false};
  bool Pedantic{false};
  int32_t TabValue{-1};  // stored only
  bool FullDependancyInclZip{false};
  bool CautionsAsErrors{false};
  bool DoNotDiscardComments{false};

  String GetCommandLine() const override;
};

class TCZBorlandJavaCompilerSettings final : public TCZJavaCompilerSettings {
  CZ_CLASS(TCZBorlandJavaCompilerSettings, TCZJavaCompilerSettings)
 public:
  String Exclude;
  bool Quiet{false};
  bool Obfuscate{false};

  String GetCommandLine() const override;
};

}  // namespace Norvik::JavaPackage
