/*
 * Follows packages through the shared service that loads, finds, refreshes and unloads them.
 * Loading registers a package's actions and options by ID and its actions also by stored name; the
 * tests look them up again through the service, the serialization registry and the options
 * service. Problems that do not stop the work arrive through an error callback, which the fixture
 * collects in Reports. Since the service is shared, each test has to take its packages out again.
 * The later tests use the options that a loaded package brings along.
 */
#include "Core/CustomActions/PackageFile.h"
#include "Core/CustomActions/Service.h"
#include "Core/CustomActions/UserOptions.h"
#include "Core/Init.h"
#include "Core/Packages/PackagesList.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Support/OwnPath.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

// Each property needs a different treatment when stored: a text and an integer with defaults, an
// encrypted value, and a text of several lines. The upper-case location has to be understood as
// the user's options.
constexpr std::string_view RemoteOptions =
    "<options title='Remote' guid='{11111111-2222-4333-8444-555555555555}' category='Tools' optionslocation='USER'>"
    "<properties><property name='Host'><defaultvalue><![CDATA[srv1]]></defaultvalue></property>"
    "<property name='Retries' type='integer'><defaultvalue><![CDATA[3]]></defaultvalue></property>"
    "<property name='Token' encrypted='true'/><property name='Lines' type='strings'/></properties></options>";

/// A package of one script action with that id.
std::string Package(std::string_view name, std::string_view id, std::string_view options = {}) {
  // The name also forms the action's name and stored name, so P gives ActP and action.test.P. The
  // arguments go into the XML unescaped and must not hold quotes or markup.
  return "<czactionpackage name='" + std::string(name) + "'><action name='Act" + std::string(name) + "' id='" +
         std::string(id) + "' serialize-as='action.test." + std::string(name) + "' type='Script'/>" +
         std::string(options) + "</czactionpackage>";
}

class Service : public testing::Test {
 protected:
  Service() {
    InitCore();
    // The lambda captures this fixture, so it must not stay in the service beyond the fixture's
    // life.
    Services.ErrorCallback = [this](TPackageErrorReason, StringView, StringView text) { Reports.emplace_back(text); };
  }
  ~Service() override {
    // Unloading a file that is not loaded just returns false, so all three can be tried whichever
    // of them the test used.
    for (const StringView file : {u"P", u"Q", u"R"}) Services.UnloadPackage(file);
    // The service lives on, and a later report through the old callback would write to a Reports
    // that no longer exists.
    Services.ErrorCallback = nullptr;
  }

  TCZCustomActionServices& Services{CustomActionServices()};
  std::vector<String> Reports;
};

TEST_F(Service, ASecondPackageWithTheSameIdIsRefusedAndUnloadedAlone) {
  const TLoadedPackage first = Services.LoadFromBytes(Package("P", "{Same}", RemoteOptions), u"P");
  ASSERT_TRUE(first);
  // The action ID differs only in case and the options have the same guid, so both clash with the
  // first package.
  const String second = WriteTestFile(u"q.czap", Package("Q", "{SAME}", RemoteOptions));
  EXPECT_FALSE(Services.LoadPackageFile(second, {}, u"the second"));
  EXPECT_THAT(Reports, ElementsAre(u"WARNING : " + second +
                                   u" (the second) contains actions which are already loaded. The duplicate actions "
                                   u"will not be loaded. To rectify, go to Tools -> Package Manager and check for "
                                   u"duplicate files."));
  // The refused package is still known by its file and can be unloaded. That must not take away
  // the IDs, which belong to the first package.
  EXPECT_TRUE(Services.UnloadPackage(second));
  EXPECT_EQ(Services.FindActionPackage(u"{same}"), first);
  EXPECT_EQ(Services.FindOptionsPackage(u"{11111111-2222-4333-8444-555555555555}"), first);
  EXPECT_EQ(Services.FindActionDef(u"{SAME}")->Name, u"ActP");

  EXPECT_TRUE(Services.UnloadPackage(u"P"));
  EXPECT_FALSE(Services.FindActionPackage(u"{same}"));
  EXPECT_FALSE(Services.FindOptionsPackage(u"{11111111-2222-4333-8444-555555555555}"));
  // Nothing is left under that name, and a second unload says so by returning false.
  EXPECT_FALSE(Services.UnloadPackage(u"P"));
}

