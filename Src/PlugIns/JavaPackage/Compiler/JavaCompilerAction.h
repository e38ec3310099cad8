#pragma once

#include "PlugIns/JavaPackage/Compiler/CompilerSettings.h"
#include "PlugIns/JavaPackage/Package.h"

namespace Norvik::JavaPackage {

/// Compiles Java sources with the compiler of a JDK of the options. It holds what all compilers share, and the settings
/// of the JDK's own compiler as its child; the adapter of the JDK's compiler type makes the command line and runs it.
class TCZJavaCompilerAction final : public TCZAction {
  CZ_CLASS(TCZJavaCompilerAction, TCZAction)
 public:
  String BaseDirectory;
  bool GetAssertions() const { return FAssertions; }
  /// Only a target of 1.4 or later keeps assertions.
  void SetAssertions(bool assertions) { FAssertions = assertions && FTarget >= TJavaTarget::jt14; }
  String ClassPath;
  bool DisableWarnings{true};
  String DestDirectory;
  String SourcePath;
  String Encoding;
  String JVMOptions;
  bool Verbose{false};
  bool Deprecation{false};
  String BootClassPath;
  String ExtDirs;
  TJavaDebugOptions DebugOptions{TJavaDebugOption::doSource, TJavaDebugOption::doLines};
  String AdditionalArgs;
  String SourceFiles;
  TJavaTarget GetTarget() const { return FTarget; }
  /// A target below 1.4 clears Assertions.
  void SetTarget(TJavaTarget target);
  String JDK;
  /// The JDK's compiler type when the settings were made or stored.
  String CompilerType;

  const Ref<ICZJavaCompilerSettings>& GetCompilerSettings() const { return FCompilerSettings; }
  /// Takes the compiler type of the action's JDK.
  void SetCompilerSettings(Ref<ICZJavaCompilerSettings> settings);

  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;
  void Loaded() override;

 protected:
  void Create() override;
  void CreateIn(ISerializable* parent) override;
  bool Execute() override;
  bool Validate(ICZActionValidationError& error) override;

 private:
  bool FAssertions{true};
  TJavaTarget FTarget{TJavaTarget::jt14};
  Ref<ICZJavaCompilerSettings> FCompilerSettings;
};

}  // namespace Norvik::JavaPackage
