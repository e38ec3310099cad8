/*
 * Checks property sets from creation by kind, through scripts, expressions and project files, to
 * the version information filled from them. The fixture's helper creates a set from the type
 * registry, names it PS, assigns its values in the order given and registers it with the project,
 * after which the running action can find it by name. Some values are derived from others while a
 * link property is on, so the order of assignment can change the result. A custom kind has to be
 * registered before a set of it is created.
 */
#include "Core/ProjectObjects/Fixture.h"
#include "Core/ProjectObjects/PropertySets/PropertySetService.h"
#include "Core/ProjectObjects/PropertySets/VersionInfo.h"
#include "Core/ProjectObjects/PropertySets/VersionSets.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

class PropertySet : public TProjectObjectTest {
 protected:
  /// Makes and registers a set. Each value is "name=text".
  Ref<IPropertySet> Make(StringView kind, const TStringList& values) {
    const Ref<IPropertySet> set = TPropertySetServices::TypeRegistry()->CreatePropertySet(kind);
    set->SetName(u"PS");
    for (int i = 0; i < values.Count(); ++i) set->SetPropertyAsString(values.NameAt(i), values.ValueAt(i));
    Project->GetProjectObjectService()->RegisterObject(*set);
    return set;
  }

  // Finds the set through the action on each call, first name to id and then id to value. The
  // lower-case ps shows that case does not matter; a set must have been registered by Make before.
  Ref<IDispatch> ScriptObject() {
    return AsDispatch(Action.GetPropSetValue(u"PS", Action.GetPropSetID(u"ps")).value());
  }
};

TEST_F(PropertySet, Win32InfoLinksExcludesAndResets) {
  const auto set = Make(u"win32 version info", {u"MajorVersion=1", u"MinorVersion=2", u"ReleaseVersion=3",
                                                u"BuildVersion=4", u"ProductVersion=V2", u"SpecialBuildDetails=x"});
  // While the link is on, the product version is put together from the four numbers, so 1, 2, 3
  // and 4 hide the stored V2. Clearing the link below brings the stored text back.
  EXPECT_EQ(Action.ExpandExpression(u"%PS.ProductVersion%"), u"1.2.3.4");
  ScriptObject()->Put(u"LinkProductVersion", false);
  EXPECT_EQ(ScriptObject()->Call(u"GetPropertyAsString", {u"ProductVersion", true}).AsString(), u"V2");
  EXPECT_EQ(SaveAndLoad(set, u"p.czp8")->GetPropertyAsString(u"ProductVersion"), u"V2");
  EXPECT_FALSE(set->CanAcceptValue(u"MajorVersion", u"abc").IsAccepted);
  EXPECT_EQ(set->GetPropertyAlias(u"filetypedll"), u"DLL");

  set->SetExcludedProperties({u"CompanyName"});
  EXPECT_RAISES(EPropertySetException, set->GetPropertyAsString(u"CompanyName"),
                u"Property CompanyName is excluded from this property set.");
  // In alphabetical order CompanyName would stand between these two names, so their being
  // neighbours shows that it was left out.
  EXPECT_THAT(set->GetPropertyListEx(TOptionProperties::Exclude), BeginsWith(u"BuildVersion,CompileDate,"));

  // The reset takes the numbers and the version shown back to zero, but leaves a plain text such
  // as SpecialBuildDetails alone.
  Project->ResetProjectObjects();
  EXPECT_EQ(set->GetPropertyAsString(u"ProductVersion"), u"0.0.0.0");
  EXPECT_EQ(set->GetPropertyAsString(u"SpecialBuildDetails"), u"x");

  const auto service = Project->GetPropertySetService().As<TCZPropertySetServiceImpl>();
  // The copy read back above belongs to another project, so this one still has a single Win32 set
  // and no .Net set.
  EXPECT_EQ(service->GetPropertySetList(GetWin32PropertySetsStrs())->Items().size(), 1u);
  EXPECT_EQ(service->GetPropertySetList(GetDotNetPropertySetStrs())->Items().size(), 0u);
}

