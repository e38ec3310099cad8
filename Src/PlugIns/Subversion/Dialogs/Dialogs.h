#pragma once

// The dialogs with which the pages fill their URL, path, folder and revision fields. Each takes the field's text and
// answers the new text when the user confirmed; the revision dialog answers the new revision, or the old one when
// cancelled. `action`, which may be null, expands the folders that the browsers start at.

#include "Core/Actions/Action.h"

namespace Norvik::SubversionPackage {

enum class TPathDialogType { pdtFiles, pdtFolders, pdtBoth };

/// Composes one repository URL, as a connection string. Nothing when it is cancelled or not valid.
std::optional<String> GetSubversionURL(const Core::TCZAction* action, StringView url);
/// An ordered list of URLs, separated by blanks; one with a blank is quoted.
std::optional<String> GetSubversionURLs(const Core::TCZAction* action, StringView urls);
/// An ordered list of files and folders, relative to the working folder where they can be.
std::optional<String> GetSubversionPaths(StringView paths, StringView workingFolder, TPathDialogType type,
                                         const Core::TCZAction* action);
/// One folder, relative to the working folder. A working folder that is not rooted raises `EXPPath`.
std::optional<String> GetSubversionFolder(StringView folder, const Core::TCZAction* action, StringView workingFolder);
/// "HEAD", "BASE", "COMMITTED", "PREV", a number as typed, or a date as "{yyyy-mm-dd}".
String GetRevision(StringView current);

}  // namespace Norvik::SubversionPackage
