/*
 * Builds the details page that the copy and move actions share. Most controls are bound to a
 * property by its name; the choice for existing files is translated by hand when the page is read
 * or written. An update handler keeps the folder and force boxes in line with recursion and
 * wildcards.
 */
#include "Core/Pages/DesignUtils.h"
#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"
#include "PlugIns/FileAndMiscPackage/Files/CopyMoveAction.h"

namespace Norvik::FilePackage {
namespace {

// Starts from what the edit holds now, cut down to its folder part when a folder is wanted. A
// cancelled dialog leaves the edit alone.
void BrowseForTarget(TPageBuilder& page, Ui::TEdit& target, bool isFolder) {
  String chosen;
  const bool isChosen =
      isFolder
          ? TUIFunctions::ActionBrowseForDirectory(page.Action(), Os::ExtractFilePath(target.GetText()), chosen,
                                                   u"Select Destination Directory")
          : TUIFunctions::ActionBrowseForFile(page.Action(), target.GetText(), chosen, AnyFile.Filter, AnyFile.Title);
  if (isChosen) target.Type(chosen);
}

}  // namespace

void CopyFrame(TPageBuilder& page) {
  auto& action = page.Subject<TCustomCopyFilesAction>();
  // An action without this property gets no Recurse box, and `recurse` below stays null.
  const bool canRecurse = TBoundProperty::Find(action, u"Recurse").has_value();

  page.Name(u"Details");
  page.Section(u"Source");
  Ui::TEdit& source = page.File({}, u"FileSpec", AnyFile);
  source.Hint = u"Source Files";
  page.Section(u"Destination");
  Ui::TEdit& target = page.Text({}, u"Target");
  target.Hint = u"Destination";

  const TExistingFiles existing(page, u"OverwriteReadOnly");
  page.OnRead += [existing, &action] {
    (action.Overwrite ? existing.Overwrite : action.FailIfExists ? existing.Fail : existing.Skip).SetChecked(true);
  };
  // Three choices are kept in two flags: Fail sets only FailIfExists, Overwrite sets only
  // Overwrite, and Skip clears both.
  page.OnWrite += [existing, &action] {
    action.FailIfExists = existing.Fail.IsChecked();
    action.Overwrite = existing.Overwrite.IsChecked();
  };

  page.Section(u"Options");
  Ui::TCheck& isFolder = page.Check(u"Destination is a directory", u"TargetIsDir");
  Ui::TCheck& force = page.Check(u"Force directories (create directory structure)", u"Force");
  page.Check(u"Clear attributes", u"ClearAttributes");
  Ui::TCheck* recurse = canRecurse ? &page.Check(u"Recurse", u"Recurse") : nullptr;
  page.Check(u"Fail if zero files " + action.Verb().Past, u"FailIfZeroFiles");
  page.Check(u"Log files " + action.Verb().Past, u"LogFilesAffected");

  target.AddButton(u"...", u"Browse", [&] { BrowseForTarget(page, target, isFolder.IsChecked()); });
  // `recurse` is captured by value because the pointer is a local of this function, whereas the
  // other names refer to controls of the page. Wildcards tick the folder box again at each update;
  // recursion ticks both boxes and also locks them.
  page.OnUpdate([&, recurse] {
    const bool recurses = recurse && recurse->IsChecked();
    if (recurses || Os::HasWildcards(source.GetText())) isFolder.SetChecked(true);
    if (recurses) force.SetChecked(true);
    isFolder.Enabled = force.Enabled = !recurses;
  });
}

}  // namespace Norvik::FilePackage