TEST_F(PropertySet, DotNetFileNumbersFollowWhileLinked) {
  // The order of the values matters. MajorVersion=5 is set while the link is on and reaches
  // FileMajorVersion; the link is then cleared, so BuildVersion=6 leaves FileBuildVersion at 0.
  const auto set = SaveAndLoad(
      Make(u".Net Assembly Info", {u"MajorVersion=5", u"LinkFileVersion=False", u"BuildVersion=6"}), u"p.czx8");
  EXPECT_EQ(set->ToString(), u"5.0.6.0");
  EXPECT_EQ(set->GetPropertyAsString(u"FileMajorVersion"), u"5");
  EXPECT_EQ(set->GetPropertyAsString(u"FileBuildVersion"), u"0");
  TVersionInfoContainer info;
  EXPECT_RAISES(Exception, TVersionInfo::LoadFromPropertySet(*set, info), BeginsWith(u"Invalid property set passed"));
}

TEST_F(PropertySet, ACustomKindIsStoredUnderItsOwnName) {
  const auto registry = TPropertySetServices::TypeRegistry();
  // An unknown kind gives an empty reference and no exception, so callers have to test the result.
  EXPECT_FALSE(registry->CreatePropertySet(u"No such kind"));
  registry->RegisterCustomPropertySetType(
      {u"My Build.Info", {{u"Version", TPropertyTypeCode::Integer, u"1"}, {u"Notes"}}});
  const auto set = Make(u"my build.info", {u"Notes=n"});
  EXPECT_EQ(set->GetPropertyList(), u"Version,Notes");
  EXPECT_EQ(set->CanAcceptValue(u"Version", u"x").TypeName, u"Integer");
  EXPECT_RAISES(Exception, set->GetPropertyAsString(u"X"), u"Property :X not found on PropertySet : PS");
  // The script reads the default 1 and stores 1 + 6 = 7.
  ScriptObject()->Put(u"version", ScriptObject()->Call(u"Version").AsInteger() + 6);
  // A reset leaves the values of a custom set as they are, so the 7 must still be there when the
  // set is saved.
  set->Reset();

  for (const StringView fileName : {u"p.czp8", u"p.czx8"}) {
    EXPECT_EQ(SaveAndLoad(set, fileName)->GetPropertyAsString(u"Version"), u"7");
    // The stored name is the kind in lower case without its space and dot: My Build.Info becomes
    // mybuildinfo.
    EXPECT_THAT(DecodeText(ReadTestFile(fileName)).Text, HasText(u"propertyset.mybuildinfo"));
  }
}

