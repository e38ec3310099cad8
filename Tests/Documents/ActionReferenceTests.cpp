// Writes Docs/Actions.md from the tables of the registered actions.

#include <algorithm>
#include <cstdlib>
#include <ranges>
#include <span>

#include "Core/Actions/ActionService.h"
#include "Core/Classes/PropertyText.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Rtl/Format.h"
#include "Support/Pages.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

// The literal starts with its heading directly after the parenthesis, so the page has no empty
// first line. It ends with one line break, and the one that ActionReference puts before the next
// heading makes the blank line between them. A change here makes the stored page stale until it is
// written again.
constexpr StringView Introduction =
    uR"(# Actions

Every action with the name that project files use for it, and its properties. Letter case does not matter in a file.
[Guide.md](Guide.md) explains how to put them together.

This page is written from the actions' own tables, by `Tools/update-docs`.
)";

/// For a property that has neither help nor caption of its own.
constexpr std::pair<StringView, StringView> PropertyNotes[] = {
    {u"EnvironmentVariables",
     u"The program's environment beyond the build's: one `NAME=VALUE` a line, each expanded, as in "
     u"`environmentvariables "
     u"= \"CC=gcc\" + \"CFLAGS=-O2 -g\"`. A line without `=` is skipped, and `NAME=` gives the empty value. A `PATH` "
     u"here reaches the program, but the program itself is looked for in the build's `PATH`."},
};

