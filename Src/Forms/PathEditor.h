#pragma once

// The editor of a list of paths that is kept in one text.

#include "Core/Pages/PageBuilder.h"

namespace Norvik::Forms {

enum class TCZPathEditOptions { poSelectDir, poSelectFile };
enum class TBrowseButton { Shown, Hidden };

/// Shows one row for each path, and on OK joins them again, without the empty ones at the start. `action`, which may be
/// null, expands the hints. `fileSpec` is the filter of the file dialog.
bool EditPath(const Core::TCZAction* action, String& path, StringView caption, StringView title, StringView fileSpec,
              int helpContext, char16_t separator, TCZPathEditOptions options,
              TBrowseButton browseButton = TBrowseButton::Shown);

struct TPathListOptions {
  StringView Caption{u"Search path"};
  StringView Title{u"  Ordered List of Search Paths"};
  StringView FileSpec;
  int HelpContext{0};
  char16_t Separator = u';';
  TCZPathEditOptions Browse{TCZPathEditOptions::poSelectDir};
  TBrowseButton BrowseButton{TBrowseButton::Shown};
};

/// A page's line for such a text, with a button that opens the editor.
Ui::TEdit& PathList(Core::TPageBuilder& page, StringView caption, StringView property,
                    const TPathListOptions& options = {});

}  // namespace Norvik::Forms
