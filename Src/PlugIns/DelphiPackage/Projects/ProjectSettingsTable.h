#pragma once

// The compile's switches as every generation of project file keeps them: one table that names each switch as each
// generation does, and one walk over it that all settings loaders share. A loader only says how its file gives the
// text of a name, and reads what its file keeps in a form of its own.

#include <optional>

#include "PlugIns/DelphiPackage/Compile/CompilerOptions.h"

namespace Norvik::DelphiPackage {

/// The generations of project file, oldest first: the ".dof" of Delphi 3 to 7, the ".bdsproj" of Delphi 2005 and
/// 2006, the ".dproj" of Delphi 2007 and that of Delphi 2009 and later.
enum class TProjectFileKind { Dof, Bdsproj, Dproj2007, Dproj };

/// One project file, as a settings loader reads it.
class TSettingsSource {
 public:
  explicit TSettingsSource(TProjectFileKind kind) : FKind(kind) {}
  virtual ~TSettingsSource() = default;

  TProjectFileKind Kind() const { return FKind; }

  /// The trimmed text of a setting of the group by this file's name for it; nothing when the file does not set it.
  virtual std::optional<String> Text(TCZUseProjectSetting group, StringView name) const = 0;
  /// A text that may be a list: the ".dproj" of Delphi 2009 and later merges it along the configuration's parents.
  virtual String List(TCZUseProjectSetting group, StringView name, StringView fallback) const;
  /// A warning's state by this file's name for it; the older files know only on and off.
  virtual TCodeGearTriState Warning(StringView name, TCodeGearTriState fallback) const;
  /// What the file keeps of the group in a form of its own; read after the group's rows of the table.
  virtual void LoadOwn(TCZUseProjectSetting group, TDelphiCompilerOptions& options) const = 0;

  /// "1" or "true" in any case; any other text is false.
  bool Bool(TCZUseProjectSetting group, StringView name, bool fallback) const;
  /// The default when the text is not a number.
  int Int(TCZUseProjectSetting group, StringView name, int fallback) const;
  /// "true" and "false" as the Boolean, a number as the number, the default for any other text.
  int Number(TCZUseProjectSetting group, StringView name, int fallback) const;

 private:
  TProjectFileKind FKind;
};

/// Fills each group of `settings` from `source`, in the order compiler, linker, directories, packages, and then the
/// compiler's warnings. What is set before a failure stays set.
void LoadProjectSettings(const TSettingsSource& source, TCZUseProjectSettings settings,
                         TDelphiCompilerOptions& options);

// The rules that several generations share.
/// 1, 2, 4, 8 (and 16 where the compiler has it) pick the alignment; any other number leaves it.
void SetRecordFieldAlign(TDelphiCompilerOptions& options, int alignment, bool has16);
void SetLinkerOutput(TDelphiCompilerOptions& options, TLinkerOutputType type, bool includeNamespaces,
                     bool exportAllSymbols, bool generateHPP);
/// DCC_CBuilderOutput and DCC_ImageBase, which both generations of ".dproj" keep alike.
void LoadDprojLinker(const TSettingsSource& source, TDelphiCompilerOptions& options);

constexpr StringView DefaultUnitAliases = u"WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE;";

}  // namespace Norvik::DelphiPackage
