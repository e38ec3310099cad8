#pragma once

#include "Core/Variables/Expressions/StringExpand.h"
#include "Platform/Ui/Form.h"

namespace Norvik::Forms {

/// "File List": edits file names, one a line.
class TFileListEditor final : public Ui::TForm {
 public:
  /// `expander` expands the text at which browsing starts.
  explicit TFileListEditor(Ref<Core::IStringExpand> expander = nullptr);

  const String& GetTitle() const { return Caption; }
  void SetTitle(StringView title) { Caption = title; }
  TStringList GetFiles() const { return TStringList::FromText(FFiles.GetText()); }
  void SetFiles(const TStringList& files) { FFiles.SetText(files.GetText()); }

 private:
  void Browse();
  void AddEntry();

  const Ref<Core::IStringExpand> FExpander;
  Ui::TEdit& FFiles;
  Ui::TEdit& FEntry;
};

}  // namespace Norvik::Forms
