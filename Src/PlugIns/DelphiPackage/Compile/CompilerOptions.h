#pragma once

// The compiler switches of a compile, stored as the action's child, and the builder of the option file that the
// command-line compiler reads beside the project.

#include <array>
#include <functional>

#include "Core/Serialization/SerializableObject.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Rtl/StringList.h"
#include "PlugIns/DelphiPackage/Versions/CompilerVersions.h"

namespace Norvik::DelphiPackage {

using namespace Core;

CZ_ENUM(TMapFileType, mfNone, mfSegments, mfPublics, mfDetailed);
CZ_ENUM(TLinkerOutputType, loGenerateDCU, loGenerateCOBJ, loGenerateCPlusObj, loGenerateAllCBuilder);

/// The folders that the compiler writes into, each as the action judged it before the option file is built: nothing
/// where its option is blank or expands to nothing. A relative one is the project folder's.
struct TOutputFolders {
  std::optional<Os::TGuardedPath> Output, Units, BPL, DCP, OBJ, BPI, HPP;
};

/// What `GenerateCFG` needs of the compile around it.
struct TCFGContext {
  TCompilerVersion Version;
  TPlatform Platform;
  String ProjectFile;
  /// The action's expansion of a property text; raises on failure.
  std::function<String(StringView)> Expand;
  /// The same for a switch that is left out when its text does not expand: logs why, and answers nothing.
  std::function<std::optional<String>(StringView label, StringView text)> TryExpand;
  std::function<bool(StringView)> IsDefined;
  /// Lets "OnGenerateCFG" change the library path; answers the new one, or nothing.
  std::function<std::optional<String>(StringView)> OnGenerateCFG;
  /// The output folders, which come from the action: the option file names them only as they were judged.
  TOutputFolders Folders;
  /// The switches of the platform's SDK, which come from the action.
  std::vector<String> SDKLines;
  /// The directories that the project's settings file gives, for the options that always take them from there.
  /// Raises when the file cannot be read.
  std::function<Ref<class TDelphiCompilerOptions>()> ProjectDirectories;
};

class TDelphiCompilerOptions final : public TSerializableObject {
  CZ_CLASS(TDelphiCompilerOptions, TSerializableObject)
 public:
  TDelphiCompilerOptions();

  bool Optimisation{true};
  TFieldAlign RecordFieldAlign{TFieldAlign::fa8};
  bool StackFrames{false};
  bool SafeDivide{false};
  bool VarStringChecks{true};
  bool BoolEval{false};
  bool ExtendedSyntax{true};
  bool TypedPointers{false};
  bool OpenStrings{true};
  bool HugeStrings{true};
  bool AssignableConst{false};
  bool StringChecks{true};
  bool RangeChecking{false};
  bool IOChecking{true};
  bool OverflowChecking{false};
  bool DebugInfo{true};
  bool LocalSymbols{true};
  bool ReferenceInfo{true};
  bool DefinitionsOnly{true};
  bool Assertions{true};
  bool UseDebugDCU{false};
  TCZInlining Inlining{TCZInlining::inOn};
  bool ShowHints{true};
  bool ShowWarnings{true};
  TMapFileType Mapfile{TMapFileType::mfNone};
  bool ConsoleApp{false};
  bool IncludeTD32{false};
  bool ExternalTD32{true};
  bool IncludeRemoteSymbols{false};
  TLinkerOutputType LinkerOutput{TLinkerOutputType::loGenerateDCU};
  bool IncludeNamespaces{false};
  bool ExportAllSymbols{false};
  bool GenerateHPP{false};
  uint32_t MinStackSize{16384};
  uint32_t MaxStackSize{1048576};
  uint32_t ImageBase{0x400000};
  String ExeDescription;
  String OutputDir, UnitOutputDir, BPLOutputDir, DCPOutputDir, BPIOutputDir, HPPOutputDir, OBJOutputDir;
  String Conditionals;
  String SearchPath;
  String LibraryPath;
  String UnitAliases{u"WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE;"};
  String Packages;
  bool UsePackages{false};
  bool AlwaysUseDOFSearchPath{false};
  bool AlwaysUseDelphiLibraryPath{false};
  bool AlwaysUseConditionalsFromDOF{false};
  TStringList CompilerWarnings;
  String NamespacePrefixes;
  String DefaultNamespace;
  bool GenerateDocumentation{false};
  bool EmitRuntimeTypeInformation{false};
  TFrameWorkType FrameworkType{TFrameWorkType::None};
  String CustomVCLStyles;

  // Not stored: filled by settings loaders or by the action.
  TCodeGearTriState WarningsLevel{TCodeGearTriState::wsTrue};
  bool NoConfig{false};
  String ProjectIcon;
  /// The project's SDK of each platform, by the platform's ordinal.
  std::array<String, 7> PlatformSDKs;

  bool GetAlignFields() const { return RecordFieldAlign != TFieldAlign::fa1; }
  void SetAlignFields(bool align) { RecordFieldAlign = align ? TFieldAlign::fa8 : TFieldAlign::fa1; }

  /// Appends the option lines. Raises for what cannot be expanded or created.
  void GenerateCFG(const TCFGContext& context, TStringList& lines) const;
};

/// The namespaces with the defaults of the platform and framework added.
String EnsureNamespaces(StringView namespaces, TFrameWorkType framework, TPlatform platform);

}  // namespace Norvik::DelphiPackage
