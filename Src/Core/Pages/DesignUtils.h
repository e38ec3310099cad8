#pragma once

// What designers and pages ask of the host: browsing, the computers of the network, and its editor for long texts.

#include "Core/Utils/HostSlot.h"
#include "Core/Variables/Expressions/StringExpand.h"
#include "Platform/Os/NetworkBrowser.h"
#include "Platform/Ui/Dialogs.h"

namespace Norvik::Core {

class TCZAction;

/// Dialogs that start at a text with variables in it. The expander or the action may be null. They answer whether the
/// user confirmed, and otherwise leave the new name as it is.
struct TUIFunctions {
  /// A new name without an extension gets that of the chosen filter entry. Several files each end with a line break.
  static bool BrowseForFile(const IStringExpand* expander, StringView currentFileName, String& newFileName,
                            StringView filter, StringView title, StringView defaultExt = {},
                            Ui::TOpenOptions options = {}, int helpContext = 0);
  static bool ActionBrowseForFile(const TCZAction* action, StringView currentFileName, String& newFileName,
                                  StringView filter, StringView title, StringView defaultExt = {},
                                  Ui::TOpenOptions options = {}, int helpContext = 0);
  /// The same for any file dialog, whose folder and file name it sets.
  static std::optional<String> Browse(const IStringExpand* expander, StringView currentFileName,
                                      Ui::TFileDialog dialog);

  static bool BrowseForDirectory(const IStringExpand* expander, StringView currentDir, String& newDir,
                                 StringView title);
  static bool ActionBrowseForDirectory(const TCZAction* action, StringView currentDir, String& newDir,
                                       StringView title);
};

/// The names of the computers on the network. It is empty until `Refresh`.
class TCZListComputers final : public TWeakReferencedObject {
 public:
  int GetCount() const { return FComputers.GetCount(); }
  String GetItem(int index) const { return FComputers.GetItem(index).Name; }
  void Refresh() { FComputers.Read(); }

 private:
  Os::TComputerList FComputers;
};
using ICZComputerList = TCZListComputers;

struct TTextFieldOptions {
  /// Whether references to variables are written between percent signs.
  bool UsePerc{true};
  bool UseCurrentForEvaluation{false};
  const IStringExpand* StringExpander{nullptr};
  int CursorPosition{-1};
};
using TEditTextFieldFunc = std::function<bool(Ui::TControl* owner, String& value, const TTextFieldOptions& options)>;
extern THostSlot<TEditTextFieldFunc> EditTextFieldFunc;

/// Edits a long text in the host's zoom editor. False when that is cancelled, or the host has none.
bool EditTextField(Ui::TControl* owner, String& value, const TTextFieldOptions& options);

}  // namespace Norvik::Core
