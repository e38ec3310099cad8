#pragma once

#include "Platform/Ui/Controls.h"

namespace Norvik::DelphiPackage {

/// The manifest of the Resource Compiler page, and what the Project page asks of it for a project file.
struct TManifestFile {
  Ui::TEdit* Field{nullptr};
  Ui::TCheck* Include{nullptr};

  /// Only while the field is empty: the project's "<name>Manifest.xml", or else that file written from the manifest
  /// of the project's compiled resources. What cannot be found or written leaves the field empty.
  void FindForProject(const String& projectFile);
  /// Writes the manifest of the project's compiled resources to the file of the field, or else of the project's name,
  /// keeping an old file as ".bak". Shows why, and changes nothing, when there is no manifest to write.
  void Regenerate(const String& projectFile);

 private:
  void Take(StringView file);
};

}  // namespace Norvik::DelphiPackage
