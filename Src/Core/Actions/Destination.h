#pragma once

// The paths that an action changes, as the user wrote them, judged by the guard (Platform/Files/DeletionGuard.h) into
// the `Os::TGuardedPath` that the file layer's changing operations take.

#include "Core/Actions/Action.h"
#include "Core/Process/StartFolder.h"

namespace Norvik::Core {

/// Expands `text` as `TCZAction::TryExpandPath` does and judges it as a destination, which receives files or is
/// written: by the rule of its lead alone, so that a plain path stays the user's choice. A refusal is logged as an
/// error, and answers nothing. An empty result that `ifBlank` allows names no destination: it answers an empty path;
/// one of only blanks is refused.
std::optional<Os::TGuardedPath> TryExpandDestination(TCZAction& action, StringView label, StringView text,
                                                     Os::TGuardedOperation operation, TIfBlank ifBlank = TIfBlank::Fail,
                                                     TTrim trim = TTrim::No);
/// The same for a folder that the action hands to a program to write below, such as a compiler's output folder or a
/// working copy that svn checks out, or an entry that may be one: its
/// last name is entered as the program enters it, so that a link there is judged as one on the way
/// (`Os::GuardHandedFolder`).
std::optional<Os::THandedFolder> TryExpandHandedFolder(TCZAction& action, StringView label, StringView text,
                                                       TIfBlank ifBlank = TIfBlank::Fail,
                                                       Os::TGuardedOperation operation = Os::TGuardedOperation::Write);
/// The same for a file that a tool writes and takes, when it is relative, after the folder that the tool starts in,
/// `startsIn` as the action expanded it: such a path is judged after that folder, where the tool writes it, with the
/// records of both, so that "%Out%etc/x" after a folder "/" is "/etc/x", and a link on the way below a folder led by
/// a reference is judged as the link that it is. It answers that path named from the root, for the tool, so that what
/// the tool writes is what was judged. With no folder, or a path that is not relative, it is `TryExpandDestination`.
std::optional<Os::TGuardedPath> TryExpandDestinationIn(TCZAction& action, const Os::TWrittenPath& startsIn,
                                                       StringView label, StringView text,
                                                       Os::TGuardedOperation operation,
                                                       TIfBlank ifBlank = TIfBlank::Fail);
/// Expands a file that a tool reads and, when no output is named, writes its output beside, with the extension
/// `extension` ("a.resources" beside ResGen's "a.resx", "A.class" beside javac's "A.java"). That output is a
/// destination that shares the input's lead, so the input is judged as one before the tool starts, and a refusal also
/// names the output that the tool would have written. It answers the input as it was judged, for the command line; an
/// empty or blank one that `ifBlank` allows names no input, and answers an empty path. For a tool that takes a
/// relative input after the folder `startsIn` that it starts in, the input is judged there and answered named from the
/// root, as `TryExpandDestinationIn` does.
std::optional<Os::TGuardedPath> TryExpandDerivingInput(TCZAction& action, StringView label, StringView text,
                                                       StringView extension, TIfBlank ifBlank = TIfBlank::Fail,
                                                       const Os::TWrittenPath& startsIn = {});
/// The same for a list of inputs, each of which the tool may write an output beside (javac's sources, a compiler's
/// files, the first of which or the one with the entry point names the assembly): the text is cut outside references
/// at each of `separators`, each piece is judged so, and the pieces are joined again with the separators as written,
/// for the caller to split as the tool does. A piece that expands to nothing stays empty.
std::optional<String> TryExpandDerivingInputs(TCZAction& action, StringView label, StringView text,
                                              StringView separators, StringView extension);
/// Expands, trimmed, the folder that a program starts in: a destination, since what the program writes by a relative
/// name lands there. Empty text, or an empty result that `ifBlank` allows, is the current folder. A failed expansion
/// has logged its error and answers nothing; a refusal raises `Os::EGuardedPath`, so that no program starts there.
std::optional<TStartFolder> TryExpandStartFolder(TCZAction& action, StringView label, StringView text,
                                                 TIfBlank ifBlank = TIfBlank::Allow);
/// The same for the folder of a file that the user names, in which the tool starts, such as its project: the file is
/// judged as a destination, for the folder shares its lead.
std::optional<TStartFolder> TryExpandFolderOfFile(TCZAction& action, StringView label, StringView text,
                                                  TIfBlank ifBlank = TIfBlank::Allow);
/// The folder that an action's own scripts answer for a program to start in, with what `FindScriptValue` finds in it:
/// the values of the action's variables and what the script run that is alive expanded. It is trimmed and judged as
/// `TryExpandStartFolder` judges one, and a refusal raises `Os::EGuardedPath`. Empty is the current folder.
TStartFolder StartFolderFromScript(TCZAction& action, StringView folder);
/// The folder of the program that an action's own scripts answer, in which it starts when they name no folder: it is
/// judged as the folder of a file that the program writes, with the record of the path as the action expanded it, or,
/// where that holds no reference, with what `FindScriptValue` finds in it, so that "%Out%/usr/bin/sh" with an empty
/// `Out` starts nothing in "/usr/bin". A refusal raises `Os::EGuardedPath`; a program named without a folder starts
/// in the current one.
TStartFolder ProgramFolderFromScript(TCZAction& action, const Os::TWrittenPath& program);
/// A destination that a tool's project file, a command line or a dialog names as it stands, with no reference of the
/// user's to lead it elsewhere: the user's choice, which the guard answers unchanged.
Os::TGuardedPath NamedDestination(StringView path, Os::TGuardedOperation operation);
/// The same for a folder handed to a program.
Os::THandedFolder NamedFolder(StringView path);
/// The same for a path that is removed, renamed or moved itself, or whose folder is emptied: judged by every rule.
std::optional<Os::TGuardedPath> TryExpandGuardedPath(TCZAction& action, StringView label, StringView text,
                                                     Os::TGuardedOperation operation,
                                                     Os::TLinks links = Os::TLinks::Keep, TTrim trim = TTrim::No);

}  // namespace Norvik::Core
