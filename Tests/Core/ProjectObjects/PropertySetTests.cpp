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

  Ref<IDispatch> ScriptObject() {
    return AsDispatch(Action.GetPropSetValue(u"PS", Action.GetPropSetID(u"ps")).value());
  }
};

TEST_F(PropertySet, Win32InfoLinksExcludesAndResets) {
  const auto set = Make(u"win32 version info", {u"MajorVersion=1", u"MinorVersion=2", u"ReleaseVersion=3",
                                                u"BuildVersion=4", u"ProductVersion=V2", u"SpecialBuildDetails=x"});
  EXPECT_EQ(Action.ExpandExpression(u"%PS.ProductVersion%"), u"1.2.3.4");
  ScriptObject()->Put(u"LinkProductVersion", false);
  EXPECT_EQ(ScriptObject()->Call(u"GetPropertyAsString", {u"ProductVersion", true}).AsString(), u"V2");
  EXPECT_EQ(SaveAndLoad(set, u"p.czp8")->GetPropertyAsString(u"ProductVersion"), u"V2");
  EXPECT_FALSE(set->CanAcceptValue(u"MajorVersion", u"abc").IsAccepted);
  EXPECT_EQ(set->GetPropertyAlias(u"filetypedll"), u"DLL");

  set->SetExcludedProperties({u"CompanyName"});
  EXPECT_RAISES(EPropertySetException, set->GetPropertyAsString(u"CompanyName"),
                u"Property CompanyName is excluded from this property set.");
  EXPECT_THAT(set->GetPropertyListEx(TOptionProperties::Exclude), BeginsWith(u"BuildVersion,CompileDate,"));

  Project->ResetProjectObjects();
  EXPECT_EQ(set->GetPropertyAsString(u"ProductVersion"), u"0.0.0.0");
  EXPECT_EQ(set->GetPropertyAsString(u"SpecialBuildDetails"), u"x");

  const auto service = Project->GetPropertySetService().As<TCZPropertySetServiceImpl>();
  EXPECT_EQ(service->GetPropertySetList(GetWin32PropertySetsStrs())->Items().size(), 1u);
  EXPECT_EQ(service->GetPropertySetList(GetDotNetPropertySetStrs())->Items().size(), 0u);
}

TEST_F(PropertySet, DotNetFileNumbersFollowWhileLinked) {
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
  EXPECT_FALSE(registry->CreatePropertySet(u"No such kind"));
  registry->RegisterCustomPropertySetType(
      {u"My Build.Info", {{u"Version", TPropertyTypeCode::Integer, u"1"}, {u"Notes"}}});
  const auto set = Make(u"my build.info", {u"Notes=n"});
  EXPECT_EQ(set->GetPropertyList(), u"Version,Notes");
  EXPECT_EQ(set->CanAcceptValue(u"Version", u"x").TypeName, u"Integer");
  EXPECT_RAISES(Exception, set->GetPropertyAsString(u"X"), u"Property :X not found on PropertySet : PS");
  ScriptObject()->Put(u"version", ScriptObject()->Call(u"Version").AsInteger() + 6);
  set->Reset();

  for (const StringView fileName : {u"p.czp8", u"p.czx8"}) {
    EXPECT_EQ(SaveAndLoad(set, fileName)->GetPropertyAsString(u"Version"), u"7");
    EXPECT_THAT(DecodeText(ReadTestFile(fileName)).Text, HasText(u"propertyset.mybuildinfo"));
  }
}

TEST_F(PropertySet, ItFillsVersionInformation) {
  TVersionInfoContainer info;
  TVersionInfo::LoadFromPropertySet(
      *Make(Win32VersionInfoKind, {u"MajorVersion=7", u"FileTypeDLL=True", u"FileFlagDebug=True",
                                   u"FileFlagSpecial=True", u"SpecialBuildDetails=x", u"ProductVersionString=p"}),
      info);
  EXPECT_EQ(info.GetFileVersion(), u"7.0.0.0");
  EXPECT_EQ(info.FileType, TVersionFileType::DLL);
  EXPECT_EQ(TVersionInfo::GetFileFlagString(info), u"0x21L");
  EXPECT_EQ(info.GetVersionInfoKey(u"SpecialBuildDetails"), u"x");
  EXPECT_EQ(info.GetVersionInfoKey(u"ProductVersion"), u"p");
  TVersionInfo::LoadFromPropertySet(*Make(Win32VersionNumbersKind, {}), info);
  EXPECT_EQ(info.VersionInfoKeys.GetText(), u"");
}

}  // namespace
}  // namespace Norvik::Core
