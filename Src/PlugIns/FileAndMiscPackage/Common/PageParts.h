#pragma once

#include "PlugIns/FileAndMiscPackage/Pages.h"

namespace Norvik::FilePackage {

inline constexpr TBrowseOptions AnyFile{.Filter = u"All Files (*.*)|*.*"};

/// The choice between a file spec and a file set, for the properties "UseFileSet", "FileSpec" and "FileSetName".
struct TFileSource {
  explicit TFileSource(TPageBuilder& page, StringView specCaption = u"File spec (eg C:\\MyDir\\*.exe)",
                       StringView setCaption = u"FileSet");

  Ui::TCheck& IsFileSpec;
  Ui::TEdit& FileSpec;
  Ui::TCheck& IsFileSet;
};

/// What a copy does about a target that exists.
struct TExistingFiles {
  explicit TExistingFiles(TPageBuilder& page, StringView readOnlyProperty = {});

  Ui::TGroup& Section;
  Ui::TCheck &Fail, &Skip, &Overwrite, &OverwriteReadOnly;
};

/// When the user checks `source` (or, with `when` false, clears it), `target` gets `value`.
void Implies(Ui::TCheck& source, bool when, Ui::TCheck& target, bool value);

/// The radio button for the value of an enumeration that has this name.
Ui::TCheck& Option(TPageBuilder& page, StringView property, StringView valueName, StringView caption);

/// One of the radio buttons around `plain`, each of which stands for a Boolean property of its own. Of several that are
/// set, the first is shown, and all stay as they are until the user chooses.
Ui::TCheck& FlagOption(TPageBuilder& page, Ui::TCheck& plain, StringView property, StringView caption);

}  // namespace Norvik::FilePackage