/// Asked to raise, every kind refuses exactly the text that it does not accept, and keeps its value; asked not to, a
/// built-in kind reads the text as files are read.
TEST_F(PropertySet, EachKindRaisesForAValueThatItsPropertyCannotHoldOnlyWhenAsked) {
  TPropertySetServices::TypeRegistry()->RegisterCustomPropertySetType({u"Every Type",
                                                                       {{u"S"},
                                                                        {u"L", TPropertyTypeCode::Strings},
                                                                        {u"I", TPropertyTypeCode::Integer},
                                                                        {u"B", TPropertyTypeCode::Boolean},
                                                                        {u"D", TPropertyTypeCode::DateTime},
                                                                        {u"F", TPropertyTypeCode::Double}}});
  // Several texts lie just past a limit: 2147483648 is one more than a signed 32-bit integer
  // holds, 4294967295 is the largest unsigned one, and 99999999999 exceeds both.
  const StringView values[] = {u"x",    u"3.7",        u"",           u"-1",          u"7",
                               u"True", u"4294967295", u"2147483648", u"99999999999", u"2026-01-02"};
  for (const StringView kind : {Win32VersionNumbersKind, Win32VersionInfoKind, DotNetAssemblyNumbersKind,
                                DotNetAssemblyInfoKind, StringView(u"Every Type")}) {
    const Ref<IPropertySet> set = TPropertySetServices::TypeRegistry()->CreatePropertySet(kind);
    TStringList names;
    names.SetCommaText(set->GetPropertyList());
    for (const String& name : names) {
      if (name == u"Name" || name == u"ObjectID") continue;
      for (const StringView value : values) {
        // Read anew for each value, because the accepted values before it have already changed the
        // property.
        const String before = set->GetPropertyAsString(name);
        const TAcceptance acceptance = set->CanAcceptValue(name, value);
        const auto where = ToUtf8(String(kind) + u" " + name + u" = " + value);
        if (acceptance.IsAccepted) {
          EXPECT_NO_THROW(set->SetPropertyAsString(name, value, TIfUnknown::Raise)) << where;
          continue;
        }
        EXPECT_RAISES(Exception, set->SetPropertyAsString(name, value, TIfUnknown::Raise),
                      HasText(u"The property " + name + u" needs a value of type " + acceptance.TypeName))
            << where;
        EXPECT_EQ(set->GetPropertyAsString(name), before) << where;
        if (kind != u"Every Type") {
          EXPECT_NO_THROW(set->SetPropertyAsString(name, value, TIfUnknown::Ignore)) << where;
        }
      }
    }
  }
  const auto numbers = Make(DotNetAssemblyNumbersKind, {u"MajorVersion=7"});
  EXPECT_RAISES(EPropertySetException, numbers->SetPropertyAsString(u"MajorVersion", u"3.7", TIfUnknown::Raise),
                u"The property MajorVersion needs a value of type Integer from -2147483648 to 2147483647");
  EXPECT_EQ(numbers->ToString(), u"7.0.0.0");
  // The file number is linked to MajorVersion, so the refused write must not have reached it
  // either.
  EXPECT_EQ(numbers->GetPropertyAsString(u"FileMajorVersion"), u"7");
  // Read leniently, x becomes 0. The 7 held before tells this apart from a write that was dropped.
  numbers->SetPropertyAsString(u"MajorVersion", u"x", TIfUnknown::Ignore);
  EXPECT_EQ(numbers->ToString(), u"0.0.0.0");
  // This property is unsigned: the largest 32-bit value must come back as it is, not as -1, and
  // the range in the message below starts at 0.
  const auto info = Make(Win32VersionInfoKind, {u"FileSubType=4294967295"});
  EXPECT_EQ(info->GetPropertyAsString(u"FileSubType"), u"4294967295");
  // Without the last argument the call raises too, so leniency has to be asked for.
  EXPECT_RAISES(EPropertySetException, info->SetPropertyAsString(u"FileSubType", u"-1"),
                u"The property FileSubType needs a value of type Integer from 0 to 4294967295");
  EXPECT_RAISES(EPropertySetException, info->SetPropertyAsString(u"FileFlagDebug", u"maybe"),
                u"The property FileFlagDebug needs a value of type Boolean");
}

TEST_F(PropertySet, ItFillsVersionInformation) {
  TVersionInfoContainer info;
  TVersionInfo::LoadFromPropertySet(
      *Make(Win32VersionInfoKind, {u"MajorVersion=7", u"FileTypeDLL=True", u"FileFlagDebug=True",
                                   u"FileFlagSpecial=True", u"SpecialBuildDetails=x", u"ProductVersionString=p"}),
      info);
  EXPECT_EQ(info.GetFileVersion(), u"7.0.0.0");
  EXPECT_EQ(info.FileType, TVersionFileType::DLL);
  // The debug flag is 0x01 and the special build flag 0x20, which together make 0x21.
  EXPECT_EQ(TVersionInfo::GetFileFlagString(info), u"0x21L");
  EXPECT_EQ(info.GetVersionInfoKey(u"SpecialBuildDetails"), u"x");
  // The key ProductVersion takes its text from ProductVersionString, not from the version numbers.
  EXPECT_EQ(info.GetVersionInfoKey(u"ProductVersion"), u"p");
  // The container is used a second time on purpose. This kind brings no texts, so the keys of the
  // first load have to be gone.
  TVersionInfo::LoadFromPropertySet(*Make(Win32VersionNumbersKind, {}), info);
  EXPECT_EQ(info.VersionInfoKeys.GetText(), u"");
}

}  // namespace
}  // namespace Norvik::Core