TEST_F(Service, ARefreshedPackageReplacesItsActions) {
  const String file = WriteTestFile(u"p.czap", Package("P", "{Refreshed}"));
  const TLoadedPackage old = Services.LoadPackageFile(file);
  ASSERT_TRUE(old);
  // The file has not changed, so the refresh succeeds without reading it again and the package
  // stays the same object.
  EXPECT_TRUE(Services.RefreshPackage(file));
  EXPECT_EQ(Services.FindActionPackage(u"{Refreshed}"), old);

  std::string changed = Package("P", "{Refreshed}");
  // The 8 characters replaced are the word Script and its two quotes.
  changed.replace(changed.find("'Script'"), 8, "'ComObject'");
  WriteTestFile(u"p.czap", changed);
  // The rewrite may fall within the resolution of the file time, so the time is moved ahead to
  // make sure the change is noticed.
  Shell("touch -d '+1 minute' p.czap");
  EXPECT_TRUE(Services.RefreshPackage(file));
  EXPECT_NE(Services.FindActionPackage(u"{Refreshed}"), old);
  // The stored name must now lead to the class for COM objects; otherwise projects would still
  // create the action with its former type.
  EXPECT_EQ(TSerializationRegistry::FindClass(u"action.test.P").ClassType,
            Services.CustomActionClasses.at(TCZUserActionImplType::atComObject));

  EXPECT_RAISES(Exception, Services.RefreshPackage(u"other.czap"), u"Package file not loaded : other.czap");
  Shell("rm p.czap");
  // The refresh raises because the file is gone, but the package is unloaded all the same, as the
  // next line checks.
  EXPECT_RAISES(Exception, Services.RefreshPackage(file), u"Package file not found : " + file);
  EXPECT_FALSE(Services.FindActionPackage(u"{Refreshed}"));
}

TEST_F(Service, APackageCannotTakeABuiltInActionsStoredName) {
  const TClassInfo* builtIn = TSerializationRegistry::FindClass(u"action.variable.set").ClassType;
  ASSERT_TRUE(builtIn);
  // The 13 characters replaced below are the stored name action.test.R. The built-in class was
  // looked up beforehand, so that it can be compared after loading.
  std::string package = Package("R", "{Usurper}");
  package.replace(package.find("action.test.R"), 13, "action.variable.set");
  // The package itself loads; only the stored name stays with its first owner, and the clash is
  // reported as a warning.
  ASSERT_TRUE(Services.LoadFromBytes(package, u"R"));
  EXPECT_EQ(TSerializationRegistry::FindClass(u"action.variable.set").ClassType, builtIn);
  EXPECT_THAT(Reports, ElementsAre(u"WARNING : R: the action ActR is stored as action.variable.set, which another "
                                   u"action has already; projects that name it get that action."));
}

TEST_F(Service, AStreamThatIsNoPackageGivesNothing) {
  // Malformed text and a package with a password both give an empty result, without an exception
  // and without a report.
  EXPECT_FALSE(Services.LoadFromBytes("<unclosed", u"R"));
  EXPECT_FALSE(Services.LoadFromBytes("<czactionpackage name='R' Password='x'/>", u"R"));
  EXPECT_THAT(Reports, IsEmpty());
  TCZUserActionPackageDef package;
  package.Name = u"R";
  ExportActionPackage(package, {}, OwnPath(u"r.czapx"));
  EXPECT_EQ(Services.LoadFromEncryptedBytes(ReadTestFile(u"r.czapx"), u"R")->Name, u"R");
}

