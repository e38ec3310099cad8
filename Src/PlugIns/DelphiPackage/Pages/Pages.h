#pragma once

// The pages, property editors and wizard of the package, which only a host with a user interface registers.

#include "Core/Options/OptionsService.h"
#include "Core/Pages/PageBuilder.h"
#include "PlugIns/DelphiPackage/Package.h"
#include "PlugIns/DelphiPackage/Pages/EditFrame.h"

namespace Norvik::DelphiPackage {

// The compiler action's pages, in the order of their tabs.
void DelphiProjectPage(TPageBuilder& page);
void DelphiCompilerPage(TPageBuilder& page);

/// The property editors of the compiler action.
void RegisterCompilerEditors();
/// Registers the editors, the wizard and the page of the Pascal Analyzer options: for a host of the IDE kind only. The
/// pages of the actions come with their rows.
void RegisterUserInterface();

// Shared parts

/// Which versions a version list offers, each by its product name and carrying its ordinal.
enum class TVersionChoice {
  Delphi,         ///< Delphi 3 to 7, then Delphi 2005 to 13
  DelphiThenBCB,  ///< the same, then C++ Builder 3 to 6
};
std::vector<Ui::TItem> VersionItems(TVersionChoice choice);
/// The system's languages by name, for a property that holds a locale id, with the id in hexadecimal beside them. A
/// locale that the system lacks selects nothing, and is kept.
Ui::TChoice& LocaleChoice(TPageBuilder& page, StringView caption, StringView property);

// CompilerPages: those of the compile that follow its Project and Compiler pages.
void DelphiLinkerFrame(TPageBuilder& page);
void DelphiDirFrame(TPageBuilder& page);
void DelphiVersionInfoFrame(TPageBuilder& page);
void DelphiResourceCompilerFrame(TPageBuilder& page);
void PlatformSDKFrame(TPageBuilder& page);
void CBuilderOutputFrame(TPageBuilder& page);

// Options

/// "General Options", then the six pages of library paths, newest versions first.
TOptionPages DelphiOptionPages();

// PascalAnalyzer
void PALActionFrame(TPageBuilder& page);
void PALOptionsFrame(TPageBuilder& page);

// ProjectGroups
void BPGFileIteratorFrame(TPageBuilder& page);

// ResourceCompiler
void ResourceCompilerFrame(TPageBuilder& page);
/// Of the script file and the compiler version.
void RegisterResourceCompilerEditors();

// Wizard
/// "Change Delphi Compiler Version", with the host's wizard service.
void RegisterVersionWizard();

// UnitTests
void DUnitFrame(TPageBuilder& page);
void DUnitXFrame(TPageBuilder& page);

}  // namespace Norvik::DelphiPackage