/// What an action's table leaves unsaid, by its stored name.
constexpr std::pair<StringView, StringView> ActionNotes[] = {
    {u"action.directory.iterate",
     u"A link to a folder is iterated as a folder, under its own name, while one that leads to a file or nowhere is "
     u"not. `Recurse` never enters it, as no walk enters a link to a folder that it finds, so that a link back up the "
     u"tree cannot repeat the walk. `StartingFolder` itself is followed where it is a link, as its name leads."},
    {u"action.file.delete",
     u"`FileSpec` must include a folder: a bare `*.tmp` is refused with \"File spec must include a path\". Write "
     u"`./*.tmp` "
     u"for the folder in which the build started, or `%CZPROJECTDIR%/*.tmp` for the project's."},
    {u"action.fileset.copy",
     u"Each entry of the set is made as what it is: a folder as a folder, a file with its mode and modification "
     u"time, and a link, to a file, to a folder or to nothing, as a link with the same text and time, never entered, "
     u"as `cp -a` makes it. A pipe, socket or device is left out with a warning that names it; a move leaves it "
     u"where it is. A move takes away each listed folder that it emptied, and leaves one that still holds what the "
     u"set did not list. An entry whose destination is, or lies below, a link that the action made fails, so that "
     u"nothing is written through one. A file keeps its whole mode, less a set-id bit whose owner or group the copy "
     u"does not have, and each folder that the action makes below the destination the mode and time of the one below "
     u"the base that it mirrors, in a move too, although its files leave it; a move keeps the owner and group too, "
     u"where the system lets it, as `cp -a` does. Such a folder is open to its owner alone while it fills, and takes "
     u"that mode when the action ends, also when it fails, as `cp -a` makes it, so that none is ever more open than "
     u"its source, and a set-group-ID bit that it took from the folder above stays. A move to another file system "
     u"deletes a file only while it is the one that it copied (the same file, of the same size, modification time "
     u"and status-change time, to the nanosecond): what changed meanwhile stays, is named, and fails the action. A "
     u"move cannot see a change that moves none of these: a program that writes meanwhile through a shared mapping, "
     u"to a page that it had already written, changes no time at all, and that write is lost, as it is with `mv`. "
     u"Names that share one file (hard links) become separate files, each with the file's contents, in a copy and in "
     u"a move to another file system; on one file system a move only renames, and they stay one file."},
    {u"action.file.touch",
     u"With `UseFileSet` each entry that the set listed is touched, reached as its listing reached it, and nothing "
     u"else: `Recurse` is for `FileSpec` alone, and a listed folder that a step swapped for a link since is not "
     u"followed, which fails the entry with its name. A link that the set or the mask finds is touched through, as "
     u"`touch` does, and counts as what it leads to for `TouchOperation`."},
    {u"action.stack-queue.define",
     u"The list is the action's child block `list`, with `listtype = ltQueue` (the default) or `listtype = ltStack`, "
     u"and the action needs it: without one it fails with \"List object is nil - have you set the list name?\", and "
     u"`IsStack` and `IsQueue`, which only set the type of that block, have nothing to set. Above or below the block, "
     u"they set its type once it is read. The initial values above are those of an action without its block: a "
     u"`list` block without a `listtype` makes a queue. [Examples/Sets.czp8](../Examples/Sets.czp8) defines one."},
    {u"action.directory.move",
     u"To another file system the folder goes as the tree that `cp -a` would make, links as links, and the source is "
     u"deleted only once the copy is whole: every mode bit, and the owner and group where the system lets it. A "
     u"pipe, socket or device in it stays where it was, with a warning that names it, and so do the folders that "
     u"hold it and whatever came into the folder meanwhile. Each folder is made open to its owner alone and gets the "
     u"mode and time of the one that it copies once it is filled, keeping a set-group-ID bit that it took from the "
     u"folder above, as `cp -a` makes it. Each entry is deleted only while it is the one copied (the same file, and "
     u"a file of the same size, modification time and status-change time, to the nanosecond), through the folders "
     u"that the move opened, never through a link that took a folder's place: what changed meanwhile, such as a file "
     u"saved again by a rename, one with a line added, or one written again at the same size with its modification "
     u"time set back, stays where it was, with a warning that names it, and the action fails, since the destination "
     u"holds what it was. A move cannot see a change that moves none of these: a program that writes meanwhile "
     u"through a shared mapping, to a page that it had already written, changes no time at all, and that write is "
     u"lost, as it is with `mv`. Names that share one file (hard links) become separate files, each with the file's "
     u"contents, in a move to another file system; on one file system a move only renames, and they stay one file."},
    {u"action.file.copy",
     u"With `Recurse` every link that the search meets, to a file, to a folder or to nothing, the matches of the "
     u"mask in `FileSpec`'s own folder included, is copied as a link with the same text and time, never entered, as "
     u"`cp -R` does. Without it a link is followed, as `cp` follows the files that it is named: one to a folder is "
     u"passed over as a folder is, and one that leads nowhere fails as a missing file does. A pipe, socket or device "
     u"is left out with a warning that names it, and the count is of what was copied. A copy keeps the whole mode "
     u"and the modification time, a set-id bit where the copy has the owner or group that it names; folders are made "
     u"for what goes into them, with `Force`, and those below `Target` that mirror the source's are open to their "
     u"owner alone until the action ends, also when it fails, and then take their mode and time, keeping a "
     u"set-group-ID bit that they took from the folder above, as `cp -a` makes them. A link in the destination that "
     u"leads nowhere is never written through: the file fails with \"not writing through dangling symlink\", as `cp` "
     u"says. Names that share one file (hard links) become separate files, each with the file's contents."},
    {u"action.file.move",
     u"What the mask finds is moved as it is: a link, also one to a folder, as the link, never what it leads to; a "
     u"folder is passed over. To another file system a file is copied with its mode and modification time before it "
     u"goes, with its owner and group where the system lets it, and a link goes as a link; a pipe, socket or device "
     u"stays where it is, with a warning that names it. The file goes only while it is the one that was copied (the "
     u"same file, of the same size, modification time and status-change time, to the nanosecond): one that changed "
     u"meanwhile, also one written again at the same size with its modification time set back, stays, and fails the "
     u"action with its name. A move cannot see a change that moves none of these: a program that writes meanwhile "
     u"through a shared mapping, to a page that it had already written, changes no time at all, and that write is "
     u"lost, as it is with `mv`. Names that share one file (hard links) become separate files, each with the file's "
     u"contents, in a move to another file system; on one file system a move only renames, and they stay one file."},
};