TEST_F(Service, PackagesAreFoundInTheListAndTheFolder) {
  WriteTestFile(u"Defs/one.czap", Package("one", "{1}"));
  WriteTestFile(u"Defs/two.CZAPX");
  // A package by its content but not by its extension, so the search of the folder has to pass
  // over it.
  WriteTestFile(u"Defs/three.txt", Package("three", "{3}"));
  TCZUserActionPackageDef two;
  two.Name = u"Two";
  two.AddAction(u"ActTwo").SerializeAs = u"action.test.two";
  ExportActionPackage(two, {}, OwnPath(u"Defs/two.CZAPX"));

  std::vector<String> feedback;
  Services.LoadPackages(TestPath(u"Defs"), {.Feedback = [&](StringView text) { feedback.emplace_back(text); }});
  // The extension is recognised in either case. Files not yet in the list are announced as new,
  // with their full path.
  EXPECT_THAT(feedback, ElementsAre(u"Loading new package from " + TestPath(u"Defs/one.czap") + u"...",
                                    u"Loading new package from " + TestPath(u"Defs/two.CZAPX") + u"..."));
  // A list object of its own, read from storage, shows that LoadPackages has recorded both files.
  TCZPackagesList installed;
  installed.Load();
  ASSERT_EQ(installed.GetCount(), 2);
  EXPECT_EQ(installed.GetDescription(1), u"Two");
  // Unloading takes a package out of the service but not out of the installed list, which is why
  // the next round no longer calls it new.
  Services.UnloadPackage(TestPath(u"Defs/one.czap"));
  Services.UnloadPackage(TestPath(u"Defs/two.CZAPX"));

  Shell("rm Defs/two.CZAPX");
  feedback.clear();
  Services.LoadPackages(TestPath(u"Defs"), {.Feedback = [&](StringView text) { feedback.emplace_back(text); }});
  EXPECT_THAT(feedback, ElementsAre(u"Loading : one..."));
  // A listed file that has vanished does not stop the others from loading. It is reported and
  // dropped from the list, which then holds one entry.
  EXPECT_THAT(Reports, ElementsAre(u"WARNING : Package file " + TestPath(u"Defs/two.CZAPX") +
                                   u" not found. This package has been removed from the Package Manager."));
  TCZPackagesList remaining;
  remaining.Load();
  EXPECT_EQ(remaining.GetCount(), 1);
  Services.UnloadPackage(TestPath(u"Defs/one.czap"));

  // The entries are separated by semicolons, and the one at the end is allowed. Although three.txt
  // is named here, only one.czap is announced, this time by its full path because of Verbose.
  const String exclusive = TestPath(u"Defs/one.czap") + u";" + TestPath(u"Defs/three.txt") + u";";
  feedback.clear();
  Services.LoadPackages(TestPath(u"Defs"), {.Verbose = true, .Exclusive = exclusive, .Feedback = [&](StringView text) {
                                              feedback.emplace_back(text);
                                            }});
  EXPECT_THAT(feedback, ElementsAre(u"Loading : " + TestPath(u"Defs/one.czap")));
  Services.UnloadPackage(TestPath(u"Defs/one.czap"));
}

/// The options of a loaded package, as the options service makes them.
class PackageOptions : public Service {
 protected:
  PackageOptions() {
    Services.LoadFromBytes(Package("P", "{Options}", RemoteOptions), u"P");
    // The options come from the definition in the package, so it has to be loaded first. This
    // reference is released before the base class unloads P, as members of a derived class are
    // destroyed first.
    Options = OptionsList()->GetOptionsObject(u"Tools", u"Remote").As<TCZUserOptionsObject>();
  }

  static void Save(TCZUserOptionsObject& options) {
    TCZOptionsStore writer(TCZOptionType::ktUser);
    // The key picks the place in the store and has to be set before anything is written.
    writer.SetKey(u"Remote");
    options.SaveOptions(writer);
  }

  Ref<TCZUserOptionsObject> Options;
};

TEST_F(PackageOptions, AreItsOwnPageWithItsDefaults) {
  ASSERT_TRUE(Options);
  EXPECT_EQ(Options->GetOptionType(), TCZOptionType::ktUser);
  EXPECT_EQ(Options->GetOptionKey(), u"Remote");
  const Ref<IPropertyStore> store = Options->GetPropertyStore();
  ASSERT_EQ(store->Count(), 4);
  EXPECT_EQ(store->Item(0).GetAsString(), u"srv1");
  EXPECT_EQ(store->Item(1).GetAsString(), u"3");
  // Scripts that are given the options object reach the same store, not a copy of it.
  EXPECT_EQ(Options->GetDispatchObject(), store);
  // The defaults have not been stored yet, so the options count as modified until the first save.
  EXPECT_TRUE(Options->IsModified());
}

