/*
 * Builds the property pages of the svn actions. A frame function gets a page builder, adds
 * controls by caption and property name, and leaves handlers behind that run later, on clicks,
 * reads, writes and validation. Most frames go through DetailsPage, which puts path and work
 * folder first and then calls back for the rest, so later fields can find the work folder by name.
 * The handlers hold the page and its controls by reference and must not outlive them.
 */
#include "Core/Pages/DesignUtils.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "PlugIns/Subversion/Actions/BaseAction.h"
#include "PlugIns/Subversion/Common/SubversionUrl.h"
#include "PlugIns/Subversion/Dialogs/Dialogs.h"
#include "PlugIns/Subversion/Pages.h"

namespace Norvik::SubversionPackage {
namespace {

using namespace Ui;

constexpr StringView AllFilesFilter = u"All Files (*.*)|*.*";

/// Whether the first page shows Path, which some actions do not take.
enum class TPathField { Shown, Hidden };

/// What the two buttons of a Path, Source or Destination field open.
enum class TButtons {
  None,
  /// The file and folder list, and the URL list.
  PathsAndUrls,
  // The list stays usable while the text holds a variable; the folder dialog and the URL builder
  // do not.
  UrlsOnly,
  /// The folder dialog, and the URL builder.
  FolderAndUrl,
  FolderOnly,
  UrlOnly,
};

bool Publishes(TPageBuilder& page, StringView property) {
  return TBoundProperty::Find(page.Subject(), property).has_value();
}

/// The work folder as it is typed on the page.
String TypedWorkFolder(TPageBuilder& page) {
  // The typed text may be ahead of the stored value until the page is written, so it comes first.
  // The stored one serves a page without such a field.
  if (TEdit* edit = page.Controls().TryFind<TEdit>(u"WorkFolder")) return edit->GetText();
  return page.Subject<TCZSubversionBaseAction>().WorkFolder;
}

// Condition of the buttons that pick a single folder or URL. Their dialogs get the text as typed,
// so a variable would reach them unexpanded.
bool HoldsNoVariable(const TEdit& edit) { return !CZStringContainsVariable(edit.GetText()); }

/// The files and folders of the file and folder list, for the field.
void PickPaths(TPageBuilder& page, TEdit& edit) {
  // A dialog that returns nothing leaves the field as it is; the folder and URL pickers follow the
  // same rule.
  if (const auto paths =
          GetSubversionPaths(edit.GetText(), TypedWorkFolder(page), TPathDialogType::pdtBoth, page.Action())) {
    edit.Type(*paths);
  }
}

/// A folder of the folder dialog, for the field.
void PickFolder(TPageBuilder& page, TEdit& edit) {
  if (const auto folder = GetSubversionFolder(edit.GetText(), page.Action(), TypedWorkFolder(page))) edit.Type(*folder);
}

void AddUrlListButton(TPageBuilder& page, TEdit& edit) {
  edit.AddButton(u"URLs...", u"Subversion URL Dialog", [&page, &edit] {
    if (const auto urls = GetSubversionURLs(page.Action(), edit.GetText())) edit.Type(*urls);
  });
}

TButton& AddUrlBuilderButton(TPageBuilder& page, TEdit& edit) {
  TButton& button = edit.AddButton(u"URL...", u"Subversion URL Builder", [&page, &edit] {
    if (const auto url = GetSubversionURL(page.Action(), edit.GetText())) edit.Type(*url);
  });
  button.EnableWhen([&edit] { return HoldsNoVariable(edit); });
  return button;
}

TButton& AddFolderDialogButton(TPageBuilder& page, TEdit& edit) {
  TButton& button =
      edit.AddButton(u"Folder...", u"Subversion Folder Dialog", [&page, &edit] { PickFolder(page, edit); });
  button.EnableWhen([&edit] { return HoldsNoVariable(edit); });
  return button;
}

void AddButtons(TPageBuilder& page, TEdit& edit, TButtons buttons) {
  switch (buttons) {
    case TButtons::None: break;
    case TButtons::PathsAndUrls:
      edit.AddButton(u"...", u"Subversion File/Folder Dialog", [&page, &edit] { PickPaths(page, edit); });
      AddUrlListButton(page, edit);
      break;
    case TButtons::UrlsOnly: AddUrlListButton(page, edit); break;
    case TButtons::FolderAndUrl:
      AddFolderDialogButton(page, edit);
      AddUrlBuilderButton(page, edit);
      break;
    case TButtons::FolderOnly: AddFolderDialogButton(page, edit); break;
    case TButtons::UrlOnly: AddUrlBuilderButton(page, edit); break;
  }
}

/// A field of a property that the action may not publish; then it is hidden and edits nothing.
TEdit& TargetField(TPageBuilder& page, StringView caption, StringView property, TButtons buttons) {
  // An action without the property gets a field with an empty property name, which is tied to
  // nothing. Making it anyway lets callers use the returned reference without a test.
  const bool published = Publishes(page, property);
  TEdit& edit = page.Text(caption, published ? property : StringView());
  // Set by hand, so that a lookup by name works for the unbound field too.
  edit.Name = property;
  edit.Visible = published;
  AddButtons(page, edit, buttons);
  return edit;
}

void Revision(TPageBuilder& page) {
  TEdit& edit = page.Text(u"Revision :", u"Revision");
  edit.AddButton(u"...", u"Select Revision", [&edit] {
    // GetRevision returns plain text and not an optional, so equal text is taken as no change and
    // the field is left alone.
    if (const String revision = GetRevision(edit.GetText()); revision != edit.GetText()) edit.Type(revision);
  });
}

void Login(TPageBuilder& page) {
  page.Text(u"User name :", u"UserName");
  page.Password(u"Password :", u"Password");
}

void CommitMessage(TPageBuilder& page) { page.Lines(u"Commit message", u"Comment"); }

/// The work folder is needed only while the action is not one on the server.
void ServerSide(TPageBuilder& page, StringView caption, StringView property, StringView note) {
  // WorkFolder must be on the page already, because Find runs now and not on the click: call this
  // after BaseFields. Disabling the folder agrees with the checks marked UnlessServerSide, which
  // then accept an empty one.
  TCheck& box = page.Check(caption, property);
  page.Note(note);
  page.EnabledWhen(page.Find(u"WorkFolder"), [&box] { return !box.IsChecked(); });
}

/// Path and work folder, which every first page but that of Pin Externals has.
void BaseFields(TPageBuilder& page, StringView pathCaption, TButtons pathButtons, bool pathShown = true) {
  page.Name(u"Command Options");
  TEdit& path = TargetField(page, pathCaption, u"Path", pathButtons);
  // Both have to agree. Hidden can hide a published Path, as on the page of Copy; Shown cannot
  // bring up a Path that the action lacks.
  path.Visible = path.Visible && pathShown;
  page.Folder(u"Work folder :", u"WorkFolder", u"Select Work Folder");
}

void StatusFields(TPageBuilder& page) {
  page.Check(u"Show updates (--show-updates)", u"ShowUpdates");
  page.Check(u"Verbose (--verbose)", u"Verbose");
  page.Check(u"No ignore (--no-ignore)", u"NoIgnore");
  page.Check(u"Subversion 1.6 or higher", u"SubVersion16OrHigher");
  const std::vector<TItem> conditions = {u"",
                                         u"Total Items Modified",
                                         u"Total Items Unmodified",
                                         u"Total Items Added",
                                         u"Total Items Deleted",
                                         u"Total Items in Conflict",
                                         u"Total Items related to Externals Definition",
                                         u"Total Items Ignored",
                                         u"Total Items Not Under Version Control",
                                         u"Total Items Missing",
                                         u"Total Items with Type Mismatch",
                                         u"Total Properties Modified",
                                         u"Total Properties UnModified",
                                         u"Total Properties in Conflict",
                                         u"Total Items Unlocked",
                                         u"Total Items Locked",
                                         u"Total Items with History with Commit",
                                         u"Total Items Switched",
                                         u"Total Items with Newer Revisions"};
  const std::vector<TItem> comparisons = {u"Less than", u"Less than or Equal", u"Equal", u"Greater than",
                                          u"Greater than or Equal"};
  page.Group(u"Fail action if", [&] {
    // The digit completes three property names: row 2 edits FailCond2, FailLogic2 and
    // FailCondCount2. Another row needs its three properties on the action first.
    for (const StringView row : {u"1", u"2", u"3", u"4"}) {
      page.Row([&] {
        page.Choice({}, u"FailCond" + row, conditions);
        page.Choice({}, u"FailLogic" + row, comparisons);
        page.Number({}, u"FailCondCount" + row, 0, 10000);
      });
    }
  });
  page.Radios(u"Comparison logic", u"FailComparisonLogicAND", {{u"AND terms", true}, {u"OR terms", false}});
}

void InfoFields(TPageBuilder& page) {
  TEdit& path = page.Text(u"Path :", u"Path");
  path.AddButton(u"Folder...", u"Select Path",
                 [&page, &path] {
                   // A copy, since the dialog puts its choice into it; the field changes only when
                   // the dialog returns true.
                   String folder = path.GetText();
                   const String work = TypedWorkFolder(page);
                   const String start = folder.empty() ? work : folder;
                   if (TUIFunctions::ActionBrowseForDirectory(page.Action(), start, folder, u"Select Path")) {
                     // With work folder /wc, choosing /wc/src types src, which svn resolves from
                     // the work folder it starts in. The trailing delimiter marks wc as a folder
                     // and not as a file of its parent. Without a work folder the full path is
                     // typed.
                     path.Type(work.empty() ? folder
                                            : Os::TPathUtils::ExtractRelativePath(
                                                  folder, Os::IncludeTrailingPathDelimiter(work)));
                   }
                 })
      .EnableWhen([&path] { return HoldsNoVariable(path); });
  AddUrlBuilderButton(page, path);
  page.Folder(u"Work folder :", u"WorkFolder", u"Select Work Folder");
  Revision(page);
  struct TTarget {
    StringView Caption, Property;
  };
  // One variable field per row: "Node kind" edits NodeTargetVariable. A new target needs a row
  // here and a property of that name on the action.
  constexpr TTarget targets[] = {
      {u"Path :", u"PathTargetVariable"},
      {u"URL :", u"URLTargetVariable"},
      {u"Repository UUID :", u"UUIDTargetVariable"},
      {u"Repository root :", u"RootTargetVariable"},
      {u"Node kind :", u"NodeTargetVariable"},
      {u"Repository revision :", u"RevisionTargetVariable"},
      {u"Last change author :", u"AuthorTargetVariable"},
      {u"Last change date :", u"ChangedTargetVariable"},
      {u"Last change revision :", u"ChangedRevisionTargetVariable"},
  };
  page.Group(u"Target variables", [&] {
    for (const TTarget& target : targets) page.Variable(target.Caption, target.Property);
  });
  Login(page);
}

/// Source is only Relocate's: without it the field is empty and disabled, and the stored Source stays.
void SwitchFields(TPageBuilder& page) {
  TEdit& path = page.Text(u"Path :", u"Path");
  path.AddButton(u"...", u"Subversion File/Folder Dialog", [&page, &path] {
    // Looked up on the click, because the box is made further down. A plain switch picks one
    // folder; a relocate can take several files and folders.
    if (!page.Find<TCheck>(u"Relocate").IsChecked()) {
      PickFolder(page, path);
    } else {
      PickPaths(page, path);
    }
  });
  AddUrlListButton(page, path);
  page.Folder(u"Work folder :", u"WorkFolder", u"Select Work Folder");
  AddButtons(page, page.Text(u"Destination :", u"Destination"), TButtons::UrlOnly);
  Revision(page);
  TCheck& box = page.Check(u"Relocate", u"Relocate");
  // Bound to no property: the field is empty while Relocate is off, and a bound field would write
  // that over the stored Source. The handlers below read and write it instead.
  TEdit& source = page.Text(u"Source :", {});
  source.Name = u"Source";
  AddUrlBuilderButton(page, source);
  page.EnabledWhen(source, box);
  // The captured names are references to objects of the page, so they stay valid after this
  // function returns.
  const auto showSource = [&page, &source, &box] {
    // Checking the box again loads the stored Source, not text typed since the last write.
    source.SetText(box.IsChecked() ? page.Subject<TCZSubversionBaseAction>().Source : String());
  };
  page.OnRead += showSource;
  box.OnClick += showSource;
  // The test keeps the empty text of a cleared box away from Source.
  page.OnWrite += [&page, &source, &box] {
    if (box.IsChecked()) page.Subject<TCZSubversionBaseAction>().Source = source.GetText();
  };
  Login(page);
}

void GenericFields(TPageBuilder& page) {
  page.Combo(u"Subversion command", u"SubVersionCommand",
             {u"checkout", u"update",   u"commit",  u"add",      u"rm",      u"import",  u"status",  u"info",
              u"revert",   u"resolved", u"cleanup", u"proplist", u"propget", u"propset", u"propdel", u"propedit",
              u"diff",     u"log",      u"cp",      u"mv",       u"switch",  u"merge",   u"mkdir"});
  page.Lines(u"Command line", u"CommandLine");
  Login(page);
}

/// The first page of most actions: path and work folder, then what `fields` adds.
void DetailsPage(TPageBuilder& page, StringView pathCaption, TPathField path, const std::function<void()>& fields) {
  BaseFields(page, pathCaption, TButtons::PathsAndUrls, path == TPathField::Shown);
  // Called at once, so the lambdas of the frames may refer to locals of their caller. Handlers
  // that they add run later and may hold only what the page keeps alive.
  fields();
  // Comes last, to replace the name that BaseFields gave. Cleanup calls BaseFields alone and keeps
  // "Command Options".
  page.Name(u"Details");
}

/// Checkout's and Export's: a revision of Source into a local Destination.
void FetchPage(TPageBuilder& page, TButtons sourceButtons) {
  DetailsPage(page, u"Path :", TPathField::Hidden, [&page, sourceButtons] {
    Revision(page);
    TargetField(page, u"Source :", u"Source", sourceButtons);
    // Only a folder dialog: svn puts a checkout or an export on the local disk, so a URL makes no
    // destination.
    TargetField(page, u"Destination :", u"Destination", TButtons::FolderOnly);
    Login(page);
  });
}

void CopyFields(TPageBuilder& page) {
  Revision(page);
  TargetField(page, u"Source :", u"Source", TButtons::FolderAndUrl);
  TEdit& destination = TargetField(page, u"Destination :", u"Destination", TButtons::FolderAndUrl);
  for (const Ref<TControl>& button : destination.Children()) {
    button->EnableWhen([&destination] { return HoldsNoVariable(destination); });
  }
  ServerSide(page, u"Server side copy", u"ServerSideCopy",
             u"Enable this option when both source and destination are server side locations and a working "
             u"folder is not required");
  CommitMessage(page);
  Login(page);
}

}  // namespace

void SubversionTargetsFrame(TPageBuilder& page) {
  DetailsPage(page, u"Path :", TPathField::Shown, [&page] {
    page.File(u"Targets :", u"Targets", {.Title = u"Select Targets File", .Filter = AllFilesFilter});
  });
}

// A checkout reads from a repository, so its source offers URLs and no local folder.
void SubversionCheckoutFrame(TPageBuilder& page) { FetchPage(page, TButtons::UrlsOnly); }

void SubversionCleanupFrame(TPageBuilder& page) { BaseFields(page, u"Path :", TButtons::PathsAndUrls); }

void SubversionCommitFrame(TPageBuilder& page) {
  DetailsPage(page, u"Items to commit :", TPathField::Shown, [&page] {
    CommitMessage(page);
    Login(page);
    // A warning only: the bool is left untouched, so an empty message does not refuse the page.
    // Trim makes a message of blanks count as empty.
    page.OnValidate += [&page](bool&) {
      if (Trim(page.Find<TEdit>(u"Comment").GetText()).empty()) {
        ShowMessage({.Text = u"Warning: the commit message is empty", .Kind = TMessageKind::Warning});
      }
    };
  });
}

void SubversionCopyFrame(TPageBuilder& page) {
  DetailsPage(page, u"Path :", TPathField::Hidden, [&page] { CopyFields(page); });
}

void SubversionDeleteFrame(TPageBuilder& page) {
  BaseFields(page, u"Path :", TButtons::PathsAndUrls);
  page.Name(u"Delete Options");
  page.Text(u"Commit message :", u"Comment");
}

// An export can also start from a working copy, so a folder is offered beside the URL.
void SubversionExportFrame(TPageBuilder& page) { FetchPage(page, TButtons::FolderAndUrl); }

void SubversionGenericFrame(TPageBuilder& page) {
  DetailsPage(page, u"Path :", TPathField::Shown, [&page] { GenericFields(page); });
}

void SubversionImportFrame(TPageBuilder& page) {
  DetailsPage(page, u"Path :", TPathField::Hidden, [&page] {
    // The reverse of a checkout: a local folder goes in, and the destination is a URL in the
    // repository.
    TargetField(page, u"Source :", u"Source", TButtons::FolderOnly);
    TargetField(page, u"Destination :", u"Destination", TButtons::UrlOnly);
    CommitMessage(page);
    Login(page);
  });
}

void SubversionInfoFrame(TPageBuilder& page) {
  // InfoFields makes its own path and work folder; calling BaseFields as well would put both on
  // the page twice.
  page.Name(u"Details");
  InfoFields(page);
}

void SubversionMkDirFrame(TPageBuilder& page) {
  DetailsPage(page, u"Path :", TPathField::Shown, [&page] {
    ServerSide(page, u"Server side directory", u"ServerSideDir",
               u"Use this option when creating a server side directory and no working folder is required");
    CommitMessage(page);
    Login(page);
  });
}

void SubversionStatusFrame(TPageBuilder& page) {
  DetailsPage(page, u"Path :", TPathField::Shown, [&page] { StatusFields(page); });
}

void SubversionSwitchFrame(TPageBuilder& page) {
  page.Name(u"Details");
  SwitchFields(page);
}

void SubversionUpdateFrame(TPageBuilder& page) {
  DetailsPage(page, u"Path :", TPathField::Shown, [&page] {
    Revision(page);
    page.Check(u"Fail on conflicts", u"FailOnConflicts");
    Login(page);
  });
}

void SubversionPinExternalsFrame(TPageBuilder& page) {
  page.Name(u"Details");
  TEdit& source = page.Text(u"Source :", u"Source");
  AddUrlListButton(page, source);
  page.Folder(u"Work Folder :", u"WorkFolder", u"Select Work Folder");
  // Bound to Username, not to the UserName that Login uses, so Login cannot stand in for these two
  // lines.
  page.Text(u"User Name :", u"Username");
  page.Password(u"Password :", u"Password");
}

}  // namespace Norvik::SubversionPackage