// Gives the first entry with this name, or an empty view where there is none, which the callers
// take as "nothing to add". The view points into the constant tables, so it stays valid after the
// call.
StringView NoteOn(std::span<const std::pair<StringView, StringView>> notes, StringView name) {
  const auto note = std::ranges::find(notes, name, &std::pair<StringView, StringView>::first);
  return note == notes.end() ? StringView() : note->second;
}

// Makes text fit for one cell of a Markdown table. A row has to stay on one line, so line breaks
// become blanks, and the signs that Markdown or HTML would act on are escaped: `*.c|<x>` becomes
// `\*.c\|&lt;x>`.
String Cell(StringView text) {
  // The calls work from the inside out, and backslashes are doubled before the next line adds its
  // own. Done last, the doubling would turn `\|` into `\\|`, whose bar ends the cell.
  String cell = ReplaceAll(ReplaceAll(AdjustLineBreaks(Trim(text), u" "), u"\\", u"\\\\"), u"<", u"&lt;");
  return ReplaceAll(ReplaceAll(cell, u"|", u"\\|"), u"*", u"\\*");
}

// Names a type as a reader of project files needs it. The result goes into the row without passing
// through Cell, so it must hold no bar and no line break.
String TypeOf(const TTypeInfo& type) {
  if (type.Kind == TTypeKind::Strings) return u"lines";
  if (type.Name == u"TVariableName") return u"variable name";
  // A Boolean is named by its type even where it has a table of names, so this test has to come
  // before the names are listed.
  if (!type.Enum || type.Kind == TTypeKind::Boolean) return LowerCase(type.Name);
  const std::vector<String> names(type.Enum->Names().begin(), type.Enum->Names().end());
  // A set lists the names of its elements behind a prefix. With the names ltQueue and ltStack, an
  // enumeration gives "ltQueue, ltStack" and a set gives "set of ltQueue, ltStack".
  return (type.Kind == TTypeKind::Set ? u"set of " : u"") + Join(names, u", ");
}

// Gives the value that a new action has, as the page shows it. IsUpToDate compares the page byte
// for byte, so a value that can differ between runs or machines must be replaced by a fixed text
// before the property is read.
String InitialValue(TCZAction& action, const TPropertyInfo& row) {
  if (row.Type.VarType == TVarType::Date) return u"(a date and time)";
  // The attachment marks a property whose start value comes from the options, which can differ
  // from one user to the next.
  if (row.Attachments.Find<TInitialFromOptions>()) return u"(from the options)";
  // An id, or a copy of the name.
  const bool isAutomatic = row.Owner == &TCZAction::Class() && row.Type.Kind == TTypeKind::Text;
  // The owner is the class that declares the property, so only text that the common base declares
  // is left blank; text that an action adds itself still shows its initial value.
  return isAutomatic ? String() : Cell(GetPropAsString(action, row));
}

/// Without the hidden properties that are never stored.
String Table(TCZAction& action, const std::function<bool(const TPropertyInfo&)>& isWanted) {
  // The action fills all three lists itself, so they are asked of an instance and not of its
  // class. They are looked up by property name below.
  TStringList help, captions, hidden;
  action.GetPropertyHelp(help);
  action.GetPropertyAlias(captions);
  action.GetHiddenProperties(hidden);
  String rows;
  for (const TPropertyInfo* row : action.ClassType().Properties()) {
    // A hidden property still gets a row if this instance would store it, since it can then turn
    // up in a project file. One that cannot be stored has no row at all.
    if (!row->IsStorable() || !isWanted(*row) || (hidden.IndexOf(row->Name) >= 0 && !row->IsStored(action))) continue;
    // Help is preferred, then the caption, and PropertyNotes fills in only where both are empty. A
    // note for a property that has either would therefore never show.
    String meaning = help.GetValue(row->Name).empty() ? captions.GetValue(row->Name) : help.GetValue(row->Name);
    if (meaning.empty()) meaning = NoteOn(PropertyNotes, row->Name);
    rows +=
        Format(u"| `%s` | %s | %s | %s |\n", row->Name, TypeOf(row->Type), InitialValue(action, *row), Cell(meaning));
  }
  // Without rows there is no header either, so an action that adds no properties gets no empty
  // table. The leading line break makes the blank line that sets the table off from the heading
  // above it.
  return rows.empty() ? rows : u"\n| Property | Type | Initial value | Meaning |\n|---|---|---|---|\n" + rows;
}

