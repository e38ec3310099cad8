#pragma once

// How much of each kind of file a reader that holds it whole takes at most, in one table (listed in Docs/Console.md).
// Each bound lies far above any real file of its kind, and low enough that what the reader makes of such a file (its
// text, its lines, its document) still fits in memory beside a build.

#include "Platform/Files/File.h"

namespace Norvik::Os::ReadBounds {

inline constexpr int64_t MB = int64_t{1} << 20;

inline constexpr TReadBound ParameterFile{16 * MB, u"a file of arguments"};
inline constexpr TReadBound IniFile{64 * MB, u"an ini file"};
/// Also an included one, and the container of a compressed one.
inline constexpr TReadBound Project{128 * MB, u"a project"};
/// The project information and debug files beside a project.
inline constexpr TReadBound ProjectSideFile{64 * MB, u"a project's side file"};
inline constexpr TReadBound ScriptUnit{16 * MB, u"a script unit"};
/// What the text actions and iterators read, and the sources and lists that tools read.
inline constexpr TReadBound TextFile{128 * MB, u"a text file"};
inline constexpr TReadBound DotNetProject{64 * MB, u"a .NET project file"};
inline constexpr TReadBound Context{64 * MB, u"a CI context file"};
inline constexpr TReadBound TriggerList{64 * MB, u"a list of trigger files"};
/// Any other XML file: reports of tools, settings, project files of compilers.
inline constexpr TReadBound XmlDocument{128 * MB, u"an XML document"};
inline constexpr TReadBound ActionPackage{64 * MB, u"a custom action package"};
inline constexpr TReadBound YamlDocument{64 * MB, u"a YAML document"};
inline constexpr TReadBound Image{256 * MB, u"an image"};
inline constexpr TReadBound ResourceFile{256 * MB, u"a resource file"};
/// The files of the registry and of the credential store.
inline constexpr TReadBound Store{64 * MB, u"a store of settings"};
/// What a program wrote that is kept as text for its caller.
inline constexpr TReadBound ProgramOutput{256 * MB, u"the output of a program"};
/// What the system tells of itself: the files of /proc, the hosts file, the table of media types.
inline constexpr TReadBound SystemFile{16 * MB, u"a system file"};

}  // namespace Norvik::Os::ReadBounds
