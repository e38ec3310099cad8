#pragma once

#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyAction.h"

namespace Norvik::FilePackage {

CZ_ENUM(TRobocopyCopyFlags, cfData, cfAttrib, cfTimestamps, cfSecurity, cfOwnership, cfAuditing);
CZ_ENUM(TRobocopyAttribs, aReadOnly, aSystem, aNotContentIndexed, aArchive, aHidden, aTemporary, aCompressed, aOffline,
        aEncrypted);
using TRobocopyAttribSet = TSet<TRobocopyAttribs>;

/// Those that a copy can set and turn off.
inline constexpr TRobocopyAttribSet SettableAttributes{
    TRobocopyAttribs::aReadOnly, TRobocopyAttribs::aSystem, TRobocopyAttribs::aNotContentIndexed,
    TRobocopyAttribs::aArchive,  TRobocopyAttribs::aHidden, TRobocopyAttribs::aTemporary};

/// Leaves out the files beyond an age, which is a number of days or a date.
struct TAgeLimit {
  bool Enabled{false};
  uint32_t Days{0};
  TDateTime Date;
  bool UseDays{false};
};

/// The base of copying, moving and mirroring: the choice of files.
class TCZRobocopyMainAction : public TCZRobocopyAction {
  CZ_CLASS(TCZRobocopyMainAction, TCZRobocopyAction)
 public:
  bool DoIncludeUsingAttrib{false};
  TRobocopyAttribSet IncludeFilesAttrib;
  bool OnlyArchiveFilesAndClearArchiveBit{false};
  bool IncludeTaggedSame{false};
  bool IncludeTaggedTweaked{false};
  TStringList IncludeFiles;
  TRobocopyAttribSet ExcludeFilesAttrib;
  bool ExcludeJunctionPoints{false};
  TStringList ExcludeFiles;
  TStringList ExcludeDirs;
  bool ExcludeTaggedChanged{false};
  bool ExcludeTaggedNewer{false};
  bool ExcludeTaggedOlder{false};
  bool ExcludeTaggedExtra{false};
  bool ExcludeTaggedLonely{false};
  bool ExcludeLargeFiles{false};
  uint32_t MaxFileSizeBytes{0};
  bool ExcludeSmallFiles{false};
  uint32_t MinFileSizeBytes{0};
  /// By the last change, and by the last access.
  TAgeLimit MaxAge, MinAge, MaxLAD, MinLAD;
  bool OnlyListFiles{false};
  bool WaitForSharesToBeDefined{false};
  uint32_t DelayToFreeUpBandwidth{0};  // milliseconds
  bool IncludeSubDirs{false};
  bool IncludeEmptyDirs{false};

 protected:
  bool AddFilesParameter(ICommandLineBuilder& commandLine) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;

  /// Adds `name` once for each attribute, with its letter.
  static void AddAttributes(ICommandLineBuilder& commandLine, StringView name, TRobocopyAttribSet attributes);

 private:
  enum class TEntries { Files, Folders };

  /// Adds `name` and, each as one argument, the lines that expand to something.
  bool AddList(ICommandLineBuilder& commandLine, StringView name, const TStringList& lines, TEntries entries,
               StringView label);
};

/// The properties of an age limit, its switch, and what a page calls it.
struct TAgeLimitRow {
  TAgeLimit TCZRobocopyMainAction::*Limit;
  StringView Switch;
  StringView Enabled, Days, Date, UseDays;
  StringView Caption;
};
inline constexpr TAgeLimitRow AgeLimitRows[] = {
    {&TCZRobocopyMainAction::MaxAge, u"/MAXAGE:", u"ExcludeOldFiles", u"MaxAgeDays", u"MaxAgeDate", u"UseMaxAgeDays",
     u"Exclude with last modified date older than:"},
    {&TCZRobocopyMainAction::MinAge, u"/MINAGE:", u"ExcludeNewFiles", u"MinAgeDays", u"MinAgeDate", u"UseMinAgeDays",
     u"Exclude with last modified date newer than:"},
    {&TCZRobocopyMainAction::MaxLAD, u"/MAXLAD:", u"ExcludeLADOldFiles", u"MaxLADDays", u"MaxLADDate", u"UseMaxLADDays",
     u"Exclude with last access date older than:"},
    {&TCZRobocopyMainAction::MinLAD, u"/MINLAD:", u"ExcludeLADNewFiles", u"MinLADDays", u"MinLADDate", u"UseMinLADDays",
     u"Exclude with last access date newer than:"},
};

}  // namespace Norvik::FilePackage