TEST_F(PackageOptions, AreStoredAsTextWithTheirLineBreaksAndSecrets) {
  const Ref<IPropertyStore> store = Options->GetPropertyStore();
  store->Get(u"Token").SetAsString(u"hunter2");
  store->Get(u"Lines").SetAsString(u"a\r\nb");
  Save(*Options);
  EXPECT_FALSE(Options->IsModified());

  TCZOptionsStore stored(TCZOptionType::ktUser);
  stored.SetKey(u"Remote");
  // The store keeps one line of text per value, so the line break is written as a marker made of
  // its character codes, 13 and 10.
  EXPECT_EQ(stored.ReadString(u"Lines"), u"a##_1310_##b");
  // The value marked as encrypted must not be readable in the store, yet DecryptString has to give
  // it back.
  EXPECT_NE(stored.ReadString(u"Token"), u"hunter2");
  EXPECT_EQ(TCZOptionsObject::DecryptString(stored.ReadString(u"Token")), u"hunter2");

  // This change comes after the save and stays in memory, so the object loaded below still gets 3.
  store->Get(u"Retries").SetAsString(u"4");
  EXPECT_TRUE(Options->IsModified());
  const auto fresh = TCZUserOptionsObject::Class().CreateInstance().As<TCZUserOptionsObject>();
  // The type ID leads to the definition that says which properties exist, so it has to be set
  // before LoadOptions can read them.
  fresh->SetOptionTypeID(u"{11111111-2222-4333-8444-555555555555}");
  fresh->SetOptionType(TCZOptionType::ktUser);
  fresh->LoadOptions(stored);
  EXPECT_EQ(fresh->GetPropertyStore()->Get(u"Token").GetAsString(), u"hunter2");
  EXPECT_EQ(fresh->GetPropertyStore()->Get(u"Lines").GetAsString(), u"a\r\nb");
  EXPECT_EQ(fresh->GetPropertyStore()->Get(u"Retries").GetAsString(), u"3");
}

TEST_F(PackageOptions, KeepOnlyAnIconOfSixteenBySixteen) {
  /// The headers of a bitmap of that width and height.
  const auto icon = [](const std::string& size) { return "424D" + std::string(24, '0') + "28000000" + size + size; };
  // The title serves as the guid as well, so each option can be found by its title in braces.
  const auto options = [](const std::string& title, const std::string& bitmap) {
    return "<options title='" + title + "' guid='{" + title + "}' category='Icons'><bitmap><![CDATA[" + bitmap +
           "]]></bitmap><properties><property name='X'/></properties></options>";
  };
  // The sizes are four bytes in hexadecimal with the lowest first, so 10000000 is 16 and 20000000
  // is 32.
  Services.LoadFromBytes(Package("Q", "{Small}", options("Small", icon("10000000"))), u"Q");
  Services.LoadFromBytes(Package("R", "{Large}", options("Large", icon("20000000"))), u"R");
  // The option with the larger icon is still listed, but its bitmap is left empty, with a width of
  // 0.
  for (const auto& [id, width] : {std::pair(u"{Small}", 16), {u"{Large}", 0}}) {
    const std::vector<TOptionInfo> infos = OptionsService().GetOptionInfos();
    const auto info = std::ranges::find(infos, String(id), &TOptionInfo::OptionTypeID);
    // This has to stop the test, since the entry is dereferenced next.
    ASSERT_NE(info, infos.end()) << ToUtf8(id);
    EXPECT_EQ(info->Bitmap.Width(), width) << ToUtf8(id);
  }
}

TEST_F(PackageOptions, WithoutADefinitionHoldNothing) {
  const auto orphan = TCZUserOptionsObject::Class().CreateInstance().As<TCZUserOptionsObject>();
  orphan->SetOptionTypeID(u"{unknown}");
  // Even for an unknown ID there is a store, only an empty one, so callers need no check for null.
  // With nothing in it, nothing counts as modified.
  EXPECT_EQ(orphan->GetPropertyStore()->Count(), 0);
  EXPECT_FALSE(orphan->IsModified());
}

}  // namespace
}  // namespace Norvik::Core