// Lists the events of a class with the names of their parameters, as `Name(A, B)`, leaving out the
// first `skipped` of them. An empty result adds nothing to the page, not even the label.
String Events(const TClassInfo& type, size_t skipped) {
  std::vector<String> events;
  // The skipping relies on a class listing the events of its base first. With two in the base and
  // three in an action, dropping two leaves the one that the action adds. Dropping as many as
  // there are gives an empty range and no failure.
  for (const TScriptEventInfo& event : ActionInfoOf(type).Events | std::views::drop(skipped)) {
    std::vector<String> parameters;
    for (const TScriptParamInfo& parameter : event.Params) parameters.emplace_back(parameter.Name);
    events.push_back(Format(u"`%s(%s)`", event.Name, Join(parameters, u", ")));
  }
  return events.empty() ? String() : u"\nScript events: " + Join(events, u", ") + u"\n";
}

// Builds the whole page as one text: what all actions share comes first, then each category with
// its actions, which show only what they add. The order is the one in which the service gives
// them, so a change of that order also changes the page.
String ActionReference() {
  const TClassInfo& base = TCZAction::Class();
  // Goes by the name and not by the declaring class, so a property that an action declares again
  // under a base name is left out of the action's own table.
  const auto isCommon = [&](const TPropertyInfo& row) { return base.FindProperty(row.Name) != nullptr; };
  // The base action is a temporary that lives to the end of this statement, which is enough
  // because Table returns a text of its own.
  String text = Introduction + u"\n## What every action has\n" + Table(*New<TCZAction>(), isCommon) + Events(base, 0);
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) {
    text += u"\n## " + category.Name + u"\n";
    for (const IBuildActionInfo& type : category.Actions) {
      const TClassInfo& actionClass = *type->ActionClass;
      // The stored name is what a project file has to say, and it is also the key into
      // ActionNotes, so renaming an action's stored name loses its note unless the key changes
      // too.
      text += Format(u"\n### %s: `%s`\n", type->Name, actionClass.Head().StoredName);
      // The properties are read from a fresh instance, so the values in the table are those that
      // an action has before a project sets anything.
      text += Table(*actionClass.CreateInstance().As<TCZAction>(), std::not_fn(isCommon));
      // The base's events were listed once at the top, and their number tells Events how many to
      // pass over here.
      text += Events(actionClass, ActionInfoOf(base).Events.size());
      if (const StringView note = NoteOn(ActionNotes, actionClass.Head().StoredName); !note.empty())
        text += u"\n" + note + u"\n";
    }
  }
  return text;
}

TEST(ActionReference, IsUpToDate) {
  // Loading the plug-ins registers their actions, so it has to come before the service is asked
  // for its categories. The page therefore depends on which plug-ins lie beside the test binary.
  for (const Os::TFolderEntry& plugIn : Os::ListFolder(BinaryPath(u"."), u"*.bpl")) LoadPlugInWithPages(plugIn.Name);
  const String page = SourcePath(u"Docs/Actions.md");
  const TBytes text = ToUtf8(ActionReference());
  // With the variable set, even to nothing, the page is written first and the comparison below
  // then reads back what was just written. Without it the source tree is left alone and a
  // difference fails the test.
  if (std::getenv("CZ_UPDATE_DOCS")) WriteTestFile(page, text);
  // Compares inside EXPECT_TRUE so that a failure prints the one line that says what to run, and
  // not two whole pages.
  EXPECT_TRUE(ReadTestFile(page) == text) << "Docs/Actions.md is stale: run Tools/update-docs";
}

}  // namespace
}  // namespace Norvik::Core
