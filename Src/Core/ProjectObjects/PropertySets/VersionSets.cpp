/*
 * Describes the Win32 and .NET version property sets: which names their values have, and how those
 * are read, written and reset. On each platform the info kind derives from the numbers kind, so it
 * carries the numbers as well as its own texts. The values sit in plain structs beside the
 * property set base, which lets Reset restore defaults by assigning a fresh struct.
 * LoadFromPropertySet in VersionInfo.cpp consumes the Win32 sets by property name, so the names
 * here and the tables there have to match.
 */
#include "Core/ProjectObjects/PropertySets/VersionSets.h"

#include "Platform/Rtl/Format.h"

namespace Norvik::Core {

// The kind names contain spaces, and the quotes keep each one a single item of the comma-separated
// list.
String GetWin32PropertySetsStrs() { return Format(u"\"%s\",\"%s\"", Win32VersionNumbersKind, Win32VersionInfoKind); }
String GetDotNetPropertySetStrs() {
  return Format(u"\"%s\",\"%s\"", DotNetAssemblyNumbersKind, DotNetAssemblyInfoKind);
}

void TCZWin32VersionNumberPropertySetObject::Describe(TClassBuilder<TCZWin32VersionNumberPropertySetObject>& self) {
  using T = TCZWin32VersionNumberPropertySetObject;
  self.StoredAs(u"propertyset.win32versionnumbers");
  self.With(TPropertySetKind{Win32VersionNumbersKind});
  GuardedProperty(self, u"MajorVersion", &T::MajorVersion);
  GuardedProperty(self, u"MinorVersion", &T::MinorVersion);
  GuardedProperty(self, u"ReleaseVersion", &T::ReleaseVersion);
  GuardedProperty(self, u"BuildVersion", &T::BuildVersion);
  // This name differs from the field it reaches in the container, LinkFileAndProductVersion; the
  // Flags table there joins the two.
  GuardedProperty(self, u"LinkProductVersion", &T::LinkProductVersion).With(TOptionProperty{});
  GuardedProperty(self, u"AutoUpdateFileVersionString", &T::AutoUpdateFileVersionString).With(TOptionProperty{});
  GuardedProperty(self, u"AutoUpdateProductVersionString", &T::AutoUpdateProductVersionString).With(TOptionProperty{});
}

String TCZWin32VersionNumberPropertySetObject::ToString() {
  // Held over all four reads, so that the text can't mix numbers from before and after a locked
  // write by another thread.
  const auto lock = Lock();
  return Format(u"%d.%d.%d.%d", MajorVersion, MinorVersion, ReleaseVersion, BuildVersion);
}

void TCZWin32VersionInfoPropertySet::Describe(TClassBuilder<TCZWin32VersionInfoPropertySet>& self) {
  using T = TCZWin32VersionInfoPropertySet;
  self.StoredAs(u"propertyset.win32versioninfo");
  self.With(TPropertySetKind{Win32VersionInfoKind});
  self.Property(u"ProductVersion", &T::GetProductVersion,
                [](T& set, StringView text) { set.Write(set.StoredProductVersion, text); });
  // The texts from here to SpecialBuildDetails match no field in ApplyProperty, so on loading they
  // become string table entries, the two version strings under shorter names.
  GuardedProperty(self, u"CompanyName", &T::CompanyName);
  GuardedProperty(self, u"FileDescription", &T::FileDescription);
  GuardedProperty(self, u"InternalName", &T::InternalName);
  GuardedProperty(self, u"LegalCopyright", &T::LegalCopyright);
  GuardedProperty(self, u"LegalTrademarks", &T::LegalTrademarks);
  GuardedProperty(self, u"OriginalFilename", &T::OriginalFilename);
  GuardedProperty(self, u"ProductName", &T::ProductName);
  GuardedProperty(self, u"CompileDate", &T::CompileDate);
  GuardedProperty(self, u"FileVersionString", &T::FileVersionString);
  GuardedProperty(self, u"ProductVersionString", &T::ProductVersionString);
  GuardedProperty(self, u"SpecialBuildDetails", &T::FSpecialBuildDetails);
  GuardedProperty(self, u"FileFlagDebug", &T::FileFlagDebug).With(TPropertyAlias{u"DebugBuild"});
  GuardedProperty(self, u"FileFlagSpecial", &T::FileFlagSpecial).With(TPropertyAlias{u"SpecialBuild"});
  GuardedProperty(self, u"FileFlagPrivate", &T::FileFlagPrivate).With(TPropertyAlias{u"PrivateBuild"});
  GuardedProperty(self, u"FileFlagPreRelease", &T::FileFlagPreRelease).With(TPropertyAlias{u"PreReleaseBuild"});
  // Nothing here stops several type flags from being true together. The container holds one type,
  // so on loading the last flag applied as true decides.
  GuardedProperty(self, u"FileTypeDRV", &T::FileTypeDRV);
  GuardedProperty(self, u"FileTypeDLL", &T::FileTypeDLL).With(TPropertyAlias{u"DLL"});
  GuardedProperty(self, u"FileTypeVXD", &T::FileTypeVXD);
  GuardedProperty(self, u"FileSubType", &T::FileSubType);
  GuardedProperty(self, u"IncludeCompileDate", &T::IncludeCompileDate);
}

// One lock spans both steps, so other users of the lock never see the numbers reset and the texts
// not. Only the TWin32Info part is assigned, which is why FSpecialBuildDetails, a member of the
// class itself, keeps its value.
void TCZWin32VersionInfoPropertySet::Reset() {
  const auto lock = Lock();
  Inherited::Reset();
  static_cast<TWin32Info&>(*this) = {};
}

String TCZWin32VersionInfoPropertySet::GetProductVersion() {
  const auto lock = Lock();
  // ToString takes the lock again while it is held here, so the lock must admit the same thread
  // twice.
  return LinkProductVersion ? ToString() : StoredProductVersion;
}

void TCZDotNetVersionNumberPropertySetObject::Describe(TClassBuilder<TCZDotNetVersionNumberPropertySetObject>& self) {
  using T = TCZDotNetVersionNumberPropertySetObject;
  self.StoredAs(u"propertyset.netassemblynumbers");
  self.With(TPropertySetKind{DotNetAssemblyNumbersKind});
  // Builds a property whose write also reaches the file version. With LinkFileVersion on, writing
  // 3 to MajorVersion sets FileMajorVersion to 3 under the same lock. The inner lambdas copy the
  // member pointers because they are used after this call has returned.
  const auto linked = [&](StringView name, int TDotNetNumbers::*number, int TDotNetNumbers::*fileNumber) {
    const auto write = [=](T& set, int value) {
      const auto lock = set.Lock();
      set.*number = value;
      if (set.LinkFileVersion) set.*fileNumber = value;
    };
    self.Property(
        name, [=](T& set) { return set.Read(set.*number); }, write);
  };
  linked(u"MajorVersion", &T::MajorVersion, &T::FileMajorVersion);
  linked(u"MinorVersion", &T::MinorVersion, &T::FileMinorVersion);
  linked(u"BuildVersion", &T::BuildVersion, &T::FileBuildVersion);
  linked(u"RevisionVersion", &T::RevisionVersion, &T::FileRevisionVersion);
  // Writing a file number directly changes it alone, even while linked, and it lasts until the
  // next linked write of its counterpart.
  GuardedProperty(self, u"FileMajorVersion", &T::FileMajorVersion);
  GuardedProperty(self, u"FileMinorVersion", &T::FileMinorVersion);
  GuardedProperty(self, u"FileBuildVersion", &T::FileBuildVersion);
  GuardedProperty(self, u"FileRevisionVersion", &T::FileRevisionVersion);
  // Turning the link on copies nothing by itself; the file numbers follow from the next write of
  // each number.
  GuardedProperty(self, u"LinkFileVersion", &T::LinkFileVersion);
}

String TCZDotNetVersionNumberPropertySetObject::ToString() {
  const auto lock = Lock();
  // Build comes third and revision fourth here, while the Win32 text has release third and build
  // fourth.
  return Format(u"%d.%d.%d.%d", MajorVersion, MinorVersion, BuildVersion, RevisionVersion);
}

void TCZDotNetVersionInfoPropertySetObject::Describe(TClassBuilder<TCZDotNetVersionInfoPropertySetObject>& self) {
  using T = TCZDotNetVersionInfoPropertySetObject;
  self.StoredAs(u"propertyset.netassemblyinfo");
  self.With(TPropertySetKind{DotNetAssemblyInfoKind});
  GuardedProperty(self, u"Title", &T::Title);
  GuardedProperty(self, u"Description", &T::Description);
  GuardedProperty(self, u"Company", &T::Company);
  GuardedProperty(self, u"Product", &T::Product);
  GuardedProperty(self, u"Copyright", &T::Copyright);
  GuardedProperty(self, u"Trademark", &T::Trademark);
  GuardedProperty(self, u"InformationalVersion", &T::InformationalVersion);
}

// The inherited call restores the numbers and the link, the assignment clears the texts, and the
// lock joins the two steps.
void TCZDotNetVersionInfoPropertySetObject::Reset() {
  const auto lock = Lock();
  Inherited::Reset();
  static_cast<TDotNetInfo&>(*this) = {};
}

}  // namespace Norvik::Core
